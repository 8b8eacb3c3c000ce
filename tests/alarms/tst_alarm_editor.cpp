/*
 * Drives the alarm editor TfrmNewAlarm through the Alarms page's New and Edit commands, with no
 * user present. DialogSeam answers each dialog shown with the next queued callback or result, in
 * queue order. answerEditor queues a callback that inspects or fills the open editor and returns
 * Accepted or Rejected. The test then presses the page's button and checks the organizer's alarm
 * list and the alarm file read back by reload. Where defaults or next triggers matter, the clock
 * is fixed at Now before a dialog opens, and other slots build a TfrmNewAlarm on its own in a
 * TestEnvironment to check its radio buttons, action enabling, file dialogs and recipient chooser.
 */
#include "alarms_ui_support.h"

#include "alarms/AlarmFile.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "alarms/ui/TfrmNewAlarm.h"
#include "mail/EMailHistory.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "storage/DataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace alarms_test;

namespace {

// Wednesday 5 June 2024, 14:37:21: the moment the editor opens in these tests.
const TDateTime Now = at(2024, 6, 5, 14, 37, 21);

// Answers the next dialog, which must be the alarm editor, with fill() and the given result.
void answerEditor(std::function<void(TfrmNewAlarm&)> fill, int result = QDialog::Accepted) {
    // Callbacks run one per dialog shown, in queue order. A dialog other than the editor is warned
    // about and rejected, so the command under test ends without changes.
    DialogSeam::QueueAnswer([fill = std::move(fill), result](QDialog* d) {
        auto* dialog = qobject_cast<TfrmNewAlarm*>(d);
        if (!dialog) {
            qWarning("expected the alarm editor");
            return int(QDialog::Rejected);
        }
        // fill returns void, so QCOMPARE and QVERIFY work in it directly; a failing check returns
        // from fill only.
        fill(*dialog);
        // Becomes the dialog's result: Accepted stands for Ok, Rejected for Cancel.
        return result;
    });
}

// Every kind's page filled with values of its own, so that a mix-up shows.
void fillEveryPage(TfrmNewAlarm& d) {
    d.dtpOnceDate->setDate(QDate(2024, 12, 24));
    d.dtpOnceTime->setTime(QTime(18, 5, 9));
    d.sedtHourlyMinute->setValue(42);
    d.dtpDailyTime->setTime(QTime(7, 15, 30));
    d.dtpWorkDailytime->setTime(QTime(8, 20, 0));
    // Index 2 is Tuesday and is stored as WeekDay 3 in the weekly data row, so the list starts at
    // Sunday and WeekDay counts from 1.
    d.cbWeekday->setCurrentIndex(2); // Tuesday
    d.dtpWeeklyTime->setTime(QTime(9, 0, 5));
    // Index 14 comes back as Day 15, because the day list starts at 1.
    d.cbMonthlyDay->setCurrentIndex(14);
    d.dtpMonthlyTime->setTime(QTime(11, 11, 11));
    // Index 28 becomes Day 29, and month index 1 becomes Month 2.
    d.cbYearlyDay->setCurrentIndex(28);
    d.cbYearlyMonth->setCurrentIndex(1); // February
    d.dtpYearlyTime->setTime(QTime(12, 0, 0));
}

// Yields nullptr when no radio button has that object name; the radio-button slot checks for it.
QRadioButton* radio(TfrmNewAlarm& d, const QString& name) {
    return d.findChild<QRadioButton*>(name);
}

// Reads the alarm file afresh into its own list, so the checks see what was written rather than
// the page's list in memory.
TAlarmList reload(const QString& path) {
    TAlarmList list;
    LoadAlarms(list, path);
    return list;
}

} // namespace

// The alarm editor, as New and Edit on the Alarms page use it.
class TestAlarmEditor : public QObject {
    Q_OBJECT
private slots:
    // Answers left queued by a test that stopped early would otherwise answer the next test's
    // dialogs.
    void init() { DialogSeam::ClearAnswers(); }

    void aNewDialogStartsWithItsDefaults() {
        Organizer organizer;
        // Set before the command, so every date and time default below derives from 14:37:21 on a
        // Wednesday.
        Clock::Set(Now);
        bool seen = false;
        answerEditor(
            [&](TfrmNewAlarm& d) {
                seen = true;
                QCOMPARE(d.windowTitle(), QStringLiteral("Add a new alarm"));
                QCOMPARE(d.pcMain->currentIndex(), 0);
                QCOMPARE(d.pcMain->tabText(0), QStringLiteral(" Description "));
                QCOMPARE(d.pcMain->tabText(1), QStringLiteral(" Schedule "));
                QCOMPARE(d.pcMain->tabText(2), QStringLiteral(" Actions "));
                QVERIFY(d.cbActiveAlarm->isChecked());
                QVERIFY(d.ebxName->text().isEmpty());
                QVERIFY(d.mmoDescription->toPlainText().isEmpty());
                QCOMPARE(d.dtpOnceDate->date(), QDate(2024, 6, 5));
                for (QTimeEdit* picker : {d.dtpOnceTime, d.dtpDailyTime, d.dtpWorkDailytime,
                                          d.dtpWeeklyTime, d.dtpMonthlyTime, d.dtpYearlyTime})
                    QCOMPARE(picker->time(), QTime(14, 37, 21));
                QCOMPARE(d.cbWeekday->currentText(), QStringLiteral("Wednesday"));
                QCOMPARE(d.cbMonthlyDay->currentText(), QStringLiteral("5"));
                QCOMPARE(d.cbYearlyDay->currentText(), QStringLiteral("5"));
                QCOMPARE(d.cbYearlyMonth->currentText(), QStringLiteral("June"));
                QCOMPARE(d.sedtHourlyMinute->minimum(), 0);
                QCOMPARE(d.sedtHourlyMinute->maximum(), 59);
                QVERIFY(d.rbOnce->isChecked());
                QCOMPARE(d.nbkWhen->currentWidget()->objectName(), QStringLiteral("Once"));
                QCOMPARE(d.ebxSoundFilename->text(), DataFolder() + QStringLiteral("Default.Wav"));
                QVERIFY(d.ebxEMailRecipients->text().isEmpty());
                QVERIFY(d.ebxEMailAttach->text().isEmpty());
                QVERIFY(d.ebxEXEFilename->text().isEmpty());
                QVERIFY(d.cbPopup->isChecked());
                QVERIFY(!d.cbSound->isChecked() && !d.cbEMail->isChecked() &&
                        !d.cbEXE->isChecked());
                QVERIFY(d.cbShowMailWindow->isChecked());
                // With only Popup checked, every sound, mail and program control starts disabled;
                // the object name tells which one was not.
                for (QWidget* w : std::initializer_list<QWidget*>{
                         d.ebxSoundFilename, d.sbtnSoundFile, d.ebxEMailRecipients,
                         d.sbtnSelectEMail, d.ebxEMailAttach, d.sbtnEMailAttach, d.cbShowMailWindow,
                         d.ebxEXEFilename, d.sbtnEXEFilename})
                    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            },
            QDialog::Rejected);
        // From another page, as the tray menu does it.
        organizer.host->ShowPage(PageHost::Home);
        // Issued while Home is current, so it also checks that the command switches to the Alarms
        // page.
        organizer.host->RunNewItemCommand(PageHost::NewAlarm);
        QVERIFY(seen);
        QCOMPARE(organizer.host->CurrentPage(), PageHost::Alarms);
        // Cancel adds and saves nothing.
        QCOMPARE(organizer.alarms().count(), 0);
        // Either no file was written, or the written one holds no alarm.
        QVERIFY(!QFile::exists(organizer.host->Data().AlarmFilePath) ||
                reload(organizer.host->Data().AlarmFilePath).isEmpty());
    }

    void theScheduleRadioButtonsSwitchTheWhenPage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        // Each row pairs a radio button's object name with the object name of the page it shows
        // and the button's caption.
        QTest::newRow("once") << "rbOnce"
                              << "Once"
                              << "Once";
        QTest::newRow("hourly") << "rbHourly"
                                << "Hourly"
                                << "Every hour";
        QTest::newRow("daily") << "rbDaily"
                               << "Daily"
                               << "Every day";
        QTest::newRow("work days") << "rbWorkDaily"
                                   << "WorkDaily"
                                   << "Every work day (Mo-Fr)";
        QTest::newRow("weekly") << "rbWeekly"
                                << "Weekly"
                                << "Every week";
        QTest::newRow("monthly") << "rbMonthly"
                                 << "Monthly"
                                 << "Every month";
        QTest::newRow("yearly") << "rbYearly"
                                << "Yearly"
                                << "Every year";
    }
    void theScheduleRadioButtonsSwitchTheWhenPage() {
        QFETCH(QString, button);
        QFETCH(QString, page);
        QFETCH(QString, caption);
        TestEnvironment environment;
        TfrmNewAlarm dialog;
        QRadioButton* rb = radio(dialog, button);
        QVERIFY(rb);
        QCOMPARE(rb->text(), caption);
        // Click it, as a user does.
        dialog.pcMain->setCurrentIndex(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A real click near the left edge at half height, rather than setChecked, so the page
        // switch is shown to follow a user's click.
        QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(5, rb->height() / 2));
        QVERIFY(rb->isChecked());
        QCOMPARE(dialog.nbkWhen->currentWidget()->objectName(), page);
    }

    // A new alarm of each kind: the kind's fields from its page, the others 0.
    void newAlarmOfEveryKind_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("weekDay");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("minute");
        // Once takes Day, Month and Year from its date page and its time from its time picker;
        // WeekDay and Minute stay 0.
        QTest::newRow("once") << "rbOnce" << int(Once) << 24 << 0 << 12 << 2024
                              << EncodeTime(18, 5, 9) << 0;
        // Hourly keeps only Minute, with Time 0.0.
        QTest::newRow("hourly") << "rbHourly" << int(Hourly) << 0 << 0 << 0 << 0 << 0.0 << 42;
        QTest::newRow("daily") << "rbDaily" << int(Daily) << 0 << 0 << 0 << 0
                               << EncodeTime(7, 15, 30) << 0;
        QTest::newRow("work days")
            << "rbWorkDaily" << int(WorkDaily) << 0 << 0 << 0 << 0 << EncodeTime(8, 20, 0) << 0;
        QTest::newRow("weekly") << "rbWeekly" << int(Weekly) << 0 << 3 << 0 << 0
                                << EncodeTime(9, 0, 5) << 0;
        QTest::newRow("monthly") << "rbMonthly" << int(Monthly) << 15 << 0 << 0 << 0
                                 << EncodeTime(11, 11, 11) << 0;
        QTest::newRow("yearly") << "rbYearly" << int(Yearly) << 29 << 0 << 2 << 0
                                << EncodeTime(12, 0, 0) << 0;
    }
    void newAlarmOfEveryKind() {
        QFETCH(QString, button);
        QFETCH(int, type);
        QFETCH(int, day);
        QFETCH(int, weekDay);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(double, time);
        QFETCH(int, minute);
        Organizer organizer;
        Clock::Set(Now);
        answerEditor([&](TfrmNewAlarm& d) {
            d.ebxName->setText(QStringLiteral("Water the plants"));
            d.mmoDescription->setPlainText(QStringLiteral("Ferns first\nthen the cactus"));
            d.cbActiveAlarm->setChecked(false);
            fillEveryPage(d);
            radio(d, button)->setChecked(true);
        });
        // The button opens the editor, which the queued answer fills and accepts.
        organizer.page().btnNewAlarmClick();

        QCOMPARE(organizer.alarms().count(), 1);
        const TAlarm& a = organizer.alarms().at(0);
        QCOMPARE(a.Name, QStringLiteral("Water the plants"));
        // Lines entered with \n are stored with \r\n.
        QCOMPARE(a.Description, QStringLiteral("Ferns first\r\nthen the cactus"));
        QCOMPARE(a.Active, false);
        QCOMPARE(int(a.Type), type);
        // Every page holds a value, but only the chosen kind's fields are stored; in the hourly
        // row Day, WeekDay, Month, Year and Time are all 0.
        QCOMPARE(a.Day, day);
        QCOMPARE(a.WeekDay, weekDay);
        QCOMPARE(a.Month, month);
        QCOMPARE(a.Year, year);
        // Compared as milliseconds rather than as raw TDateTime values.
        QCOMPARE(ToMsecs(a.Time), ToMsecs(time));
        QCOMPARE(a.Minute, minute);
        // A new alarm comes from no task or appointment.
        QCOMPARE(a.SourceType, int(SourceNone));
        QVERIFY(a.SourceID.isEmpty());
        // A new alarm has never fired and carries no message.
        QCOMPARE(a.LastTrigger, -1.0);
        QVERIFY(a.LastMessage.isEmpty());
        QVERIFY(a.PopupOption.isEmpty());
        QCOMPARE(a.NextTrigger, ComputeNextTrigger(a, Now));
        QVERIFY(a.NextTrigger > 0);
        // Once alarms are checked from the start, every other kind from the moment the editor
        // saved it.
        QCOMPARE(a.StartFrom, type == Once ? -1.0 : Now);
        // UniqueID is exactly eight characters from 0-9 and A-F.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(a.UniqueID).hasMatch());
        QCOMPARE(organizer.alarms().idAt(0), a.UniqueID);

        // Written at once, and the page shows it.
        const TAlarmList saved = reload(organizer.host->Data().AlarmFilePath);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).UniqueID, a.UniqueID);
        QCOMPARE(int(saved.at(0).Type), type);
        QCOMPARE(organizer.page().SortedRows()->rowCount(), 1);
    }

    void actionsAndTheirTexts_data() {
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("methods");
        // The expected masks give each box's bit. Popup is 2; Sound with Popup is 3, so Sound is
        // 1. Mail is 4; Program with Sound is 9, so Program is 8. All four give 15.
        QTest::newRow("nothing") << false << false << false << false << 0;
        QTest::newRow("popup") << true << false << false << false << 2;
        QTest::newRow("sound and popup") << true << true << false << false << 3;
        QTest::newRow("mail") << false << false << true << false << 4;
        QTest::newRow("program and sound") << false << true << false << true << 9;
        QTest::newRow("everything") << true << true << true << true << 15;
    }
    void actionsAndTheirTexts() {
        QFETCH(bool, popup);
        QFETCH(bool, sound);
        QFETCH(bool, email);
        QFETCH(bool, run);
        QFETCH(int, methods);
        Organizer organizer;
        answerEditor([&](TfrmNewAlarm& d) {
            d.ebxName->setText(QStringLiteral("Actions"));
            d.cbPopup->setChecked(popup);
            d.cbSound->setChecked(sound);
            d.cbEMail->setChecked(email);
            d.cbEXE->setChecked(run);
            // Texts are kept whether their action is on or not.
            d.ebxSoundFilename->setText(QStringLiteral("/sounds/bell.wav"));
            d.ebxEMailRecipients->setText(QStringLiteral("bob@example.com"));
            d.ebxEMailAttach->setText(QStringLiteral("/tmp/notes.txt"));
            d.cbShowMailWindow->setChecked(false);
            d.ebxEXEFilename->setText(QStringLiteral("xmessage \"Time!\""));
        });
        organizer.page().btnNewAlarmClick();
        const TAlarm& a = organizer.alarms().at(0);
        QCOMPARE(int(a.Methods), methods);
        QCOMPARE(a.SoundOption, QStringLiteral("/sounds/bell.wav"));
        QCOMPARE(a.EMailOption, QStringLiteral("bob@example.com"));
        QCOMPARE(a.EMailAttach, QStringLiteral("/tmp/notes.txt"));
        // The unchecked show-mail-window box is stored as false.
        QCOMPARE(a.EMailProgress, false);
        QCOMPARE(a.EXEOption, QStringLiteral("xmessage \"Time!\""));
    }

    void theActionCheckBoxesEnableTheirControls() {
        TestEnvironment environment;
        TfrmNewAlarm d;
        // Each click toggles one box, and only that box's controls follow it, as the checks after
        // each click show.
        d.cbSound->click();
        QVERIFY(d.ebxSoundFilename->isEnabled() && d.sbtnSoundFile->isEnabled());
        QVERIFY(!d.ebxEMailRecipients->isEnabled() && !d.ebxEXEFilename->isEnabled());
        d.cbEMail->click();
        for (QWidget* w : std::initializer_list<QWidget*>{d.ebxEMailRecipients, d.sbtnSelectEMail,
                                                          d.ebxEMailAttach, d.sbtnEMailAttach,
                                                          d.cbShowMailWindow})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        d.cbEXE->click();
        QVERIFY(d.ebxEXEFilename->isEnabled() && d.sbtnEXEFilename->isEnabled());
        // Sound and mail are switched off again and their controls disabled, while the program
        // controls stay enabled.
        d.cbSound->click();
        d.cbEMail->click();
        QVERIFY(!d.ebxSoundFilename->isEnabled() && !d.sbtnSoundFile->isEnabled());
        QVERIFY(!d.ebxEMailAttach->isEnabled() && !d.cbShowMailWindow->isEnabled());
        QVERIFY(d.ebxEXEFilename->isEnabled());
    }

    // Edit shows the alarm's kind with its fields; Ok without changes keeps them.
    void editShowsEveryKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page");
        QTest::newRow("once") << int(Once) << "Once";
        QTest::newRow("hourly") << int(Hourly) << "Hourly";
        QTest::newRow("daily") << int(Daily) << "Daily";
        QTest::newRow("work days") << int(WorkDaily) << "WorkDaily";
        QTest::newRow("weekly") << int(Weekly) << "Weekly";
        QTest::newRow("monthly") << int(Monthly) << "Monthly";
        QTest::newRow("yearly") << int(Yearly) << "Yearly";
    }
    void editShowsEveryKind() {
        QFETCH(int, type);
        QFETCH(QString, page);
        Organizer organizer;
        Clock::Set(Now);
        // The angle brackets must come through the editor and the saved file unchanged.
        TAlarm alarm = makeAlarm(QStringLiteral("Pay <rent>"), quint8(type), EncodeTime(6, 45, 12));
        // Fields for every kind are set at once, so each row can check that only its own kind's
        // page shows them.
        alarm.Day = 28;
        alarm.WeekDay = 6; // Friday
        alarm.Month = 11;
        alarm.Year = 2025;
        alarm.Minute = 17;
        alarm.Description = QStringLiteral("Line one\r\nLine two");
        alarm.Active = false;
        alarm.Methods = MethodSound | MethodRun;
        alarm.SoundOption = QStringLiteral("/music/gong.wav");
        alarm.EMailOption = QStringLiteral("team@example.com");
        alarm.EMailAttach = QStringLiteral("/tmp/a.pdf");
        alarm.EMailProgress = false;
        alarm.EXEOption = QStringLiteral("/usr/bin/backup --all");
        alarm.LastTrigger = at(2024, 6, 1, 6, 45);
        alarm.LastMessage = QStringLiteral("earlier failure");
        alarm.StartFrom = at(2024, 5, 1, 9, 0);
        alarm.NextTrigger = 1.0; // stale: recomputed on Ok
        alarm.SourceType = SourceTask;
        alarm.SourceID = QStringLiteral("0000BEEF");
        // add returns the stored record; before copies it, so later edits of the list cannot alter
        // the expected values.
        const TAlarm& record = organizer.add(alarm);
        const TAlarm before = record;
        // Edit acts on the selected row; without a selection no dialog opens, as
        // editWithoutSelectionOpensNothing shows.
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));

        answerEditor([&](TfrmNewAlarm& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit this alarm"));
            QCOMPARE(d.ebxName->text(), QStringLiteral("Pay <rent>"));
            // Stored \r\n line ends appear as \n in the editor.
            QCOMPARE(d.mmoDescription->toPlainText(), QStringLiteral("Line one\nLine two"));
            QVERIFY(!d.cbActiveAlarm->isChecked());
            QCOMPARE(int(d.SelectedType()), type);
            QCOMPARE(d.nbkWhen->currentWidget()->objectName(), page);
            const QTime shown(6, 45, 12);
            switch (type) {
            case Once:
                QCOMPARE(d.dtpOnceDate->date(), QDate(2025, 11, 28));
                QCOMPARE(d.dtpOnceTime->time(), shown);
                break;
            case Hourly:
                QCOMPARE(d.sedtHourlyMinute->value(), 17);
                break;
            case Daily:
                QCOMPARE(d.dtpDailyTime->time(), shown);
                break;
            case WorkDaily:
                QCOMPARE(d.dtpWorkDailytime->time(), shown);
                break;
            case Weekly:
                QCOMPARE(d.cbWeekday->currentText(), QStringLiteral("Friday"));
                QCOMPARE(d.dtpWeeklyTime->time(), shown);
                break;
            case Monthly:
                QCOMPARE(d.cbMonthlyDay->currentText(), QStringLiteral("28"));
                QCOMPARE(d.dtpMonthlyTime->time(), shown);
                break;
            case Yearly:
                QCOMPARE(d.cbYearlyDay->currentText(), QStringLiteral("28"));
                QCOMPARE(d.cbYearlyMonth->currentText(), QStringLiteral("November"));
                QCOMPARE(d.dtpYearlyTime->time(), shown);
                break;
            }
            // The other kinds' pages keep their defaults.
            if (type != Daily)
                QCOMPARE(d.dtpDailyTime->time(), QTime(14, 37, 21));
            // The hourly spin box stays at 0 for other kinds, though the record's Minute is 17.
            if (type != Hourly)
                QCOMPARE(d.sedtHourlyMinute->value(), 0);
            QCOMPARE(d.ebxSoundFilename->text(), QStringLiteral("/music/gong.wav"));
            QCOMPARE(d.ebxEMailRecipients->text(), QStringLiteral("team@example.com"));
            QCOMPARE(d.ebxEMailAttach->text(), QStringLiteral("/tmp/a.pdf"));
            QVERIFY(!d.cbShowMailWindow->isChecked());
            QCOMPARE(d.ebxEXEFilename->text(), QStringLiteral("/usr/bin/backup --all"));
            // The check boxes mirror Methods: Sound and Run set, Popup and Mail not.
            QVERIFY(!d.cbPopup->isChecked() && d.cbSound->isChecked() && !d.cbEMail->isChecked() &&
                    d.cbEXE->isChecked());
            // Checking a box by filling runs its own enabling.
            QVERIFY(d.ebxSoundFilename->isEnabled() && d.ebxEXEFilename->isEnabled());
            QVERIFY(!d.ebxEMailRecipients->isEnabled());
        });
        organizer.page().btnEditAlarmClick();

        const TAlarm& after = *organizer.find(before.UniqueID);
        TAlarm expected = before;
        // Ok changes only the next trigger: the stale 1.0 is replaced by one computed from Now,
        // while StartFrom, LastTrigger, LastMessage and the source fields stay as they were.
        expected.NextTrigger = ComputeNextTrigger(before, Now);
        QCOMPARE(after.NextTrigger, expected.NextTrigger);
        // Time is checked on its own in milliseconds before the whole record is compared.
        QCOMPARE(ToMsecs(after.Time), ToMsecs(before.Time));
        QCOMPARE(after, expected);
        QCOMPARE(reload(organizer.host->Data().AlarmFilePath).at(0).Name,
                 QStringLiteral("Pay <rent>"));
    }

    void editToAnotherKindKeepsWhatTheNewKindDoesNotUse() {
        Organizer organizer;
        Clock::Set(Now);
        TAlarm alarm = makeAlarm(QStringLiteral("Invoice"), Monthly, EncodeTime(9, 30));
        alarm.Day = 15;
        alarm.WeekDay = 3;
        alarm.Month = 7;
        alarm.Year = 2020;
        alarm.Minute = 5;
        alarm.StartFrom = at(2024, 1, 1, 12, 0);
        alarm.LastTrigger = at(2024, 5, 15, 9, 30);
        alarm.LastMessage = QStringLiteral("kept");
        alarm.PopupOption = QStringLiteral("left over");
        alarm.SourceType = SourceAppointment;
        alarm.SourceID = QStringLiteral("12345678");
        const QString id = organizer.add(alarm).UniqueID;
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));

        answerEditor([](TfrmNewAlarm& d) {
            QCOMPARE(d.nbkWhen->currentWidget()->objectName(), QStringLiteral("Monthly"));
            // Switching to Once and setting only its time leaves the Once date at the dialog's
            // default, today.
            d.rbOnce->setChecked(true);
            d.dtpOnceTime->setTime(QTime(16, 0, 0));
        });
        organizer.page().btnEditAlarmClick();

        const TAlarm& a = *organizer.find(id);
        QCOMPARE(int(a.Type), int(Once));
        // The Once page's date was left at today.
        QCOMPARE(a.Day, 5);
        QCOMPARE(a.Month, 6);
        QCOMPARE(a.Year, 2024);
        QCOMPARE(a.Time, EncodeTime(16, 0));
        // WeekDay and Minute, unused by Once, keep the monthly record's values.
        QCOMPARE(a.WeekDay, 3);
        QCOMPARE(a.Minute, 5);
        // 16:00 today is still ahead of the clock's 14:37:21, so it is the next trigger.
        QCOMPARE(a.NextTrigger, at(2024, 6, 5, 16, 0));
        // StartFrom is kept, not set to -1 as for a newly created Once alarm.
        QCOMPARE(a.StartFrom, at(2024, 1, 1, 12, 0));
        QCOMPARE(a.LastTrigger, at(2024, 5, 15, 9, 30));
        QCOMPARE(a.LastMessage, QStringLiteral("kept"));
        // PopupOption is the one left-over field the edit empties.
        QVERIFY(a.PopupOption.isEmpty());
        QCOMPARE(a.SourceType, int(SourceAppointment));
        QCOMPARE(a.SourceID, QStringLiteral("12345678"));
        QCOMPARE(organizer.alarms().idAt(0), id);
    }

    void cancelChangesAndSavesNothing() {
        Organizer organizer;
        const QString id = organizer.add(makeAlarm(QStringLiteral("Same"), Daily)).UniqueID;
        const TAlarm before = *organizer.find(id);
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));
        // The name is changed in the dialog, then Cancel discards the change.
        answerEditor([](TfrmNewAlarm& d) { d.ebxName->setText(QStringLiteral("Changed")); },
                     QDialog::Rejected);
        organizer.page().btnEditAlarmClick();
        QCOMPARE(*organizer.find(id), before);
        // The file holds the alarm as it was added, if it was written at all.
        const TAlarmList saved = QFile::exists(organizer.host->Data().AlarmFilePath)
                                     ? reload(organizer.host->Data().AlarmFilePath)
                                     : TAlarmList();
        QVERIFY(saved.isEmpty() || saved.at(0).Name == QStringLiteral("Same"));
    }

    void editWithoutSelectionOpensNothing() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Unselected"), Daily));
        answerEditor([](TfrmNewAlarm&) {});
        organizer.page().btnEditAlarmClick();
        // The queued answer is still waiting, so no dialog was shown.
        QVERIFY(DialogSeam::HasQueuedAnswers());
    }

    // The pass goes on while the editor is open: here it fires and deletes the very alarm being
    // edited. The user's changes are offered back as a new alarm.
    void anAlarmDeletedWhileItIsEdited_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept as a new alarm") << true;
        QTest::newRow("dropped") << false;
    }
    void anAlarmDeletedWhileItIsEdited() {
        QFETCH(bool, keep);
        Organizer organizer;
        // With this setting on, a Once alarm that fires leaves the list, as the count of 0 inside
        // the callback shows.
        Settings::Instance().SetAutoDeleteOnceAlarms(true);
        // Due at 14:37 today; with the clock at 14:37:21 the pass falls inside that minute, so the
        // pass during the edit fires it.
        TAlarm alarm = makeAlarm(QStringLiteral("Call Anna"), Once, EncodeTime(14, 37));
        alarm.Day = 5;
        alarm.Month = 6;
        alarm.Year = 2024;
        alarm.StartFrom = -1;
        alarm.SourceType = SourceTask;
        alarm.SourceID = QStringLiteral("00C0FFEE");
        const QString id = organizer.add(alarm).UniqueID;
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));
        Clock::Set(Now);

        answerEditor([&](TfrmNewAlarm& d) {
            // The timer pass runs while the editor is open, as the real timer would.
            organizer.scheduler().tmrAlarmsTimer();
            QCOMPARE(organizer.alarms().count(), 0);
            d.ebxName->setText(QStringLiteral("Call Anna again"));
        });
        // Second in the queue: answers the question asked after the editor closes with Ok, whether
        // to keep the changes as a new alarm.
        DialogSeam::QueueAnswer(keep ? QMessageBox::Yes : QMessageBox::No);
        organizer.page().btnEditAlarmClick();

        // The firing during the edit opened one popup; it is closed so later checks start with
        // none.
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        closeAlarmWindows();
        QCOMPARE(DialogSeam::ShownMessages().size(), 1);
        // The question names the alarm by its name from before the edit, in double quotes.
        QVERIFY(DialogSeam::ShownMessages().first().contains(QStringLiteral("\"Call Anna\"")));
        const TAlarmList saved = reload(organizer.host->Data().AlarmFilePath);
        if (!keep) {
            QCOMPARE(organizer.alarms().count(), 0);
            QCOMPARE(saved.count(), 0);
            return;
        }
        QCOMPARE(organizer.alarms().count(), 1);
        const TAlarm& back = organizer.alarms().at(0);
        QCOMPARE(back.Name, QStringLiteral("Call Anna again"));
        // The kept alarm reuses the old UniqueID and source fields; only the edited name is new.
        QCOMPARE(back.UniqueID, id);
        QCOMPARE(back.SourceType, int(SourceTask));
        QCOMPARE(back.SourceID, QStringLiteral("00C0FFEE"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).Name, QStringLiteral("Call Anna again"));
        // It went off already: the next pass leaves it alone.
        Clock::Set(Now + kOneMinute / 2);
        organizer.scheduler().tmrAlarmsTimer();
        QVERIFY(openWindows<TfrmPopup>().isEmpty());
        QCOMPARE(organizer.alarms().count(), 1);
    }

    void theFileDialogs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // Each row names the button and edit by object name, then gives the expected dialog title,
        // filters and default suffix, the file to pick, and the expected text with %1 for the
        // folder.
        QTest::newRow("sound") << "sbtnSoundFile"
                               << "ebxSoundFilename"
                               << "Choose sound file (Wave or Midi)"
                               << QStringList{"All sounds (*.wav *.mid)", "Wave files (*.wav)",
                                              "MIDI files (*.mid)", "All files (*)"}
                               << "wav"
                               << "bell.wav"
                               << "%1/bell.wav";
        QTest::newRow("program") << "sbtnEXEFilename"
                                 << "ebxEXEFilename"
                                 << "Choose filename to run on alarm"
                                 << QStringList{"All executables (*)"} << ""
                                 << "tidy"
                                 << "%1/tidy";
        // A program path with blanks is quoted, so that running it does not split it.
        QTest::newRow("program with blanks")
            << "sbtnEXEFilename"
            << "ebxEXEFilename"
            << "Choose filename to run on alarm" << QStringList{"All executables (*)"} << ""
            << "my tidy"
            << "\"%1/my tidy\"";
        QTest::newRow("attachment")
            << "sbtnEMailAttach"
            << "ebxEMailAttach"
            << "Choose filename to attach to e-mail" << QStringList{"All files (*)"} << ""
            << "report.pdf"
            << "%1/report.pdf";
    }
    void theFileDialogs() {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, title);
        QFETCH(QStringList, filters);
        QFETCH(QString, suffix);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        TestEnvironment environment;
        const QString folder = environment.dataFolder() + QStringLiteral("files");
        // Files are picked from a real folder inside the test's data folder.
        QDir().mkpath(folder);
        const QString path = folder + u'/' + file;
        TestEnvironment::writeFile(path, "x");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        TfrmNewAlarm d;
        // All three actions are checked so every browse button and edit is enabled, whichever row
        // runs.
        d.cbSound->setChecked(true);
        d.cbEMail->setChecked(true);
        d.cbEXE->setChecked(true);
        auto* target = d.findChild<QLineEdit*>(edit);
        target->setText(folder + QStringLiteral("/before"));

        // Cancelled: the edit keeps its text.
        DialogSeam::QueueAnswer(QDialog::Rejected);
        d.findChild<QToolButton*>(button)->click();
        QCOMPARE(target->text(), folder + QStringLiteral("/before"));

        DialogSeam::QueueAnswer([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files)
                return int(QDialog::Rejected);
            // QCOMPARE returns on failure, which the int-returning callback cannot do, so the
            // checks run in a void lambda called at once; a failure still marks the test failed.
            [&] {
                QCOMPARE(files->windowTitle(), title);
                QCOMPARE(files->nameFilters(), filters);
                QCOMPARE(files->defaultSuffix(), suffix);
                QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
                // Compared as canonical paths, so differences in how the same folder is spelled do
                // not count.
                QCOMPARE(QDir(files->directory()).canonicalPath(), QDir(folder).canonicalPath());
            }();
            // Selecting the file and accepting stands for a user's pick.
            files->selectFile(path);
            return int(QDialog::Accepted);
        });
        d.findChild<QToolButton*>(button)->click();
        // %1 stands for the folder; in the row with blanks the whole path comes back in double
        // quotes.
        QCOMPARE(target->text(), shown.arg(folder));
        QCOMPARE(d.findChild<QToolButton*>(button)->text(), QStringLiteral("..."));
    }

    void theRecipientsComeFromTheChooser() {
        TestEnvironment environment;
        // The history holds two addresses; the chooser lists them after a typed address that is
        // not among them.
        SaveEMailHistory({QStringLiteral("Team@Example.com"), QStringLiteral("boss@example.com")},
                         DataFilePath(QStringLiteral("EMailHist.dat")));
        TfrmNewAlarm d;
        d.cbEMail->setChecked(true);
        QCOMPARE(d.sbtnSelectEMail->toolTip(), QStringLiteral("Click here to select recipients"));

        // An address not in the list is offered first and chosen.
        d.ebxEMailRecipients->setText(QStringLiteral("new@example.com"));
        DialogSeam::QueueAnswer([](QDialog* dialog) {
            auto* chooser = qobject_cast<TfrmChooseEMail*>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            [&] {
                QCOMPARE(chooser->cbEMails->itemText(0), QStringLiteral("new@example.com"));
                QCOMPARE(chooser->cbEMails->currentIndex(), 0);
                // The typed address plus the two from the history.
                QCOMPARE(chooser->cbEMails->count(), 3);
            }();
            // The chooser's edit text is replaced and Ok pressed in code, so the result comes from
            // the chooser's own Ok handling.
            chooser->cbEMails->setEditText(QStringLiteral("boss@example.com"));
            chooser->btnOkClick();
            return int(QDialog::Accepted);
        });
        d.sbtnSelectEMail->click();
        QCOMPARE(d.ebxEMailRecipients->text(), QStringLiteral("boss@example.com"));

        // One in the list is chosen in it, whatever its letter case.
        d.ebxEMailRecipients->setText(QStringLiteral("team@example.com"));
        DialogSeam::QueueAnswer([](QDialog* dialog) {
            auto* chooser = qobject_cast<TfrmChooseEMail*>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            [&] {
                // The chooser selects the stored spelling and, as findText shows, adds no
                // lower-case copy.
                QCOMPARE(chooser->cbEMails->currentText(), QStringLiteral("Team@Example.com"));
                QCOMPARE(chooser->cbEMails->findText(QStringLiteral("team@example.com"),
                                                     Qt::MatchCaseSensitive),
                         -1);
            }();
            return int(QDialog::Rejected);
        });
        d.sbtnSelectEMail->click();
        // Cancel leaves the recipients as they were.
        QCOMPARE(d.ebxEMailRecipients->text(), QStringLiteral("team@example.com"));
        // Both queued answers were used, one per click.
        QVERIFY(!DialogSeam::HasQueuedAnswers());
    }
};

// The widgets here need a full application object.
QTEST_MAIN(TestAlarmEditor)
#include "tst_alarm_editor.moc"
