/*
 * Tests snoozing from the alarm popup, with the clock set by hand and each pass of the scheduler
 * run directly through tmrAlarmsTimer. fireAndSnooze fires the daily tea alarm at kFiredAt and
 * picks a snooze choice on the popup. The tests then check four things: the snooze entry's due
 * time, that the firing comes back once and marked as snoozed, that it outlives a restart and a
 * SIGKILL, and that it is dropped when its alarm changes. The same executable becomes the killed
 * child process when main sees DORVANE_SNOOZE_CHILD. Every test shares the Clock, the Settings
 * singleton and the set of open popups, which init and cleanup close.
 */
#include "alarms_ui_support.h"

#include "alarms/AlarmNotices.h"
#include "alarms/AlarmSnoozes.h"
#include "alarms/ui/DesktopAlarmFrontEnd.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace alarms_test;

namespace {

// The alarm of these tests: every day at 10:00, popup only.
constexpr auto kTeaName = "Tea";
// Five seconds past the 10:00 occurrence, inside the minute in which the daily alarm fires. Every
// snooze due time below counts from it, e.g. 10:00:05 + 5 minutes = 10:05:05.
const TDateTime kFiredAt = at(2024, 6, 3, 10, 0, 5);

// Returns null both when no popup is open and when more than one is, so a caller's check fails
// when the alarm did not fire and also when it fired twice.
TfrmPopup* onlyPopup() {
    const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
    return popups.size() == 1 ? popups.first() : nullptr;
}

// Fires the tea alarm at kFiredAt and snoozes its popup with the choice, as the user does.
bool fireAndSnooze(AlarmScheduler& scheduler, int choice) {
    // Sets the clock before the pass, so the pass sees 10:00:05 and finds the alarm due without
    // waiting on the real timer.
    Clock::Set(kFiredAt);
    scheduler.tmrAlarmsTimer();
    TfrmPopup* popup = onlyPopup();
    if (!popup)
        return false;
    // The TfrmPopup choice constants are used directly as indices of cmbSnooze.
    popup->cmbSnooze->setCurrentIndex(choice);
    QTest::mouseClick(popup->btnSnooze, Qt::LeftButton);
    // Runs the pending deferred deletions so that a popup closed by the click is destroyed before
    // the windows are counted. The result is true only when no popup is left open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return openWindows<TfrmPopup>().isEmpty();
}

TAlarm teaAlarm() {
    TAlarm alarm = makeAlarm(QString::fromLatin1(kTeaName), Daily);
    alarm.Description = QStringLiteral("Green, not black");
    // Today's 10:00 as the next occurrence, so the pass at kFiredAt finds it due.
    alarm.NextTrigger = at(2024, 6, 3, 10, 0);
    return alarm;
}

// The child of snoozeSurvivesAKill: fires the alarm saved in the data folder it was given,
// snoozes it for 5 minutes, says so and waits to be killed.
int runKilledChild() {
    TestOrganizer host;
    // Exit code 2 means the alarm did not fire or the popup stayed open. The parent then sees the
    // child stopped before it printed "snoozed", and its Running check fails.
    if (!fireAndSnooze(host.Scheduler(), TfrmPopup::Minutes5))
        return 2;
    // Whatever the pass recorded is on disk before the kill.
    QCoreApplication::processEvents();
    std::puts("snoozed");
    // Stdout to a pipe is buffered, so without the flush the parent could wait out its timeout
    // without ever reading "snoozed".
    std::fflush(stdout);
    // The event loop keeps the child alive, with its snooze recorded, until the parent kills it.
    return QCoreApplication::exec();
}

} // namespace

// Snooze from the popup: the firing comes back at the chosen moment as the same alarm, marked as
// snoozed, through restarts and crashes, and goes when its alarm is edited or deleted.
class TestAlarmSnooze : public QObject {
    Q_OBJECT
private slots:
    // Closing popups before and after each test keeps openWindows counts limited to the popups of
    // the test running.
    void init() { closeAlarmWindows(); }
    void cleanup() { closeAlarmWindows(); }

    // Each due time is kFiredAt plus the chosen delay, e.g. 1 hour gives 11:00:05 and tomorrow
    // gives 10:00:05 on 4 June.
    void aSnoozedFiringComesBackAtTheChosenMoment_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<TDateTime>("due");
        QTest::newRow("5 minutes") << int(TfrmPopup::Minutes5) << at(2024, 6, 3, 10, 5, 5);
        QTest::newRow("10 minutes") << int(TfrmPopup::Minutes10) << at(2024, 6, 3, 10, 10, 5);
        QTest::newRow("15 minutes") << int(TfrmPopup::Minutes15) << at(2024, 6, 3, 10, 15, 5);
        QTest::newRow("30 minutes") << int(TfrmPopup::Minutes30) << at(2024, 6, 3, 10, 30, 5);
        QTest::newRow("1 hour") << int(TfrmPopup::Hour1) << at(2024, 6, 3, 11, 0, 5);
        QTest::newRow("tomorrow") << int(TfrmPopup::TomorrowSameTime) << at(2024, 6, 4, 10, 0, 5);
    }
    void aSnoozedFiringComesBackAtTheChosenMoment() {
        QFETCH(int, choice);
        QFETCH(TDateTime, due);
        Organizer organizer;
        TAlarm alarm = teaAlarm();
        // Tomorrow's own firing must not be taken for the snooze.
        if (choice == TfrmPopup::TomorrowSameTime) {
            alarm.Type = Once;
            alarm.Day = 3;
            alarm.Month = 6;
            alarm.Year = 2024;
        }
        // A reference into the organizer's store, so the checks below see what the passes wrote
        // into the alarm.
        TAlarm& record = organizer.add(alarm);
        QVERIFY(fireAndSnooze(organizer.scheduler(), choice));
        QCOMPARE(organizer.scheduler().Snoozes().Entries().size(), 1);
        // Exactly one snooze entry exists after the click, due at the row's moment.
        QCOMPARE(organizer.scheduler().Snoozes().Entries().first().Due, due);

        // TDateTime counts in days, so 1.0 / 86400 is one second: the pass at 10:05:04 for the
        // 5-minute row must open nothing.
        Clock::Set(due - 1.0 / 86400);
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);

        Clock::Set(due);
        organizer.scheduler().tmrAlarmsTimer();
        TfrmPopup* popup = onlyPopup();
        QVERIFY(popup);
        QVERIFY(popup->Snoozed());
        QVERIFY(popup->lblSnoozed->isVisible());
        // Not late, as it came back at the very moment it was due.
        QVERIFY(!popup->Late());
        QCOMPARE(popup->lblAlarmName->text(), QStringLiteral("Tea"));
        QCOMPARE(popup->Text(), QStringLiteral("Green, not black"));
        // The snooze is no firing of the schedule: the alarm's times stay as the firing left them.
        QCOMPARE(record.LastTrigger, kFiredAt);
        QVERIFY(organizer.scheduler().Snoozes().Entries().isEmpty());
        // The choice is remembered for the next popup.
        QCOMPARE(Settings::Instance().SnoozeChoice(), choice);
        QCOMPARE(popup->cmbSnooze->currentIndex(), choice);

        // Once only.
        closeAlarmWindows();
        // Half a minute after the comeback, a further pass opens nothing because the entry was
        // removed when it fired.
        Clock::Set(due + kOneMinute / 2);
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);
    }

    void theTimerWakesAtTheSnoozesMoment() {
        Organizer organizer;
        organizer.add(teaAlarm());
        QVERIFY(fireAndSnooze(organizer.scheduler(), TfrmPopup::Minutes5));
        // Due at 10:05:05: the pass at 10:05:04.8 sets the timer for the snooze, not for 10:06.
        const TDateTime due = at(2024, 6, 3, 10, 5, 5);
        // 0.2 / 86400 of a day is 0.2 s before the snooze is due.
        Clock::Set(due - 0.2 / 86400);
        organizer.scheduler().tmrAlarmsTimer();
        QVERIFY(organizer.scheduler().Timer()->isActive());
        // Under a second left shows the timer aims at the snooze at 10:05:05, not at the minute
        // pass almost a minute away.
        QVERIFY(organizer.scheduler().Timer()->remainingTime() < 1000);
        Clock::Set(due);
        // Nothing runs the pass by hand here: the popup can only come from the timer's own
        // timeout, within 3 s.
        QTRY_VERIFY_WITH_TIMEOUT(onlyPopup() && onlyPopup()->Snoozed(), 3000);
    }

    void aSnoozeSurvivesARestartAndComesBackLateWhenMissed_data() {
        QTest::addColumn<TDateTime>("restartAt");
        QTest::addColumn<bool>("late");
        // 10:05:30 is 25 s after the snooze's due time of 10:05:05. 12:00 is almost two hours
        // after it, which makes the popup late.
        QTest::newRow("back on time") << at(2024, 6, 3, 10, 5, 30) << false;
        QTest::newRow("came due while closed") << at(2024, 6, 3, 12, 0) << true;
    }
    void aSnoozeSurvivesARestartAndComesBackLateWhenMissed() {
        QFETCH(TDateTime, restartAt);
        QFETCH(bool, late);
        Organizer organizer;
        organizer.add(teaAlarm());
        const QString alarmFile = organizer.environment.path(QStringLiteral("Alarms.dat"));
        Clock::Set(kFiredAt);
        organizer.scheduler().tmrAlarmsTimer();
        QCoreApplication::processEvents(); // the firing's save
        // Snapshot of Alarms.dat as the firing left it, taken after that save has run.
        const QByteArray fired = TestEnvironment::readFile(alarmFile);
        QVERIFY(onlyPopup());
        onlyPopup()->cmbSnooze->setCurrentIndex(TfrmPopup::Minutes5);
        QTest::mouseClick(onlyPopup()->btnSnooze, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The snooze lives in a file of its own: Alarms.dat is not touched.
        QVERIFY(QFileInfo::exists(organizer.environment.path(QStringLiteral("Snoozes.json"))));
        // Byte-for-byte equal, so snoozing wrote nothing into the alarm file.
        QCOMPARE(TestEnvironment::readFile(alarmFile), fired);

        organizer.restart();
        Clock::Set(restartAt);
        // Start runs a pass at once, which is why the popup is checked straight after it with no
        // timer call.
        organizer.scheduler().Start();
        TfrmPopup* popup = onlyPopup();
        QVERIFY(popup);
        QVERIFY(popup->Snoozed());
        QCOMPARE(popup->Late(), late);
        if (late)
            QVERIFY(popup->Text().startsWith(LateNotice(at(2024, 6, 3, 10, 5, 5))));
        organizer.scheduler().Stop();
    }

    void snoozeSurvivesAKill() {
        Organizer organizer;
        organizer.add(teaAlarm());
        // Destroying the host writes the tea alarm to the data folder before the child starts.
        organizer.host.reset(); // saved: the child reads it

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DORVANE_SNOOZE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // The child's stderr goes into this test's log, so its failures can be seen.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Output is gathered across polls, since "snoozed" may arrive in pieces. The wait ends
        // early if the child exits, and the text read so far becomes the failure message.
        QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("snoozed") ||
                                      child.state() == QProcess::NotRunning,
                                  said.constData(), 30000);
        // Still running means the child printed "snoozed" rather than exiting with an error.
        QCOMPARE(child.state(), QProcess::Running);
        child.kill(); // SIGKILL: nothing is saved at the end
        QVERIFY(child.waitForFinished());

        organizer.restart();
        // Five seconds after 10:05:05, the due time of the snooze that the child made with its own
        // clock set to kFiredAt. Only what the child wrote before the kill can bring the popup
        // back.
        Clock::Set(at(2024, 6, 3, 10, 5, 10));
        organizer.scheduler().tmrAlarmsTimer();
        TfrmPopup* popup = onlyPopup();
        QVERIFY(popup);
        QVERIFY(popup->Snoozed());
        QCOMPARE(popup->lblAlarmName->text(), QStringLiteral("Tea"));
    }

    // What the user does to a snoozed alarm before it comes back.
    void editingOrDeletingTheAlarmDropsItsSnooze_data() {
        // change names what is done to the stored alarm after it is snoozed, and comesBack says
        // whether its snooze entry must be kept.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("nothing") << QStringLiteral("none") << true;
        QTest::newRow("a mail failure recorded") << QStringLiteral("message") << true;
        QTest::newRow("renamed") << QStringLiteral("rename") << false;
        QTest::newRow("switched off") << QStringLiteral("disable") << false;
        QTest::newRow("deleted") << QStringLiteral("delete") << false;
    }
    void editingOrDeletingTheAlarmDropsItsSnooze() {
        QFETCH(QString, change);
        QFETCH(bool, comesBack);
        Organizer organizer;
        TAlarm& record = organizer.add(teaAlarm());
        QVERIFY(fireAndSnooze(organizer.scheduler(), TfrmPopup::Minutes10));
        // A recorded mail message keeps the snooze, while a rename or switching the alarm off
        // drops it.
        if (change == QLatin1String("message"))
            record.LastMessage = QStringLiteral("Mail failed");
        else if (change == QLatin1String("rename"))
            record.Name = QStringLiteral("Coffee");
        else if (change == QLatin1String("disable"))
            record.Active = false;
        // Every change except deletion is reported through NotifyChanged, the "none" row included,
        // and the snooze count is checked right after.
        if (change == QLatin1String("delete"))
            organizer.store().Remove(&record);
        else
            organizer.store().NotifyChanged(&record);
        QCOMPARE(organizer.scheduler().Snoozes().Entries().size(), comesBack ? 1 : 0);

        // And so it stays after a restart.
        organizer.restart();
        // Five seconds after 10:10:05, when the 10-minute snooze is due.
        Clock::Set(at(2024, 6, 3, 10, 10, 10));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), comesBack ? 1 : 0);
    }

    void aOnceAlarmDeletedAsItFiredStillComesBack() {
        Organizer organizer;
        // With automatic deletion on, the fired Once alarm leaves the list during the same pass
        // that fires it.
        Settings::Instance().SetAutoDeleteOnceAlarms(true);
        TAlarm alarm = teaAlarm();
        alarm.Type = Once;
        alarm.Day = 3;
        alarm.Month = 6;
        alarm.Year = 2024;
        organizer.add(alarm);
        QVERIFY(fireAndSnooze(organizer.scheduler(), TfrmPopup::Minutes15));
        // The alarm is gone, yet its 15-minute snooze must still open a snoozed popup at 10:15:10
        // after the restart.
        QCOMPARE(organizer.alarms().count(), 0);
        organizer.restart();
        Clock::Set(at(2024, 6, 3, 10, 15, 10));
        organizer.scheduler().tmrAlarmsTimer();
        QVERIFY(onlyPopup() && onlyPopup()->Snoozed());
    }

    void severalPopupsOfferDismissAll() {
        Organizer organizer;
        organizer.add(teaAlarm());
        // A second daily alarm that fires in the same pass as the tea alarm, giving two popups.
        organizer.add(makeAlarm(QStringLiteral("Stretch"), Daily));
        Clock::Set(kFiredAt);
        organizer.scheduler().tmrAlarmsTimer();
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 2);
        for (TfrmPopup* popup : popups)
            QVERIFY(popup->btnDismissAll->isVisible());
        // Clicking Dismiss All on one popup must close both.
        QTest::mouseClick(popups.last()->btnDismissAll, Qt::LeftButton);
        QCOMPARE(openWindows<TfrmPopup>().size(), 0);

        // Alone, a popup has no such button.
        Clock::Set(at(2024, 6, 4, 10, 0, 5));
        // Removing one of the two alarms leaves a single alarm, so the next day's pass opens a
        // single popup.
        organizer.store().Remove(organizer.store().At(1));
        organizer.scheduler().tmrAlarmsTimer();
        QVERIFY(onlyPopup());
        QVERIFY(!onlyPopup()->btnDismissAll->isVisible());
    }
};

int main(int argc, char** argv) {
    // The application exists before the branch, so the child also has the widgets that the popup
    // needs.
    QApplication app(argc, argv);
    // With the variable set, this process is the child started by snoozeSurvivesAKill and runs no
    // test.
    if (qEnvironmentVariableIsSet("DORVANE_SNOOZE_CHILD"))
        return runKilledChild();
    TestAlarmSnooze test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alarm_snooze.moc"
