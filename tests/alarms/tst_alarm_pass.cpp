/*
 * Tests RunAlarmPass and AlarmPassRun, which walk an AlarmStore, fire the alarms that are due
 * through the fire and fired hooks, and delete fired Once alarms when asked. The helpers build
 * alarms the way the editor does, computing NextTrigger from the evening before the pass. init
 * fixes the clock at kPassAt for every test and cleanup resets it. The tests record the hook calls
 * and the store's signals, and make the hooks throw, edit the list or move the clock, to check the
 * order of firing and what is left in the list.
 */
#include "TestDates.h"
#include "TestEnvironment.h"

#include "alarms/AlarmPass.h"
#include "alarms/NextTrigger.h"
#include "storage/Clock.h"

#include <QtTest>

namespace {

// The moment of each pass: alarms set for 10:00 that day are due on time, and earlier ones are
// reported late.
const QString kPassAt = QStringLiteral("2024-05-06 10:00:10");

// A daily alarm at time, made the evening before the pass, as the editor makes it.
TAlarm daily(const QString& name, const QString& time) {
    TAlarm a;
    a.Name = name;
    a.Type = Daily;
    a.Time = timeOfDay(time);
    a.Active = true;
    a.Methods = MethodSound;
    a.LastTrigger = -1.0;
    a.StartFrom = at("2024-05-05 20:00");
    // Computed from 20:00 on 5 May: a 10:00 alarm next triggers 6 May 10:00 and is due at the
    // pass, while an 11:00 one is not.
    a.NextTrigger = ComputeNextTrigger(a, a.StartFrom);
    return a;
}

TAlarm once(const QString& name, const QString& date, const QString& time) {
    TAlarm a = daily(name, time);
    const QDate d = QDate::fromString(date, Qt::ISODate);
    a.Type = Once;
    a.Day = d.day();
    a.Month = d.month();
    a.Year = d.year();
    a.StartFrom = -1.0;
    // Computed from the same evening: "D" at 23:00 on 5 May gets a trigger that day, already past
    // when the pass runs, so it fires late.
    a.NextTrigger = ComputeNextTrigger(a, at("2024-05-05 20:00"));
    return a;
}

void add(AlarmStore& alarms, TAlarm alarm) {
    // The id is the count after adding, zero-padded to eight digits; the third alarm added gets
    // "00000003".
    alarm.UniqueID = QStringLiteral("%1").arg(alarms.Count() + 1, 8, 10, QLatin1Char('0'));
    alarms.Append(std::make_unique<TAlarm>(std::move(alarm)));
}

QStringList names(const AlarmStore& alarms) {
    // Names in list order; the tests use it with indexOf to find a record by name.
    QStringList result;
    for (int i = 0; i < alarms.Count(); ++i)
        result << alarms.At(i)->Name;
    return result;
}

// What a real sound action does to the record while it runs: adds the popup for this firing.
void markAsFiring(TAlarm& alarm) {
    // The tests expect the pass to undo both changes on every record still in the list.
    alarm.Methods |= MethodPopup;
    alarm.PopupOption = QStringLiteral("\r\nThe sound could not be played.");
}

} // namespace

class TestAlarmPass : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A fresh environment for each test, so no state carries over between tests.
        m_env = std::make_unique<TestEnvironment>();
        Clock::Set(at(kPassAt));
    }
    void cleanup() {
        Clock::Reset();
        m_env.reset();
    }

    void firesDueAlarmsInListOrder_data();
    void firesDueAlarmsInListOrder();
    void alarmThatCannotBeComputedIsSkipped();
    void failingHooksSkipNoAlarm();
    void userChangesListDuringActions_data();
    void userChangesListDuringActions();
    void listChangesAfterOnceAlarmsWereDeleted();
    void alarmsAreCheckedAtTheMomentThePassReachesThem_data();
    void alarmsAreCheckedAtTheMomentThePassReachesThem();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestAlarmPass::firesDueAlarmsInListOrder_data() {
    // Rows: with autoDelete, the fired Once alarms A, B and D are removed (three removals), and
    // only E is announced as changed. Without it all four fired records are announced and all five
    // remain. C, due at 11:00, never fires.
    QTest::addColumn<bool>("autoDelete");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("changed");

    QTest::newRow("fired once alarms deleted, two in a row among them")
        << true << QStringList{"C daily later", "E daily now"} << 3 << 1;
    QTest::newRow("fired once alarms kept")
        << false
        << QStringList{"A once missed", "B once now", "C daily later", "D once missed",
                       "E daily now"}
        << 0 << 4;
}

void TestAlarmPass::firesDueAlarmsInListOrder() {
    QFETCH(bool, autoDelete);
    QFETCH(QStringList, remaining);
    QFETCH(int, removed);
    QFETCH(int, changed);

    TAlarmList list;
    AlarmStore alarms(list);
    add(alarms, once("A once missed", "2024-05-06", "08:00"));
    add(alarms, once("B once now", "2024-05-06", "10:00"));
    add(alarms, daily("C daily later", "11:00"));
    add(alarms, once("D once missed", "2024-05-05", "23:00"));
    add(alarms, daily("E daily now", "10:00"));

    // What the store announces, for the Alarms page to follow.
    QSignalSpy removals(&alarms, &ItemStoreSignals::RecordRemoved);
    QStringList announced;
    connect(&alarms, &ItemStoreSignals::RecordChanged, this,
            [&](int index) { announced << alarms.At(index)->Name; });
    QStringList fired;
    QStringList reported;
    AlarmPassHooks hooks;
    hooks.fire = [&](TAlarm& a, bool late, TDateTime) {
        fired << a.Name + (late ? " (late)" : "");
    };
    hooks.fired = [&](const TAlarm& a, bool) { reported << a.Name; };
    RunAlarmPass(alarms, autoDelete, hooks);

    // Fired in list order, with the 08:00 alarm and the one from the evening before flagged late.
    const QStringList firing = {"A once missed (late)", "B once now", "D once missed (late)",
                                "E daily now"};
    QCOMPARE(fired, firing);
    QCOMPARE(reported.size(), firing.size());
    QCOMPARE(names(alarms), remaining);
    QCOMPARE(removals.size(), removed);
    QCOMPARE(announced.size(), changed);
    // The daily alarm is rescheduled rather than deleted, so it is announced in both rows.
    QVERIFY(announced.contains(QStringLiteral("E daily now")));

    // The next pass, within the same minute, finds nothing new to fire.
    fired.clear();
    // Thirty seconds later E already points at the next day, and the Once alarms are either gone
    // or already fired, so nothing repeats.
    Clock::Set(at("2024-05-06 10:00:30"));
    RunAlarmPass(alarms, autoDelete, hooks);
    QCOMPARE(fired, QStringList());
    QCOMPARE(names(alarms), remaining);
}

void TestAlarmPass::alarmThatCannotBeComputedIsSkipped() {
    TAlarmList list;
    AlarmStore alarms(list);
    add(alarms, once("A on 31 April", "2024-04-30", "10:00"));
    // 31 April does not exist, so no trigger can be computed for this record.
    alarms.At(0)->Day = 31; // hand-edited
    add(alarms, once("B once now", "2024-05-06", "10:00"));
    add(alarms, daily("C daily now", "10:00"));
    // A copy taken after the edit, so the whole record can be compared after the pass.
    const TAlarm broken = *alarms.At(0);

    QStringList fired;
    AlarmPassHooks hooks;
    hooks.fire = [&](TAlarm& a, bool, TDateTime) { fired << a.Name; };
    RunAlarmPass(alarms, true, hooks);

    QCOMPARE(fired, (QStringList{"B once now", "C daily now"}));
    // B is a fired Once alarm and is deleted; the broken A stays even with autoDelete, and the
    // copy check shows it untouched.
    QCOMPARE(names(alarms), (QStringList{"A on 31 April", "C daily now"}));
    QVERIFY(*alarms.At(0) == broken);
}

void TestAlarmPass::failingHooksSkipNoAlarm() {
    TAlarmList list;
    AlarmStore alarms(list);
    add(alarms, once("A once now", "2024-05-06", "10:00"));
    add(alarms, once("B once now", "2024-05-06", "10:00"));
    add(alarms, daily("C daily now", "10:00"));

    QStringList fired;
    AlarmPassHooks hooks;
    // Both hooks throw, yet each alarm is still reached. Both Once alarms are deleted, and C's
    // popup mark is undone.
    hooks.fire = [&](TAlarm& a, bool, TDateTime) {
        fired << a.Name;
        markAsFiring(a);
        throw std::runtime_error("no mail server");
    };
    hooks.fired = [](const TAlarm&, bool) { throw std::runtime_error("a listener failed"); };
    RunAlarmPass(alarms, true, hooks);

    QCOMPARE(fired, (QStringList{"A once now", "B once now", "C daily now"}));
    QCOMPARE(names(alarms), QStringList{"C daily now"});
    QCOMPARE(alarms.At(0)->Methods, quint8(MethodSound));
    QCOMPARE(alarms.At(0)->PopupOption, QString());
}

// The sound and e-mail actions let the user act on the window while they run. Whatever the user
// does to the list then, every alarm still in it is checked once, and a record that has left the
// list is never touched again.
void TestAlarmPass::userChangesListDuringActions_data() {
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<bool>("addsOne");
    QTest::addColumn<QStringList>("fired");
    QTest::addColumn<QStringList>("remaining");

    // Each row lists what B's fire hook deletes, whether it adds a due alarm E, the alarms that
    // fire, and what is left. For example, deleting C before it is checked means C never fires.
    QTest::newRow("deletes the alarm that is firing")
        << QStringList{"B"} << false << QStringList{"A", "B", "C", "D"}
        << QStringList{"A", "C", "D"};
    QTest::newRow("deletes one already checked")
        << QStringList{"A"} << false << QStringList{"A", "B", "C", "D"}
        << QStringList{"B", "C", "D"};
    QTest::newRow("deletes one not yet checked")
        << QStringList{"C"} << false << QStringList{"A", "B", "D"} << QStringList{"A", "B", "D"};
    QTest::newRow("deletes the firing one and the one before")
        << QStringList{"A", "B"} << false << QStringList{"A", "B", "C", "D"}
        << QStringList{"C", "D"};
    QTest::newRow("deletes the firing one and the one after")
        << QStringList{"B", "C"} << false << QStringList{"A", "B", "D"} << QStringList{"A", "D"};
    QTest::newRow("adds an alarm that is due")
        << QStringList{} << true << QStringList{"A", "B", "C", "D", "E"}
        << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("deletes the firing one and adds one")
        << QStringList{"B"} << true << QStringList{"A", "B", "C", "D", "E"}
        << QStringList{"A", "C", "D", "E"};
}

void TestAlarmPass::userChangesListDuringActions() {
    QFETCH(QStringList, deleted);
    QFETCH(bool, addsOne);
    QFETCH(QStringList, fired);
    QFETCH(QStringList, remaining);

    // Deleted records are either freed, as the Alarms page does, or kept alive here so that a
    // write into them after they left the list shows.
    for (bool autoDelete : {false, true}) {
        for (bool keepDeleted : {false, true}) {
            TAlarmList list;
            AlarmStore alarms(list);
            for (const char* name : {"A", "B", "C", "D"})
                add(alarms, daily(name, "10:00"));

            std::vector<std::unique_ptr<TAlarm>> deletedByUser;
            QStringList firedNow;
            AlarmPassHooks hooks;
            hooks.fire = [&](TAlarm& a, bool, TDateTime) {
                firedNow << a.Name;
                markAsFiring(a);
                if (a.Name != "B")
                    return;
                for (const QString& name : deleted) {
                    // Dropping the returned pointer frees the record; keeping it lets the loop
                    // below inspect a record after it has left the list.
                    auto record = alarms.TakeAt(names(alarms).indexOf(name));
                    if (keepDeleted)
                        deletedByUser.push_back(std::move(record));
                }
                if (addsOne)
                    add(alarms, daily("E", "10:00"));
            };
            RunAlarmPass(alarms, autoDelete, hooks);

            QCOMPARE(firedNow, fired);
            QCOMPARE(names(alarms), remaining);
            for (int i = 0; i < alarms.Count(); ++i) {
                // Every record still listed has its firing changes undone, whichever of them were
                // deleted or added.
                QCOMPARE(alarms.At(i)->Methods, quint8(MethodSound));
                QCOMPARE(alarms.At(i)->PopupOption, QString());
            }
            for (const auto& record : deletedByUser) {
                // One that left the list during its own firing is not restored afterwards.
                if (record->Name == "B")
                    QCOMPARE(record->Methods, quint8(MethodSound | MethodPopup));
            }
        }
    }
}

// Fired Once alarms deleted by the pass itself move the following alarms up; when the user later
// changes the list and the pass starts over, those moved alarms still count as checked: the
// broken one is not tried (and reported) a second time.
void TestAlarmPass::listChangesAfterOnceAlarmsWereDeleted() {
    TAlarmList list;
    AlarmStore alarms(list);
    add(alarms, once("O once now", "2024-05-06", "10:00"));
    add(alarms, once("P once now", "2024-05-06", "10:00"));
    add(alarms, once("X on 31 April", "2024-04-30", "10:00"));
    // Hand-edited to an impossible date, so the pass has to skip this record.
    alarms.At(2)->Day = 31; // hand-edited
    add(alarms, daily("B", "10:00"));
    add(alarms, daily("C", "10:00"));

    QStringList fired;
    AlarmPassHooks hooks;
    hooks.fire = [&](TAlarm& a, bool, TDateTime) {
        fired << a.Name;
        // B removes itself while firing, a change to the list that makes the pass start over.
        if (a.Name == "B")
            alarms.RemoveAt(names(alarms).indexOf("B"));
    };
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The alarm at place 1 was skipped")));
    // The expected warning is consumed by ignoreMessage; a second "skipped" warning would hit
    // failOnWarning. That would happen if X, moved up by the deletions of O and P, were tried
    // again after the restart.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("skipped")));
    RunAlarmPass(alarms, true, hooks);

    QCOMPARE(fired, (QStringList{"O once now", "P once now", "B", "C"}));
    // O and P are deleted, B removed itself, and X is kept unfired.
    QCOMPARE(names(alarms), (QStringList{"X on 31 April", "C"}));
}

// An alarm that comes due while another one's actions run (the popup left open for minutes), or
// between two slices of a pass, fires on time in the same pass.
void TestAlarmPass::alarmsAreCheckedAtTheMomentThePassReachesThem_data() {
    QTest::addColumn<bool>("betweenSlices");
    QTest::newRow("while the actions of the one before run") << false;
    QTest::newRow("between two slices") << true;
}

void TestAlarmPass::alarmsAreCheckedAtTheMomentThePassReachesThem() {
    QFETCH(bool, betweenSlices);
    TAlarmList list;
    AlarmStore alarms(list);
    add(alarms, daily("A", "10:00"));
    add(alarms, daily("B", "10:05"));
    // At the pass only A (10:00) is due; B (10:05) becomes due only once the clock reads this
    // later time.
    const TDateTime later = at("2024-05-06 10:05:10");

    QStringList fired;
    AlarmPassHooks hooks;
    hooks.fire = [&](TAlarm& a, bool late, TDateTime) {
        fired << a.Name + (late ? " (late)" : "");
        // Moving the clock inside A's actions must make B due when the pass reaches it.
        if (!betweenSlices)
            Clock::Set(later);
    };
    AlarmPassRun pass(alarms, false, hooks);
    bool paused = false;
    // The callback returns true to pause. It pauses once, after the first alarm has fired, and
    // only in the slices row, so Continue returns false there and true when the pass ends at once.
    const bool overAtOnce = pass.Continue([&] {
        if (!betweenSlices || paused || pass.Fired() == 0)
            return false;
        paused = true;
        return true;
    });
    QCOMPARE(overAtOnce, !betweenSlices);
    if (betweenSlices) {
        // The clock moves while the pass is paused, and the second Continue finishes it.
        Clock::Set(later);
        QVERIFY(pass.Continue());
    }
    // B is reached at 10:05:10, just after it came due, so it is not flagged late in either row.
    QCOMPARE(fired, (QStringList{"A", "B"}));
}

QTEST_GUILESS_MAIN(TestAlarmPass)
#include "tst_alarm_pass.moc"
