// The Appointments page: which rows a date shows, the all view, the sort and its column clicks,
// the notes below the list, the commands a selection enables, the keys, and deleting an
// appointment with its reminder.
#include "TestDates.h"
#include "appointments_ui_support.h"

#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentTexts.h"
#include "appointments/ReminderAlarm.h"
#include "appointments/ui/AppointmentRowModel.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "appointments/ui/TfrmNewAppointment.h"
#include "pages/ui/ItemListModel.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// Monday 13 May 2024, 10:00.
TDateTime Monday() {
    return at("2024-05-13 10:00");
}

// What a Monday shows and what it does not.
QList<TAppointment> DayFixture() {
    // The numbers after the time are day, weekday, month and year, with weekdays counted from 1
    // for Sunday, so 2 is Monday and 3 Tuesday. The Once rows fall on 13 and 14 May 2024, Long
    // lasts 0.0625 of a day (90 minutes), and Hourly adds a row for each hour of the viewed date.
    return {
        MakeAppointment("Weekly on Monday", Weekly, "09:00", 1, 2),
        MakeAppointment("Weekly on Tuesday", Weekly, "09:00", 1, 3),
        MakeAppointment("Work days", WorkDaily, "08:30"),
        MakeAppointment("Once today", Once, "14:00", 13, 1, 5, 2024),
        MakeAppointment("Once tomorrow", Once, "14:00", 14, 1, 5, 2024),
        MakeAppointment("Monthly on the 13th", Monthly, "11:00", 13),
        MakeAppointment("Monthly on the 14th", Monthly, "11:00", 14),
        MakeAppointment("Long", Daily, "09:00", 1, 1, 1, 2024, {}, {}, 0.0625),
        MakeAppointment("Hourly", Hourly, "00:15"),
    };
}

// Four appointments whose every column sorts them differently.
QList<TAppointment> SortFixture() {
    // Names and With values mix letter case, so the expected orders show whether the compare is
    // case-sensitive.
    return {
        MakeAppointment("beta", Daily, "12:00", 1, 1, 1, 2024, "Carl", "Zurich"),
        MakeAppointment("Alpha", Weekly, "09:00", 1, 3, 1, 2024, "anna", "Bonn"),
        MakeAppointment("delta", Once, "08:00", 20, 1, 5, 2024, "Bert", "Aachen"),
        MakeAppointment("Gamma", Yearly, "07:00", 1, 1, 12, 2024, "Dora", "Munich"),
    };
}

// A command of the page by name: on its toolbar, in its menu or in the list's context menu.
QAction* action(TAppointmentsPage* page, const char* name) {
    // Looks through the frame, then the main menu, then the context menu. Returns the first action
    // with that object name, or null when none has it.
    const QString objectName = QString::fromLatin1(name);
    for (QObject* owner :
         {static_cast<QObject*>(page->Frame()), static_cast<QObject*>(page->mnuAppointments),
          static_cast<QObject*>(page->ctxAppointments)})
        if (auto* found = owner->findChild<QAction*>(objectName))
            return found;
    return nullptr;
}

} // namespace

class TestAppointmentsPage : public QObject {
    Q_OBJECT
private slots:
    // Each test starts at Monday 10:00. Cleanup drops any queued dialog answers and the fixed
    // clock so nothing carries into the next test.
    void init() { Clock::Set(Monday()); }
    void cleanup() {
        DialogSeam::ClearAnswers();
        Clock::Reset();
    }

    void dateViewRows();
    void hourlyHasARowPerHour();
    void toColumn();
    void sortByColumnClicks_data();
    void sortByColumnClicks();
    void allAppointmentsSwitch();
    void viewSurvivesRestart();
    void selectionEnablesCommandsAndShowsNotes();
    void keysAndDoubleClick();
    void deleteTakesTheReminderAlong();
    void deleteRefusedKeepsEverything();
    void reminderPictureFollowsTheAlarms();
    void textsArePlain();
};

void TestAppointmentsPage::dateViewRows() {
    AppointmentsFixture f(DayFixture());
    QCOMPARE(f.page().ViewDate(), DateOf(Monday()));
    // Hourly is removed because it adds 24 rows of its own.
    QStringList names = f.rowNames();
    names.removeAll(QStringLiteral("Hourly"));
    names.sort();
    QCOMPARE(names, (QStringList{"Long", "Monthly on the 13th", "Once today", "Weekly on Monday",
                                 "Work days"}));
    // By time (the stored sort column 1), each at its time that day.
    const int weekly = f.rowNames().indexOf(QStringLiteral("Weekly on Monday"));
    QCOMPARE(f.page().CellText(weekly, ColTime), QStringLiteral("09:00"));
    // In the date view the first header reads Time; the all view renames it Next.
    QCOMPARE(f.page().lvAppointments->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Time"));

    // Tuesday: the other weekly one, the work days, the once tomorrow, the 14th.
    f.page().SetViewDate(at("2024-05-14 00:00"));
    names = f.rowNames();
    names.removeAll(QStringLiteral("Hourly"));
    names.sort();
    QCOMPARE(names, (QStringList{"Long", "Monthly on the 14th", "Once tomorrow",
                                 "Weekly on Tuesday", "Work days"}));
    // Saturday: no work days.
    f.page().SetViewDate(at("2024-05-18 00:00"));
    QVERIFY(!f.rowNames().contains(QStringLiteral("Work days")));
}

void TestAppointmentsPage::hourlyHasARowPerHour() {
    // With minute 15 the hourly appointment fills the day from 00:15 to 23:15, and every time is
    // distinct.
    AppointmentsFixture f({MakeAppointment("Hourly", Hourly, "00:15")});
    QCOMPARE(f.rowNames().size(), 24);
    const QStringList times = f.column(ColTime);
    QCOMPARE(times.first(), QStringLiteral("00:15"));
    QCOMPARE(times.last(), QStringLiteral("23:15"));
    QCOMPARE(QSet<QString>(times.begin(), times.end()).size(), 24);
    // Deleting from any of its rows deletes the one appointment.
    f.select(QStringLiteral("Hourly"));
    // Answer 1 confirms the delete question; the other tests refuse with 2.
    DialogSeam::QueueAnswer(1);
    f.page().btnDeleteAppointmentClick();
    QCOMPARE(f.appointments().count(), 0);
    QCOMPARE(f.rowNames(), QStringList());
}

void TestAppointmentsPage::toColumn() {
    AppointmentsFixture f({MakeAppointment("Long", Daily, "09:00", 1, 1, 1, 2024, {}, {}, 0.0625),
                           MakeAppointment("Short", Daily, "10:00")});
    // Long starts at 09:00 and lasts 90 minutes, so To reads 10:30. Short has no length and gets
    // an empty To cell.
    QCOMPARE(f.column(ColTo), (QStringList{"10:30", ""}));
}

void TestAppointmentsPage::sortByColumnClicks_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("clicks"); // 0-based header sections
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("names");

    // Now is Monday 13 May 2024, 10:00: beta today 12:00, Alpha Tuesday 9:00, delta 20 May
    // 8:00, Gamma 1 December 7:00.
    QTest::newRow("by next occurrence, as stored")
        << true << QList<int>{} << 1 << QStringList{"beta", "Alpha", "delta", "Gamma"};
    // Clicking section 0, already sorted as state 1, turns it to -1 and reverses the order.
    QTest::newRow("time again turns round")
        << true << QList<int>{0} << -1 << QStringList{"Gamma", "delta", "Alpha", "beta"};
    // Section 2 becomes state 3. Capitals sort before lower case, so Alpha and Gamma come before
    // beta and delta.
    QTest::newRow("name: capitals first")
        << true << QList<int>{2} << 3 << QStringList{"Alpha", "Gamma", "beta", "delta"};
    QTest::newRow("name twice: descending")
        << true << QList<int>{2, 2} << -3 << QStringList{"delta", "beta", "Gamma", "Alpha"};
    // Section 5, Where, takes the descending direction: Zurich, Munich, Bonn, Aachen.
    QTest::newRow("then where keeps descending")
        << true << QList<int>{2, 2, 5} << -6 << QStringList{"beta", "Gamma", "Alpha", "delta"};
    QTest::newRow("type") << true << QList<int>{3} << 4
                          << QStringList{"beta", "delta", "Alpha", "Gamma"};
    // The With values sort as Bert, Carl, Dora, then anna, with lower case after capitals.
    QTest::newRow("with: letter case counts")
        << true << QList<int>{4} << 5 << QStringList{"delta", "beta", "Gamma", "Alpha"};
    // The To column gives no order, so the rows stay in next-occurrence order.
    QTest::newRow("To has no key: the list's order")
        << true << QList<int>{1} << 2 << QStringList{"beta", "Alpha", "delta", "Gamma"};
    // On Monday 13 May only the daily beta occurs. Alpha is weekly on Tuesday, and delta and Gamma
    // fall on other dates.
    QTest::newRow("date view: only today's") << false << QList<int>{2} << 3 << QStringList{"beta"};
}

void TestAppointmentsPage::sortByColumnClicks() {
    QFETCH(bool, all);
    QFETCH(QList<int>, clicks);
    QFETCH(int, state);
    QFETCH(QStringList, names);
    AppointmentsFixture f(SortFixture());
    f.page().SetAllView(all);
    QHeaderView* header = f.page().lvAppointments->header();
    // Each click goes to the centre of the section in the header's viewport, so the header's own
    // click handling drives the sort.
    for (int section : clicks) {
        const QRect rect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                         header->height());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QCOMPARE(f.page().SortColumn(), state);
    QCOMPARE(f.rowNames(), names);
}

void TestAppointmentsPage::allAppointmentsSwitch() {
    AppointmentsFixture f(DayFixture());
    QTreeView* list = f.page().lvAppointments;
    // The date view counts Hourly 24 times, so it has more rows than the fixture has appointments.
    const int dayRows = f.rowNames().size();
    QTest::mouseClick(f.page().cbAllAppointments, Qt::LeftButton);
    QVERIFY(f.page().AllView());
    QVERIFY(!f.page().dtpViewAppointments->isEnabled());
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Next"));
    // Every appointment once, at its next occurrence from now: the hourly one at 10:15 today.
    QCOMPARE(f.rowNames().size(), DayFixture().size());
    QVERIFY(dayRows > DayFixture().size());
    const int hourly = f.rowNames().indexOf(QStringLiteral("Hourly"));
    const QString today = QLocale::system().toString(ToQDate(Monday()), QLocale::ShortFormat);
    // All-view cells show the short date and the time. Here that is Monday's date followed by ",
    // 10:15", the first quarter past the hour after 10:00.
    QCOMPARE(f.page().CellText(hourly, ColTime), today + QStringLiteral(", 10:15"));
    // A past Once appointment stays at its own date.
    f.appointment(QStringLiteral("Once today"))->Day = 1;
    f.page().RefreshAppointmentList();
    const int once = f.rowNames().indexOf(QStringLiteral("Once today"));
    QCOMPARE(f.page().CellText(once, ColTime),
             QLocale::system().toString(QDate(2024, 5, 1), QLocale::ShortFormat) +
                 QStringLiteral(", 14:00"));
    QCOMPARE(once, 0); // the earliest

    QTest::mouseClick(f.page().cbAllAppointments, Qt::LeftButton);
    QVERIFY(f.page().dtpViewAppointments->isEnabled());
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
}

void TestAppointmentsPage::viewSurvivesRestart() {
    AppointmentsFixture f(SortFixture());
    f.page().SetAllView(true);
    // The click on column 2 stores state 3, name ascending. SaveView writes it together with the
    // all view switch and the With width.
    f.page().lvAppointmentsColumnClick(2);
    f.page().lvAppointments->setColumnWidth(ColWith, 173);
    f.page().SaveView();
    QCOMPARE(Settings::Instance().SortColumn(Settings::AppointmentList), 3);
    QVERIFY(Settings::Instance().AllAppointments(false));
    // The picker comes back on today, whatever date was shown.
    f.page().SetAllView(false);
    f.page().SetViewDate(at("2024-06-01 00:00"));
    f.page().SetAllView(true);
    f.page().SaveView();
    // Restart rebuilds the page from the saved settings. The view date is not restored and comes
    // back on today, Monday.
    f.Restart();
    QVERIFY(f.page().AllView());
    QCOMPARE(f.page().SortColumn(), 3);
    QCOMPARE(f.page().lvAppointments->columnWidth(ColWith), 173);
    QCOMPARE(f.page().ViewDate(), DateOf(Monday()));
    // The restored sort is by name, ascending, with capitals first.
    QCOMPARE(f.rowNames(), (QStringList{"Alpha", "Gamma", "beta", "delta"}));
}

void TestAppointmentsPage::selectionEnablesCommandsAndShowsNotes() {
    AppointmentsFixture f({MakeAppointment("Dentist", Daily, "12:00", 1, 1, 1, 2024, {}, {}, 0,
                                           "Bring the card.\r\nSecond floor.")});
    // Every command that acts on one appointment, in each of its three places.
    const char* const needSelection[] = {
        "btnEditAppointment",    "btnDeleteAppointment",  "btnEMailAppointment",
        "btnPrintAppointment",   "btnPreviewAppointment", "itmEditAppointment",
        "itmDeleteAppointment",  "itmEMailAppointment",   "itmPrintAppointment",
        "itmPreviewAppointment", "ctxEditAppointment",    "ctxDeleteAppointment",
        "ctxEMailAppointment",   "ctxPrintAppointment",   "ctxPreviewAppointment"};
    // Commands that need no selection stay enabled while nothing is selected.
    const char* const always[] = {"btnNewAppointment", "btnPrintAppointmentsForDay",
                                  "btnPrintAllAppointments", "itmAddNewAppointment",
                                  "ctxNewAppointment"};
    for (const char* name : needSelection) {
        QVERIFY2(action(&f.page(), name), name);
        QVERIFY2(!action(&f.page(), name)->isEnabled(), name);
    }
    for (const char* name : always)
        QVERIFY2(action(&f.page(), name) && action(&f.page(), name)->isEnabled(), name);

    f.select(QStringLiteral("Dentist"));
    for (const char* name : needSelection)
        QVERIFY2(action(&f.page(), name)->isEnabled(), name);
    // The memo shows the notes with plain LF breaks, while the record keeps CR LF.
    QCOMPARE(f.page().mmoAppointDesc->toPlainText(),
             QStringLiteral("Bring the card.\nSecond floor."));
    // Typed into the memo, the text is not stored.
    f.page().mmoAppointDesc->setPlainText(QStringLiteral("changed"));
    QCOMPARE(f.appointment(QStringLiteral("Dentist"))->Description,
             QStringLiteral("Bring the card.\r\nSecond floor."));

    // A refresh clears the selection, the memo and the commands.
    f.page().RefreshAppointmentList();
    QVERIFY(!f.page().SelectedAppointment());
    QVERIFY(f.page().mmoAppointDesc->toPlainText().isEmpty());
    QVERIFY(!action(&f.page(), "btnEditAppointment")->isEnabled());
}

void TestAppointmentsPage::keysAndDoubleClick() {
    AppointmentsFixture f({MakeAppointment("Dentist", Daily, "12:00")});
    QStringList captions;
    // Queues an answer for the next dialog. The answer records the dialog's title, or "other" for
    // any other dialog, and rejects it so nothing is saved.
    const auto expectEditor = [&captions] {
        DialogSeam::QueueAnswer([&captions](QDialog* dialog) {
            captions << (qobject_cast<TfrmNewAppointment*>(dialog) ? dialog->windowTitle()
                                                                   : QStringLiteral("other"));
            return int(QDialog::Rejected);
        });
    };
    f.select(QStringLiteral("Dentist"));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
        expectEditor();
        QTest::keyClick(f.page().lvAppointments, key);
        // Selects the row again before the next key so that key also acts on the appointment.
        f.select(QStringLiteral("Dentist"));
    }
    expectEditor();
    // Column 2 of row 0 is the name cell, and double-clicking it is expected to open the same
    // editor.
    const QRect rect = f.page().lvAppointments->visualRect(f.page().SortedRows->index(0, 2));
    QTest::mouseDClick(f.page().lvAppointments->viewport(), Qt::LeftButton, {}, rect.center());
    // F2, Return and the double-click each opened the editor in edit mode.
    QCOMPARE(captions, QStringList(3, QStringLiteral("Edit an appointment / event")));

    // Delete asks first; "No" keeps it.
    f.select(QStringLiteral("Dentist"));
    DialogSeam::QueueAnswer(2);
    QTest::keyClick(f.page().lvAppointments, Qt::Key_Delete);
    // No answer left in the queue proves that the Delete key asked the question.
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    QCOMPARE(f.appointments().count(), 1);
}

void TestAppointmentsPage::deleteTakesTheReminderAlong() {
    AppointmentsFixture f({MakeAppointment("Dentist", Weekly, "09:00", 1, 3),
                           MakeAppointment("Gym", Daily, "18:00")});
    // Reminders are created in the host's alarm store and saved, so the alarms file holds both
    // before the delete.
    AlarmStore& alarms = f.host().Data().AlarmItems;
    QVERIFY(CreateReminderAlarm(alarms, *f.appointment(QStringLiteral("Dentist")), 15));
    QVERIFY(CreateReminderAlarm(alarms, *f.appointment(QStringLiteral("Gym")), 5));
    f.host().Data().SaveAlarms();
    QCOMPARE(f.alarms().count(), 2);

    f.page().SetAllView(true);
    f.select(QStringLiteral("Dentist"));
    QString question;
    // Collects the text of every label of the question dialog, joined by '|', then answers 1 to
    // confirm.
    DialogSeam::QueueAnswer([&question](QDialog* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            question += label->text() + u'|';
        return 1;
    });
    f.page().btnDeleteAppointmentClick();
    QVERIFY2(question.contains(QStringLiteral("Are you sure you want to delete this "
                                              "appointment/event :")),
             qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("Dentist")));

    // The delete removes Dentist and its reminder and leaves Gym's reminder in place.
    QCOMPARE(f.rowNames(), QStringList{"Gym"});
    QVERIFY(!f.appointment(QStringLiteral("Dentist")));
    QCOMPARE(f.alarms().count(), 1);
    QCOMPARE(f.alarms().at(0).Name, QStringLiteral("Gym"));
    // Both files written at once.
    QVERIFY(!f.appointmentsFile().contains("Dentist"));
    QVERIFY(f.appointmentsFile().contains("Gym"));
    QVERIFY(!f.alarmsFile().contains("Dentist"));
    QVERIFY(f.alarmsFile().contains("Gym"));
}

void TestAppointmentsPage::deleteRefusedKeepsEverything() {
    AppointmentsFixture f({MakeAppointment("Dentist", Daily, "12:00")});
    QVERIFY(CreateReminderAlarm(f.host().Data().AlarmItems,
                                *f.appointment(QStringLiteral("Dentist")), 15));
    f.select(QStringLiteral("Dentist"));
    // Answer 2 refuses, so neither the appointment nor its reminder is removed.
    DialogSeam::QueueAnswer(2);
    f.page().btnDeleteAppointmentClick();
    QCOMPARE(f.appointments().count(), 1);
    QCOMPARE(f.alarms().count(), 1);
    // Without a selection nothing is asked.
    f.page().RefreshAppointmentList();
    f.page().btnDeleteAppointmentClick();
    QCOMPARE(f.appointments().count(), 1);
}

void TestAppointmentsPage::reminderPictureFollowsTheAlarms() {
    AppointmentsFixture f({MakeAppointment("Dentist", Daily, "12:00")});
    // Reads the decoration of the first row's first cell, the picture that marks a reminder.
    const auto picture = [&f] { return f.page().SortedRows->index(0, 0).data(Qt::DecorationRole); };
    QVERIFY(!picture().isValid());
    AlarmStore& alarms = f.host().Data().AlarmItems;
    QVERIFY(CreateReminderAlarm(alarms, *f.appointment(QStringLiteral("Dentist")), 15));
    QVERIFY(picture().isValid());
    // Deleted on the Alarms page: the appointment stays, without its picture.
    alarms.RemoveAt(0);
    QVERIFY(!picture().isValid());
    QCOMPARE(f.rowNames(), QStringList{"Dentist"});
}

void TestAppointmentsPage::textsArePlain() {
    const QString markup = QStringLiteral("<b>bold</b> &amp;");
    AppointmentsFixture f(
        {MakeAppointment(markup, Daily, "12:00", 1, 1, 1, 2024, markup, markup, 0, markup)});
    // Markup in the name, the With column and the notes appears as typed, not rendered.
    QCOMPARE(f.column(ColName), QStringList{markup});
    QCOMPARE(f.column(ColWith), QStringList{markup});
    f.select(markup);
    QCOMPARE(f.page().mmoAppointDesc->toPlainText(), markup);
}

// A full application is started because the page needs widgets.
QTEST_MAIN(TestAppointmentsPage)
#include "tst_appointments_page.moc"
