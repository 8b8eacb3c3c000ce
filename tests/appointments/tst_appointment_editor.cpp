// The appointment editor, as New and Edit open it: every repeat kind with its controls, the
// length, the name lists, the notes, and the reminder alarm that follows the appointment
// (created, changed, deleted), fires at its minute and survives a restart.
#include "TestDates.h"
#include "appointments_ui_support.h"

#include "alarms/AlarmScheduler.h"
#include "alarms/ui/TfrmPopup.h"
#include "appointments/AppointmentFile.h"
#include "appointments/ReminderAlarm.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "appointments/ui/TfrmNewAppointment.h"
#include "pages/ui/ItemListModel.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include <functional>

namespace {

// Monday 13 May 2024, 10:00.
TDateTime Monday() {
    // Every test starts from this clock. The expected reminders and StartFrom values below are
    // counted from it.
    return at("2024-05-13 10:00");
}

// Only visible popups count, so a popup that was hidden earlier is not reported again.
QList<TfrmPopup*> popups() {
    QList<TfrmPopup*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<TfrmPopup*>(widget); popup && popup->isVisible())
            found << popup;
    return found;
}

void closePopups() {
    for (TfrmPopup* popup : popups())
        popup->close();
}

// Answers the next editor by filling it with fill and pressing Ok; what the dialog showed on
// opening is read by look first.
void answerEditor(const std::function<void(TfrmNewAppointment&)>& fill,
                  const std::function<void(TfrmNewAppointment&)>& look = {}) {
    // The callback runs later, when the page opens its dialog, so fill and look are captured by
    // value. Any dialog that is not the editor is rejected.
    DialogSeam::QueueAnswer([fill, look](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmNewAppointment*>(dialog);
        if (!frm)
            return int(QDialog::Rejected);
        if (look)
            look(*frm);
        if (fill)
            fill(*frm);
        // Ok goes through the editor's own checks. result() then reports whether the editor
        // accepted, and that becomes the answer to the page.
        frm->btnOkClick();
        return frm->result();
    });
}

// All schedule fields are put into one string so that a single failed compare shows every field at
// once. Time is printed as HH:mm.
QString scheduleOf(const TAppointment& a) {
    return QStringLiteral("kind %1 day %2 weekday %3 month %4 year %5 at %6 minute %7")
        .arg(a.Type)
        .arg(a.Day)
        .arg(a.WeekDay)
        .arg(a.Month)
        .arg(a.Year)
        .arg(ToQTime(a.Time).toString(QStringLiteral("HH:mm")))
        .arg(a.Minute);
}

} // namespace

class TestAppointmentEditor : public QObject {
    Q_OBJECT
private slots:
    // The clock is set before each fixture is built, so a new editor takes its default date and
    // time from it.
    void init() { Clock::Set(Monday()); }
    // Clearing unused queued answers stops them from answering the next test's dialogs. Closing
    // popups keeps one test's popups out of the next test's counts.
    void cleanup() {
        DialogSeam::ClearAnswers();
        closePopups();
        Clock::Reset();
    }

    void newDialogStartsOnceTodayWithAReminder();
    void newForEachKind_data();
    void newForEachKind();
    void editShowsTheRecordAndKeepsItsStart();
    void reminderChangesAndGoes();
    void hourlyLongerThanAnHourIsRefused();
    void boundsOfLengthAndLead();
    void recentNamesKeepFifty();
    void cancelChangesNothing();
    void newAppointmentCommandOpensTheEditor();
    void weeklyReminderFiresAndSurvivesRestart();
};

void TestAppointmentEditor::newDialogStartsOnceTodayWithAReminder() {
    AppointmentsFixture f;
    answerEditor({}, [](TfrmNewAppointment& frm) {
        QCOMPARE(frm.windowTitle(), QStringLiteral("Add a new appointment / event"));
        QCOMPARE(frm.pcMain->currentIndex(), 0);
        QVERIFY(frm.rbOnce->isChecked());
        QCOMPARE(frm.nbkWhen->currentWidget()->objectName(), QStringLiteral("Once"));
        QCOMPARE(frm.dtpOnceDate->date(), QDate(2024, 5, 13));
        QCOMPARE(frm.dtpOnceTime->time(), QTime(10, 0));
        QCOMPARE(frm.cbWeekday->currentText(), QStringLiteral("Monday"));
        QCOMPARE(frm.cbMonthlyDay->currentText(), QStringLiteral("13"));
        QCOMPARE(frm.cbYearlyMonth->currentText(), QStringLiteral("May"));
        QVERIFY(frm.cbSetAnAlarm->isChecked());
        QCOMPARE(frm.sedtMinBefore->value(), 5);
        QVERIFY(frm.sedtMinBefore->isEnabled());
        // The tick is toggled to check that the lead field and its label follow it. It is then
        // ticked again, so the saved record still has a reminder.
        frm.cbSetAnAlarm->setChecked(false);
        QVERIFY(!frm.sedtMinBefore->isEnabled());
        QVERIFY(!frm.lblMinBefore->isEnabled());
        frm.cbSetAnAlarm->setChecked(true);
    });
    f.page().btnNewAppointmentClick();
    QCOMPARE(f.appointments().count(), 1);
    const TAppointment& a = f.appointments().at(0);
    // Kind 5 is Once. The weekday stays 0 because Once does not fill it.
    QCOMPARE(scheduleOf(a), QStringLiteral("kind 5 day 13 weekday 0 month 5 year 2024 at 10:00 "
                                           "minute 0"));
    QCOMPARE(a.StartFrom, -1.0);
    QCOMPARE(a.MinBefore, 5);
    QCOMPARE(a.UniqueID.size(), 8);
    const TAlarm* reminder = f.reminder(a.Name);
    QVERIFY(reminder);
    // Once, on the appointment's own date, 5 minutes earlier.
    QCOMPARE(reminder->Type, quint8(Once));
    QCOMPARE(reminder->Day, 13);
    QCOMPARE(reminder->Month, 5);
    QCOMPARE(reminder->Year, 2024);
    // The appointment is at 10:00 and the lead is 5 minutes, so the reminder is at 9:55.
    QCOMPARE(ToQTime(reminder->Time), QTime(9, 55));
    QCOMPARE(reminder->SourceType, qint32(SourceAppointment));
    QCOMPARE(reminder->Methods, quint8(MethodPopup));
}

// Each row picks a radio button, sets that kind's own controls, and gives the expected stored
// schedule and reminder trigger. The reminder uses a 15-minute lead counted from Monday 10:00.
void TestAppointmentEditor::newForEachKind_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::function<void(TfrmNewAppointment&)>>("controls");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("reminderNext"); // 15 minutes before, from Monday 10:00
    QTest::addColumn<QString>("listDate");     // a date the page lists it on

    using Fill = std::function<void(TfrmNewAppointment&)>;
    QTest::newRow("once") << "rbOnce" << Fill([](TfrmNewAppointment& f) {
        f.dtpOnceDate->setDate(QDate(2024, 5, 20));
        f.dtpOnceTime->setTime(QTime(9, 0));
    }) << "kind 5 day 20 weekday 0 month 5 year 2024 at 09:00 minute 0"
                          << "2024-05-20 08:45"
                          << "2024-05-20";
    // Hourly stores only Minute and leaves Time at 00:00. With minute 10, the next occurrence
    // after 10:00 is 11:10, and 15 minutes earlier is 10:55 on the same day.
    QTest::newRow("hourly") << "rbHourly"
                            << Fill([](TfrmNewAppointment& f) { f.sedtHourlyMinute->setValue(10); })
                            << "kind 6 day 0 weekday 0 month 0 year 0 at 00:00 minute 10"
                            << "2024-05-13 10:55"
                            << "2024-05-15";
    // Daily 9:00 has already passed at 10:00, so the first reminder falls on the next day at
    // 08:45.
    QTest::newRow("daily") << "rbDaily" << Fill([](TfrmNewAppointment& f) {
        f.dtpDailyTime->setTime(QTime(9, 0));
    }) << "kind 0 day 0 weekday 0 month 0 year 0 at 09:00 minute 0"
                           << "2024-05-14 08:45"
                           << "2024-05-18";
    QTest::newRow("work days") << "rbWorkDaily" << Fill([](TfrmNewAppointment& f) {
        f.dtpWorkDailytime->setTime(QTime(9, 0));
    }) << "kind 1 day 0 weekday 0 month 0 year 0 at 09:00 minute 0"
                               << "2024-05-14 08:45"
                               << "2024-05-17";
    // Combo index 3 is stored as weekday 4, so the stored weekday is the index plus one. The edit
    // test below relies on the same rule, where index 5 becomes 6.
    QTest::newRow("weekly") << "rbWeekly" << Fill([](TfrmNewAppointment& f) {
        f.cbWeekday->setCurrentIndex(3); // Wednesday
        f.dtpWeeklyTime->setTime(QTime(9, 0));
    }) << "kind 2 day 0 weekday 4 month 0 year 0 at 09:00 minute 0"
                            << "2024-05-15 08:45"
                            << "2024-05-22";
    // Day combo index 19 is stored as day 20.
    QTest::newRow("monthly") << "rbMonthly" << Fill([](TfrmNewAppointment& f) {
        f.cbMonthlyDay->setCurrentIndex(19);
        f.dtpMonthlyTime->setTime(QTime(9, 0));
    }) << "kind 3 day 20 weekday 0 month 0 year 0 at 09:00 minute 0"
                             << "2024-05-20 08:45"
                             << "2024-06-20";
    // Day index 0 becomes day 1 and month index 11 becomes month 12. At 00:10, a 15-minute lead
    // crosses midnight into the previous day, as the expected trigger shows.
    QTest::newRow("yearly") << "rbYearly" << Fill([](TfrmNewAppointment& f) {
        f.cbYearlyDay->setCurrentIndex(0);
        f.cbYearlyMonth->setCurrentIndex(11);
        f.dtpYearlyTime->setTime(QTime(0, 10));
    }) << "kind 4 day 1 weekday 0 month 12 year 0 at 00:10 minute 0"
                            << "2024-11-30 23:55"
                            << "2025-12-01";
}

void TestAppointmentEditor::newForEachKind() {
    QFETCH(QString, button);
    QFETCH(std::function<void(TfrmNewAppointment&)>, controls);
    QFETCH(QString, schedule);
    QFETCH(QString, reminderNext);
    QFETCH(QString, listDate);
    AppointmentsFixture f;
    answerEditor([&](TfrmNewAppointment& frm) {
        frm.ebxName->setText(QStringLiteral("Review"));
        frm.cbWithWho->setEditText(QStringLiteral("Ann"));
        frm.cbWhere->setEditText(QStringLiteral("Room 4"));
        frm.sedtLenMin->setValue(45);
        frm.mmoDescription->setPlainText(QStringLiteral("Agenda\nMinutes \"draft\""));
        // The radio button is found by its object name. The page it shows on nbkWhen is named the
        // same without the two-letter prefix, which is what mid(2) strips.
        frm.findChild<QRadioButton*>(button)->setChecked(true);
        QCOMPARE(frm.nbkWhen->currentWidget()->objectName(), button.mid(2));
        controls(frm);
        // The lead is set after the kind's controls, so none of them can overwrite it.
        frm.sedtMinBefore->setValue(15);
    });
    f.page().btnNewAppointmentClick();

    QCOMPARE(f.appointments().count(), 1);
    const TAppointment& a = f.appointments().at(0);
    QCOMPARE(scheduleOf(a), schedule);
    QCOMPARE(a.Name, QStringLiteral("Review"));
    QCOMPARE(a.WithWho, QStringLiteral("Ann"));
    QCOMPARE(a.Where, QStringLiteral("Room 4"));
    // The editor's "\n" line breaks are stored as "\r\n".
    QCOMPARE(a.Description, QStringLiteral("Agenda\r\nMinutes \"draft\""));
    // Length is stored as a fraction of a day. For example, 45 minutes is 45 / 1440.
    QCOMPARE(a.Length, 45 / 1440.0);
    QCOMPARE(a.MinBefore, 15);
    // Repeating kinds start from the moment they were created, which is the fixed clock. Once
    // keeps -1.
    QCOMPARE(a.StartFrom, a.Type == Once ? -1.0 : Monday());

    const TAlarm* reminder = f.reminder(QStringLiteral("Review"));
    QVERIFY(reminder);
    QCOMPARE(show(reminder->NextTrigger), reminderNext);
    QCOMPARE(reminder->Name, QStringLiteral("Review"));
    // The reminder carries the appointment's notes after a fixed heading line.
    QCOMPARE(reminder->Description,
             QStringLiteral("Appointment notes are:\r\nAgenda\r\nMinutes \"draft\""));
    QCOMPARE(reminder->StartFrom, a.StartFrom);

    // Saved at once, and listed on a date it occurs on.
    QVERIFY(f.appointmentsFile().contains("Review"));
    QVERIFY(f.alarmsFile().contains("Review"));
    f.page().SetViewDate(FromQDate(QDate::fromString(listDate, Qt::ISODate)));
    QVERIFY(f.rowNames().contains(QStringLiteral("Review")));
}

void TestAppointmentEditor::editShowsTheRecordAndKeepsItsStart() {
    // 0.0625 of a day is 1.5 hours, so the editor should open with 1 hour and 30 minutes.
    TAppointment once = MakeAppointment("Review", Once, "09:30", 20, 1, 5, 2024, "Ann", "Room 4",
                                        0.0625, "Agenda\r\nMinutes");
    AppointmentsFixture f({once});
    // The Once appointment is not on the clock's day. This call is made before select needs to
    // find its row.
    f.page().SetAllView(true);
    f.select(QStringLiteral("Review"));
    const QString id = f.appointment(QStringLiteral("Review"))->UniqueID;
    answerEditor(
        [](TfrmNewAppointment& frm) {
            frm.rbWeekly->setChecked(true);
            frm.cbWeekday->setCurrentIndex(5); // Friday
            frm.dtpWeeklyTime->setTime(QTime(11, 15));
        },
        [](TfrmNewAppointment& frm) {
            QCOMPARE(frm.windowTitle(), QStringLiteral("Edit an appointment / event"));
            QCOMPARE(frm.ebxName->text(), QStringLiteral("Review"));
            QCOMPARE(frm.cbWithWho->currentText(), QStringLiteral("Ann"));
            QCOMPARE(frm.cbWhere->currentText(), QStringLiteral("Room 4"));
            // The stored "\r\n" is shown in the editor as "\n".
            QCOMPARE(frm.mmoDescription->toPlainText(), QStringLiteral("Agenda\nMinutes"));
            QVERIFY(frm.rbOnce->isChecked());
            QCOMPARE(frm.dtpOnceDate->date(), QDate(2024, 5, 20));
            QCOMPARE(frm.dtpOnceTime->time(), QTime(9, 30));
            QCOMPARE(frm.sedtLenHour->value(), 1);
            QCOMPARE(frm.sedtLenMin->value(), 30);
            QVERIFY(!frm.cbSetAnAlarm->isChecked()); // it has no reminder
        });
    f.page().btnEditAppointmentClick();
    const TAppointment* a = f.appointment(QStringLiteral("Review"));
    // The old date stays in the fields Weekly does not use, and so does the start.
    QCOMPARE(scheduleOf(*a),
             QStringLiteral("kind 2 day 20 weekday 6 month 5 year 2024 at 11:15 minute 30"));
    // The start stays -1 even though the kind changed from Once to a repeating kind.
    QCOMPARE(a->StartFrom, -1.0);
    QCOMPARE(a->UniqueID, id);
    QCOMPARE(a->Length, 0.0625);
    QCOMPARE(f.appointments().count(), 1);
    // The tick stayed clear, so no reminder was created.
    QCOMPARE(f.alarms().count(), 0);
}

void TestAppointmentEditor::reminderChangesAndGoes() {
    AppointmentsFixture f({MakeAppointment("Standup", Daily, "09:00")});
    f.page().SetAllView(true);
    // Each edit reselects the row first, because btnEditAppointmentClick works on the selected
    // appointment.
    const auto edit = [&f](const std::function<void(TfrmNewAppointment&)>& fill,
                           const std::function<void(TfrmNewAppointment&)>& look = {}) {
        f.select(QStringLiteral("Standup"));
        answerEditor(fill, look);
        f.page().btnEditAppointmentClick();
    };
    // Ticked on an edit: created.
    edit([](TfrmNewAppointment& frm) {
        frm.cbSetAnAlarm->setChecked(true);
        frm.sedtMinBefore->setValue(10);
    });
    QVERIFY(f.reminder(QStringLiteral("Standup")));
    // Daily 09:00 seen at 10:00 next occurs the following day. A 10-minute lead puts the reminder
    // at 08:50.
    const QString firstId = f.reminder(QStringLiteral("Standup"))->UniqueID;
    QCOMPARE(show(f.reminder(QStringLiteral("Standup"))->NextTrigger),
             QStringLiteral("2024-05-14 08:50"));
    // Actions the user added on the Alarms page survive a change of the lead.
    f.host().Data().AlarmItems.At(0)->Methods = MethodSound | MethodPopup;
    edit(
        [](TfrmNewAppointment& frm) {
            frm.ebxName->setText(QStringLiteral("Standup"));
            frm.sedtMinBefore->setValue(30);
        },
        [](TfrmNewAppointment& frm) {
            QVERIFY(frm.cbSetAnAlarm->isChecked());
            QCOMPARE(frm.sedtMinBefore->value(), 10);
        });
    QCOMPARE(f.alarms().count(), 1);
    // The same identifier after the change shows that the reminder was updated in place rather
    // than replaced. The 30-minute lead moves it to 08:30.
    QCOMPARE(f.reminder(QStringLiteral("Standup"))->UniqueID, firstId);
    QCOMPARE(show(f.reminder(QStringLiteral("Standup"))->NextTrigger),
             QStringLiteral("2024-05-14 08:30"));
    QCOMPARE(f.reminder(QStringLiteral("Standup"))->Methods, quint8(MethodSound | MethodPopup));
    // Cleared: deleted, and Alarms.dat written without it.
    edit([](TfrmNewAppointment& frm) { frm.cbSetAnAlarm->setChecked(false); });
    QCOMPARE(f.alarms().count(), 0);
    QVERIFY(!f.alarmsFile().contains("Standup"));
    // The lead is kept for the next time the box is ticked.
    QCOMPARE(f.appointment(QStringLiteral("Standup"))->MinBefore, 30);
    // Ticked again: a new alarm with a new identifier.
    edit([](TfrmNewAppointment& frm) { frm.cbSetAnAlarm->setChecked(true); },
         [](TfrmNewAppointment& frm) { QCOMPARE(frm.sedtMinBefore->value(), 30); });
    QVERIFY(f.reminder(QStringLiteral("Standup")));
    // A reminder created again gets a new identifier; the earlier one is not reused.
    QVERIFY(f.reminder(QStringLiteral("Standup"))->UniqueID != firstId);
}

void TestAppointmentEditor::hourlyLongerThanAnHourIsRefused() {
    AppointmentsFixture f;
    // Old messages are cleared so that the compare below sees only the messages from this test.
    DialogSeam::ShownMessages().clear();
    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmNewAppointment*>(dialog);
        frm->rbHourly->setChecked(true);
        frm->sedtLenHour->setValue(1);
        // The answer to the message box is queued before the click, because the box opens inside
        // btnOkClick.
        DialogSeam::QueueAnswer(QMessageBox::Ok);
        frm->btnOkClick();
        if (frm->result() == QDialog::Accepted)
            return int(QDialog::Accepted); // the test fails below
        frm->sedtLenHour->setValue(0);
        frm->sedtLenMin->setValue(45);
        frm->btnOkClick();
        return frm->result();
    });
    f.page().btnNewAppointmentClick();
    QCOMPARE(DialogSeam::ShownMessages(),
             QStringList{"You can't have an hourly appointment that lasts more than 59 minutes."});
    QCOMPARE(f.appointments().count(), 1);
    QCOMPARE(f.appointments().at(0).Type, quint8(Hourly));
    QCOMPARE(f.appointments().at(0).Length, 45 / 1440.0);
}

// A length of a day or more would be stored as its fraction of a day, and a lead of more than
// a year is no reminder anyone means: the fields stop there, and a stored value beyond them
// (a hand-edited file) opens as the documented default.
void TestAppointmentEditor::boundsOfLengthAndLead() {
    TAppointment odd = MakeAppointment("Odd", Daily, "09:00");
    odd.MinBefore = 2000000;
    AppointmentsFixture f({odd});
    f.appointment(QStringLiteral("Odd"))->Length = 1.25; // 30 hours, as a hand-edited file reads
    f.select(QStringLiteral("Odd"));
    answerEditor(
        [](TfrmNewAppointment& frm) {
            frm.sedtLenHour->setValue(30);
            frm.sedtLenMin->setValue(75);
        },
        [](TfrmNewAppointment& frm) {
            QCOMPARE(frm.sedtLenHour->value(), 0);
            QCOMPARE(frm.sedtLenMin->value(), 0);
            // The stored lead of 2000000 opens as 365 * 1440 = 525600 minutes. The stored 1.25
            // days opens as 0 hours and 0 minutes.
            QCOMPARE(frm.sedtMinBefore->value(), 365 * 1440);
            QCOMPARE(frm.sedtLenHour->minimum(), 0);
            QCOMPARE(frm.sedtMinBefore->minimum(), 0);
        });
    f.page().btnEditAppointmentClick();
    const TAppointment* a = f.appointment(QStringLiteral("Odd"));
    // The hours 30 entered end as 23 and the minutes 75 as 59. So 23 / 24 + 59 / 1440 is the
    // longest length that can be saved.
    QCOMPARE(a->Length, 23 / 24.0 + 59 / 1440.0);
    QCOMPARE(a->MinBefore, 365 * 1440);
}

void TestAppointmentEditor::recentNamesKeepFifty() {
    QStringList names;
    for (int i = 1; i <= 50; ++i)
        names << QStringLiteral("Person %1").arg(i);
    // A name added to a full list of 50 goes first and the oldest name drops out, so the last one
    // left is "Person 49".
    QStringList kept = KeepRecentName(names, QStringLiteral("Newcomer"));
    QCOMPARE(kept.size(), 50);
    QCOMPARE(kept.first(), QStringLiteral("Newcomer"));
    QCOMPARE(kept.last(), QStringLiteral("Person 49"));
    // The match ignores case. The existing entry moves to the front with its stored spelling, and
    // no duplicate is added.
    kept = KeepRecentName(kept, QStringLiteral("PERSON 20"));
    QCOMPARE(kept.size(), 50);
    QCOMPARE(kept.first(), QStringLiteral("Person 20"));
    QCOMPARE(kept.count(QStringLiteral("Person 20")), 1);
    // An empty name leaves the list unchanged.
    QCOMPARE(KeepRecentName(kept, QString()), kept);

    // Through the editor, into the file and back after a restart.
    AppointmentsFixture f;
    answerEditor([](TfrmNewAppointment& frm) {
        frm.cbWithWho->setEditText(QStringLiteral("Ann"));
        frm.cbWhere->setEditText(QStringLiteral("Room 4"));
    });
    f.page().btnNewAppointmentClick();
    answerEditor(
        [](TfrmNewAppointment& frm) { frm.cbWithWho->setEditText(QStringLiteral("Bob")); });
    f.page().btnNewAppointmentClick();
    f.Restart();
    // The newer name comes first. The second appointment left Where empty, so that list holds only
    // the first entry. Restart shows the lists come back from the saved file.
    QCOMPARE(f.host().Data().AppointmentNameLists.WithWhoNames, (QStringList{"Bob", "Ann"}));
    QCOMPARE(f.host().Data().AppointmentNameLists.WhereNames, QStringList{"Room 4"});
    answerEditor({}, [](TfrmNewAppointment& frm) {
        QCOMPARE(frm.cbWithWho->count(), 2);
        QCOMPARE(frm.cbWithWho->itemText(0), QStringLiteral("Bob"));
        // The recent names fill the drop-down, but the edit text starts empty.
        QCOMPARE(frm.cbWithWho->currentText(), QString());
    });
    f.page().btnNewAppointmentClick();
}

void TestAppointmentEditor::cancelChangesNothing() {
    AppointmentsFixture f({MakeAppointment("Standup", Daily, "09:00")});
    const QByteArray before = f.appointmentsFile();
    f.page().SetAllView(true);
    f.select(QStringLiteral("Standup"));
    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmNewAppointment*>(dialog);
        frm->ebxName->setText(QStringLiteral("Changed"));
        frm->cbSetAnAlarm->setChecked(true);
        // The editor's fields are changed before rejecting, so the test shows that rejected edits
        // are never written anywhere.
        return int(QDialog::Rejected);
    });
    f.page().btnEditAppointmentClick();
    // A bare result answers the New dialog without touching it.
    DialogSeam::QueueAnswer(QDialog::Rejected);
    f.page().btnNewAppointmentClick();
    QCOMPARE(f.appointments().count(), 1);
    QCOMPARE(f.appointments().at(0).Name, QStringLiteral("Standup"));
    QCOMPARE(f.alarms().count(), 0);
    // The file's bytes are unchanged, so canceling did not rewrite it at all.
    QCOMPARE(f.appointmentsFile(), before);
}

// The tray's "New appointment...", message 5025 and the desktop entry's action all run the
// host's new-appointment command.
void TestAppointmentEditor::newAppointmentCommandOpensTheEditor() {
    AppointmentsFixture f;
    // The command starts from another page, which shows that it switches back to Appointments.
    f.host().ShowPage(PageHost::Notes);
    answerEditor(
        [](TfrmNewAppointment& frm) { frm.ebxName->setText(QStringLiteral("From tray")); });
    f.host().RunNewItemCommand(PageHost::NewAppointment);
    QCOMPARE(f.host().CurrentPage(), PageHost::Appointments);
    QCOMPARE(f.appointments().count(), 1);
    QCOMPARE(f.appointments().at(0).Name, QStringLiteral("From tray"));
}

// As a new user would: a weekly appointment with a 15-minute reminder made in the editor shows in
// the list, its reminder fires at its minute and not before, and all of it is there after a
// restart.
void TestAppointmentEditor::weeklyReminderFiresAndSurvivesRestart() {
    AppointmentsFixture f;
    answerEditor([](TfrmNewAppointment& frm) {
        frm.ebxName->setText(QStringLiteral("Piano lesson"));
        frm.mmoDescription->setPlainText(QStringLiteral("Bring the Czerny book"));
        frm.rbWeekly->setChecked(true);
        frm.cbWeekday->setCurrentIndex(3); // Wednesday
        frm.dtpWeeklyTime->setTime(QTime(17, 0));
        frm.sedtMinBefore->setValue(15);
    });
    f.page().btnNewAppointmentClick();
    // The view date is moved to a day the appointment occurs on, so the weekly row is listed.
    f.page().SetViewDate(at("2024-05-15 00:00"));
    QCOMPARE(f.rowNames(), QStringList{"Piano lesson"});
    // The row's first cell carries a decoration.
    QVERIFY(f.page().SortedRows->index(0, 0).data(Qt::DecorationRole).isValid());

    // The reminder is checked after a restart, so it is the copy reloaded from Alarms.dat.
    f.Restart();
    QVERIFY(f.reminder(QStringLiteral("Piano lesson")));
    QSignalSpy fired(&f.host().Scheduler(), &AlarmScheduler::AlarmFired);
    Clock::Set(at("2024-05-15 16:43"));
    // The scheduler's timer handler is called directly instead of waiting for a real timer.
    f.host().Scheduler().tmrAlarmsTimer();
    // At 16:43 the reminder at 17:00 minus 15 minutes is still two minutes away.
    QCOMPARE(fired.count(), 0);
    QCOMPARE(popups().size(), 0);
    Clock::Set(at("2024-05-15 16:45"));
    f.host().Scheduler().tmrAlarmsTimer();
    QCOMPARE(fired.count(), 1);
    QCOMPARE(popups().size(), 1);
    QCOMPARE(popups().first()->lblAlarmName->text(), QStringLiteral("Piano lesson"));
    QVERIFY(popups().first()->mmoAlarmDesc->toPlainText().contains(
        QStringLiteral("Bring the Czerny book")));
    // Next week's is next.
    QCOMPARE(show(f.reminder(QStringLiteral("Piano lesson"))->NextTrigger),
             QStringLiteral("2024-05-22 16:45"));
}

// The editor and the popups are widgets, so this test needs a full application object.
QTEST_MAIN(TestAppointmentEditor)
#include "tst_appointment_editor.moc"
