/*
 * Tests the Alarms page of the organizer. It covers the texts of each list column and of the
 * detail panel, sorting by the columns, the check box that switches alarms on and off, and editing
 * and deleting through dialogs. It also covers the ways to reach the commands (toolbar, menu,
 * context menu, keys, double click) and the saving of column widths, split and sort. Each test
 * builds an Organizer, adds TAlarm records made by makeAlarm and reads the results through the
 * page's sorted proxy rows. Dialogs are answered from DialogSeam's queue, which init empties
 * before each test.
 */
#include "alarms_ui_support.h"

#include "alarms/AlarmFile.h"
#include "alarms/AlarmTexts.h"
#include "alarms/ui/AlarmColumns.h"
#include "alarms/ui/TfrmNewAlarm.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

using namespace alarms_test;

namespace {

const QTime Ten(10, 0, 0);

// A column's texts, top to bottom as the list shows them.
QStringList columnTexts(TAlarmsPage& page, int column) {
    QStringList texts;
    for (int row = 0; row < page.SortedRows()->rowCount(); ++row)
        texts << page.SortedRows()->index(row, column).data().toString();
    return texts;
}

// Row numbers are positions in the sorted list; setting the current index is what selects the
// alarm for the detail panel and for Edit and Delete.
void select(TAlarmsPage& page, int row) {
    page.lvAlarms->setCurrentIndex(page.SortedRows()->index(row, 0));
}

// Counts the editors that open, answering each with Cancel.
int* countEditors() {
    auto* count = new int(0);
    for (int i = 0; i < 4; ++i)
        DialogSeam::QueueAnswer([count](QDialog* d) {
            if (qobject_cast<TfrmNewAlarm*>(d))
                ++*count;
            return int(QDialog::Rejected);
        });
    return count;
}

} // namespace

// The Alarms page: its texts, its sort, the detail panel, switching alarms on and off, deleting,
// and the ways to its commands.
class TestAlarmsPage : public QObject {
    Q_OBJECT
private slots:
    // Without this, answers left over from one test would answer the next test's dialogs.
    void init() { DialogSeam::ClearAnswers(); }

    // The suffix follows the last digit, except that numbers ending in 11, 12 or 13 take th: 21
    // gives 21st, 111 gives 111th, and 101 gives 101st.
    void ordinals_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        const std::pair<int, const char*> cases[] = {
            {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},    {10, "10th"}, {11, "11th"},
            {12, "12th"}, {13, "13th"},   {14, "14th"},   {21, "21st"},  {22, "22nd"}, {23, "23rd"},
            {31, "31st"}, {111, "111th"}, {112, "112th"}, {101, "101st"}};
        for (const auto& [n, text] : cases)
            QTest::newRow(text) << n << QString::fromLatin1(text);
    }
    void ordinals() {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(Ordinal(n), text);
    }

    // WeekDay counts from 1 for Sunday, so 3 is Tuesday; 8 names no day and leaves a double space
    // in the text. Monthly uses Day, Yearly uses Month and Day, Once uses the full date with Year
    // 2025, and Hourly uses only Minute. A type of no known kind shows empty texts.
    void theListTexts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("weekDay");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("typeWord");
        QTest::addColumn<QString>("when");
        QTest::newRow("daily") << int(Daily) << 0 << 0 << 0 << 0 << "Daily"
                               << "Every day at 10:00:00";
        QTest::newRow("work days") << int(WorkDaily) << 0 << 0 << 0 << 0 << "Daily (Mo-Fr)"
                                   << "Mon-Fri at 10:00:00";
        QTest::newRow("Tuesday") << int(Weekly) << 0 << 3 << 0 << 0 << "Weekly"
                                 << "Every Tuesday at 10:00:00";
        QTest::newRow("Sunday") << int(Weekly) << 0 << 1 << 0 << 0 << "Weekly"
                                << "Every Sunday at 10:00:00";
        QTest::newRow("no weekday") << int(Weekly) << 0 << 8 << 0 << 0 << "Weekly"
                                    << "Every  at 10:00:00";
        QTest::newRow("12th") << int(Monthly) << 12 << 0 << 0 << 0 << "Monthly"
                              << "Every 12th at 10:00:00";
        QTest::newRow("22nd") << int(Monthly) << 22 << 0 << 0 << 0 << "Monthly"
                              << "Every 22nd at 10:00:00";
        QTest::newRow("yearly") << int(Yearly) << 13 << 0 << 9 << 0 << "Yearly"
                                << "Every Sep, 13th at 10:00:00";
        QTest::newRow("once") << int(Once) << 7 << 0 << 3 << 0 << "Once"
                              << "7 Mar 2025 at 10:00:00";
        QTest::newRow("hourly") << int(Hourly) << 0 << 0 << 0 << 5 << "Hourly"
                                << "Every hour at 5 min";
        QTest::newRow("unknown kind") << 9 << 0 << 0 << 0 << 0 << ""
                                      << "";
    }
    void theListTexts() {
        QFETCH(int, type);
        QFETCH(int, day);
        QFETCH(int, weekDay);
        QFETCH(int, month);
        QFETCH(int, minute);
        QFETCH(QString, typeWord);
        QFETCH(QString, when);
        Organizer organizer;
        // Every row's time of day is 10:00:00; the fields set below decide only which days.
        TAlarm alarm = makeAlarm(QStringLiteral("Row"), quint8(type), EncodeTime(10, 0, 0));
        alarm.Day = day;
        alarm.WeekDay = weekDay;
        alarm.Month = month;
        alarm.Year = 2025;
        alarm.Minute = minute;
        organizer.add(alarm);
        TAlarmsPage& page = organizer.page();
        QCOMPARE(columnTexts(page, 0), QStringList{"Row"});
        QCOMPARE(columnTexts(page, 1), QStringList{typeWord});
        QCOMPARE(columnTexts(page, 2), QStringList{when});
    }

    // Methods is a bit set: 1 alone is Sound, 3 adds Popup, 12 sets the two bits above those, and
    // 15 sets all four. The names come in the order Popup, Sound, E-Mail, Launch App., whatever
    // the order of the bits.
    void theHowColumn_data() {
        QTest::addColumn<int>("methods");
        QTest::addColumn<QString>("how");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("sound") << 1 << "Sound";
        QTest::newRow("popup and sound") << 3 << "Popup, Sound";
        QTest::newRow("mail and program") << 12 << "E-Mail, Launch App.";
        QTest::newRow("all") << 15 << "Popup, Sound, E-Mail, Launch App.";
    }
    void theHowColumn() {
        QFETCH(int, methods);
        QFETCH(QString, how);
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("How"), Daily);
        alarm.Methods = quint8(methods);
        organizer.add(alarm);
        QCOMPARE(columnTexts(organizer.page(), 3), QStringList{how});
        const QStringList headers = {"Name", "Type", "When", "How"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(organizer.page().Model()->headerData(column, Qt::Horizontal).toString(),
                     headers[column]);
    }

    // With no alarm there is nothing to select: Edit and Delete are off on the toolbar, the menu
    // and the context menu, New stays on, and the detail panel is hidden.
    void anEmptyListShowsNoDetails() {
        Organizer organizer;
        TAlarmsPage& page = organizer.page();
        QCOMPARE(page.SortedRows()->rowCount(), 0);
        for (QAction* action : {page.btnEditAlarm, page.btnDeleteAlarm, page.itmEditAlarm,
                                page.itmDeleteAlarm, page.ctxAlarmEdit, page.ctxAlarmDelete})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(page.btnNewAlarm->isEnabled());
        QVERIFY(page.lblAlarmName->isHidden());
        QVERIFY(page.mmoAlarmDesc->isHidden());
    }

    void theDetailPanelOfTheSelectedAlarm() {
        Organizer organizer;
        // 5 June 2024 is a Wednesday, so WeekDay 6, a Friday, is next due on 7 June at 16:30; the
        // stale NextTrigger set below must not be shown.
        Clock::Set(at(2024, 6, 5, 9, 0));
        TAlarm alarm =
            makeAlarm(QStringLiteral("<b>Budget</b> review"), Weekly, EncodeTime(16, 30, 0));
        alarm.WeekDay = 6;
        alarm.Description = QStringLiteral("Bring the <i>numbers</i>\r\nand coffee");
        alarm.Methods = MethodSound | MethodPopup | MethodEMail | MethodRun;
        alarm.SoundOption = QStringLiteral("/home/me/sounds/gong.wav");
        alarm.EMailOption = QStringLiteral("cfo@example.com");
        alarm.EXEOption = QStringLiteral("/usr/bin/xmessage Budget time");
        // The stored next time is stale; the panel computes its own.
        alarm.NextTrigger = at(2020, 1, 1, 0, 0);
        alarm.LastTrigger = at(2024, 5, 31, 16, 30, 4);
        alarm.LastMessage = QStringLiteral("550 no such user");
        organizer.add(alarm);
        TAlarmsPage& page = organizer.page();
        select(page, 0);

        // Markup in the name is shown as typed, because the label takes plain text.
        QCOMPARE(page.lblAlarmName->text(), QStringLiteral("<b>Budget</b> review"));
        QCOMPARE(page.lblAlarmName->textFormat(), Qt::PlainText);
        QCOMPARE(page.lblAlarmType->text(), QStringLiteral("Weekly"));
        QCOMPARE(page.lblAlarmWhen->text(), QStringLiteral("Every Friday at 16:30:00"));
        QCOMPARE(page.lblAlarmNext->text(), QStringLiteral("Friday, 7 June 2024 at 16:30:00"));
        // Last shows the system's short date, then the time, then LastMessage in parentheses.
        QCOMPARE(page.lblAlarmLast->text(),
                 QLocale::system().toString(QDate(2024, 5, 31), QLocale::ShortFormat) +
                     QStringLiteral(" 16:30:04 (550 no such user)"));
        // The sound line keeps only the file name, and the run line keeps the program's file name
        // with its arguments. The description's CRLF becomes a single line break.
        QCOMPARE(page.lblAlarmAction[0]->text(), QStringLiteral("Play sound : gong.wav"));
        QCOMPARE(page.lblAlarmAction[1]->text(), QStringLiteral("Popup message"));
        QCOMPARE(page.lblAlarmAction[2]->text(),
                 QStringLiteral("Send E-Mail to : cfo@example.com"));
        QCOMPARE(page.lblAlarmAction[3]->text(),
                 QStringLiteral("Run application : xmessage Budget time"));
        QCOMPARE(page.mmoAlarmDesc->toPlainText(),
                 QStringLiteral("Bring the <i>numbers</i>\nand coffee"));
        // Every field label takes plain text, not only the name, so no alarm text is read as
        // markup.
        for (QLabel* label :
             {page.lblAlarmName, page.lblAlarmType, page.lblAlarmWhen, page.lblAlarmNext,
              page.lblAlarmLast, page.lblAlarmAction[0], page.lblAlarmAction[3]})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!page.lblAlarmName->isHidden());
        for (QAction* action : {page.btnEditAlarm, page.btnDeleteAlarm, page.itmEditAlarm,
                                page.itmDeleteAlarm, page.ctxAlarmEdit, page.ctxAlarmDelete})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    // An alarm that will not go off says so where its next time would stand.
    void aFiredOrSwitchedOffAlarmShowsItsState_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("active");
        QTest::addColumn<TDateTime>("lastTrigger");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("when");
        const QString once = QStringLiteral("Once");
        // Daily rows at 9:00 on 5 June are next due at 10:00 the same day; switched off, Off
        // replaces the next time and is added to the When column.
        QTest::newRow("daily, switched on")
            << int(Daily) << true << -1.0 << QStringLiteral("Wednesday, 5 June 2024 at 10:00:00")
            << QStringLiteral("Every day at 10:00:00");
        QTest::newRow("daily, switched off") << int(Daily) << false << -1.0 << QStringLiteral("Off")
                                             << QStringLiteral("Every day at 10:00:00 (Off)");
        // Once rows are due on 4 June 2024 at 10:00, and the clock reads 5 June 9:00. A
        // LastTrigger at or after the due time, on time or late, counts as fired. One from 1 June
        // lies before the due time, so the alarm was moved after it fired and its next time is
        // shown though past. Off wins over Fired.
        QTest::newRow("once, fired at its time")
            << int(Once) << true << at(2024, 6, 4, 10, 0, 3) << QStringLiteral("Fired")
            << QStringLiteral("(Fired)");
        QTest::newRow("once, fired late") << int(Once) << true << at(2024, 6, 5, 8, 0)
                                          << QStringLiteral("Fired") << QStringLiteral("(Fired)");
        QTest::newRow("once, moved to a later time after it fired")
            << int(Once) << true << at(2024, 6, 1, 9, 0)
            << QStringLiteral("Tuesday, 4 June 2024 at 10:00:00") << QString();
        QTest::newRow("once, fired and switched off")
            << int(Once) << false << at(2024, 6, 4, 10, 0, 3) << QStringLiteral("Off")
            << QStringLiteral("(Off)");
    }
    void aFiredOrSwitchedOffAlarmShowsItsState() {
        QFETCH(int, type);
        QFETCH(bool, active);
        QFETCH(TDateTime, lastTrigger);
        QFETCH(QString, next);
        QFETCH(QString, when);
        Organizer organizer;
        Clock::Set(at(2024, 6, 5, 9, 0));
        TAlarm alarm = makeAlarm(QStringLiteral("Call"), quint8(type));
        alarm.Day = 4;
        alarm.Month = 6;
        alarm.Year = 2024;
        alarm.Active = active;
        alarm.LastTrigger = lastTrigger;
        organizer.add(alarm);
        TAlarmsPage& page = organizer.page();
        select(page, 0);
        QCOMPARE(page.lblAlarmNext->text(), next);
        const QString whenColumn = columnTexts(page, AlarmColumns::ColWhen).first();
        // A when that starts with a parenthesis is a state added after the column's own text; an
        // empty when only checks that no state is added; any other when is the whole text.
        if (when.startsWith(u'('))
            QVERIFY2(whenColumn.endsWith(u' ' + when), qPrintable(whenColumn));
        else if (when.isEmpty())
            QVERIFY2(!whenColumn.endsWith(u')'), qPrintable(whenColumn));
        else
            QCOMPARE(whenColumn, when);
    }

    void columnsFitTheirTextsAndKeepTheUsersWidths() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("A rather long name for the first column"), Weekly);
        alarm.WeekDay = 4;
        alarm.Methods = MethodSound | MethodPopup | MethodEMail | MethodRun;
        organizer.add(alarm);
        TAlarmsPage& page = organizer.page();
        const QFontMetrics metrics(page.lvAlarms->font());
        const auto fits = [&](int column) {
            const QString text = columnTexts(page, column).first();
            // A column fits only when it is strictly wider than its first row's text measured in
            // the list's font.
            return page.lvAlarms->columnWidth(column) > metrics.horizontalAdvance(text);
        };
        // No widths stored yet: the columns fit the first alarm's texts.
        for (int column : {0, 1, 2, 3})
            QVERIFY2(fits(column), qPrintable(columnTexts(page, column).first()));

        // Dragged narrow, a double click on the divider fits the column again.
        page.lvAlarms->setColumnWidth(AlarmColumns::ColWhen, 20);
        QVERIFY(!fits(AlarmColumns::ColWhen));
        // The header's signal is emitted as a double click on the divider would emit it.
        emit page.lvAlarms->header()->sectionHandleDoubleClicked(AlarmColumns::ColWhen);
        QVERIFY(fits(AlarmColumns::ColWhen));

        // The user's widths come back with the next run, and are not fitted over.
        page.lvAlarms->setColumnWidth(AlarmColumns::ColType, 123);
        page.SaveView();
        // The page is rebuilt by the restart, and LoadView must run before the saved width is read
        // back.
        organizer.restart();
        organizer.page().LoadView();
        QCOMPARE(organizer.page().lvAlarms->columnWidth(AlarmColumns::ColType), 123);
    }

    void theActionLinesFillFromTheTop() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Two"), Once);
        alarm.Year = 2019; // long past: the panel still names its time
        alarm.Methods = MethodEMail | MethodRun;
        alarm.EMailOption = QStringLiteral("a@example.com");
        alarm.EXEOption = QStringLiteral("\"/opt/My Tools/tidy\" --quiet");
        organizer.add(alarm);
        TAlarmsPage& page = organizer.page();
        select(page, 0);
        QCOMPARE(page.lblAlarmAction[0]->text(), QStringLiteral("Send E-Mail to : a@example.com"));
        // The quoted path holds a space, yet the run line shows only tidy and its arguments; the
        // two set methods take the first two lines and the other lines stay empty.
        QCOMPARE(page.lblAlarmAction[1]->text(), QStringLiteral("Run application : tidy --quiet"));
        QVERIFY(page.lblAlarmAction[2]->text().isEmpty());
        QVERIFY(page.lblAlarmAction[3]->text().isEmpty());
        // With no LastTrigger the panel says Never; the 1 January date comes from the Day and
        // Month that makeAlarm leaves, as only Year is set.
        QCOMPARE(page.lblAlarmLast->text(), QStringLiteral("Never"));
        QCOMPARE(page.lblAlarmNext->text(), QStringLiteral("Tuesday, 1 January 2019 at 10:00:00"));
    }

    // Names stand in the order of their upper-case forms as Unicode makes them: "_" after the
    // letters, "ß" as "SS", letters beyond ASCII after "Z".
    void nameOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::newRow("case ignored") << "alpha"
                                      << "Bravo" << true;
        QTest::newRow("equal but for case") << "alpha"
                                            << "ALPHA" << false;
        QTest::newRow("prefix first") << "Alp"
                                      << "alpha" << true;
        QTest::newRow("longer after") << "alpha"
                                      << "ALP" << false;
        QTest::newRow("empty first") << ""
                                     << "a" << true;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("underscore after letters") << "a_b"
                                                  << "aZb" << false;
        QTest::newRow("underscore after lower z") << "z"
                                                  << "_" << true;
        QTest::newRow("bracket after letters") << "[x"
                                               << "y" << false;
        // straße upper-cases to STRASSE, equal to the other name, so neither is less; against
        // strast, the second S comes before T.
        QTest::newRow("sharp s as SS") << QString::fromUtf8("straße") << "STRASSE" << false;
        QTest::newRow("sharp s before T") << QString::fromUtf8("straße") << "strast" << true;
        QTest::newRow("umlaut after Z") << QString::fromUtf8("ärger") << "zebra" << false;
        QTest::newRow("umlaut case ignored")
            << QString::fromUtf8("Äpfel") << QString::fromUtf8("äpfel") << false;
        // The first three letters are equal, and É's code is above D's, so abcé sorts after ABCD.
        QTest::newRow("after an equal start") << QString::fromUtf8("abcé") << "ABCD" << false;
        QTest::newRow("same letters beyond ASCII first")
            << QString::fromUtf8("Zoë b") << QString::fromUtf8("Zoë A") << false;
        QTest::newRow("letters beyond ASCII differing in case")
            << QString::fromUtf8("Zoë a") << QString::fromUtf8("ZOË b") << true;
        // Deseret capital and small long I: one letter in two units each.
        QTest::newRow("letter outside the first plane")
            << QStringLiteral("\U00010400b") << QStringLiteral("\U00010428a") << false;
    }
    // Each row is also checked against comparing the toUpper forms directly, so the page's order
    // must agree with that comparison unit by unit. The same empty TAlarm fills both record
    // arguments, so only the two texts differ.
    void nameOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        const TNoteList notes;
        const AlarmColumns columns(notes);
        const TAlarm alarm;
        QCOMPARE(columns.LessThan(alarm, a, alarm, b, AlarmColumns::ColName), less);
        QCOMPARE(a.toUpper() < b.toUpper(), less);
    }

    void sortingByTheColumns() {
        Organizer organizer;
        // Sort column 0 leaves the list in the order the alarms were added.
        organizer.page().SetSortColumn(0);
        const auto monthly = [](const QString& name, int day, quint8 methods) {
            TAlarm alarm = makeAlarm(name, Monthly);
            alarm.Day = day;
            alarm.Methods = methods;
            return alarm;
        };
        organizer.add(monthly(QStringLiteral("bravo"), 2, MethodSound));
        organizer.add(monthly(QStringLiteral("Alpha"), 10, MethodPopup));
        organizer.add(monthly(QStringLiteral("charlie"), 21, MethodEMail));
        TAlarmsPage& page = organizer.page();
        // Unsorted: the list's own order.
        QCOMPARE(columnTexts(page, 0), (QStringList{"bravo", "Alpha", "charlie"}));

        // A first click sorts ascending by that column; names compare without letter case.
        page.lvAlarms->header()->sectionClicked(0);
        QCOMPARE(organizer.page().SortColumn(), 1);
        QCOMPARE(columnTexts(page, 0), (QStringList{"Alpha", "bravo", "charlie"}));
        QCOMPARE(page.lvAlarms->header()->sortIndicatorSection(), 0);
        QCOMPARE(page.lvAlarms->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        // The same column again turns it round.
        page.lvAlarms->header()->sectionClicked(0);
        QCOMPARE(organizer.page().SortColumn(), -1);
        QCOMPARE(columnTexts(page, 0), (QStringList{"charlie", "bravo", "Alpha"}));
        // Another column keeps the direction. When sorts as text: the 10th before the 2nd.
        page.lvAlarms->header()->sectionClicked(2);
        QCOMPARE(organizer.page().SortColumn(), -3);
        // Compared as text, 10th comes before 21st, which comes before 2nd, because 1 is below 2
        // and 1 is below n; descending turns that round.
        QCOMPARE(columnTexts(page, 2),
                 (QStringList{"Every 2nd at 10:00:00", "Every 21st at 10:00:00",
                              "Every 10th at 10:00:00"}));
        page.lvAlarms->header()->sectionClicked(2);
        // Clicking When again sorts ascending: 10th (Alpha), 21st (charlie), 2nd (bravo).
        QCOMPARE(columnTexts(page, 0), (QStringList{"Alpha", "charlie", "bravo"}));
        page.lvAlarms->header()->sectionClicked(3);
        QCOMPARE(organizer.page().SortColumn(), 4);
        // How keeps the ascending direction, so the method names come alphabetically.
        QCOMPARE(columnTexts(page, 3), (QStringList{"E-Mail", "Popup", "Sound"}));
        // A refill leaves no row selected.
        select(page, 1);
        page.RefreshAlarmList();
        QCOMPARE(page.SelectedRow(), -1);
        QVERIFY(page.lblAlarmName->isHidden());
    }

    // Same and same compare equal without case; the tie keeps the order in which they were added,
    // which their different methods make visible.
    void equalNamesKeepTheListOrder() {
        Organizer organizer;
        TAlarm first = makeAlarm(QStringLiteral("Same"), Daily);
        first.Methods = MethodSound;
        TAlarm second = makeAlarm(QStringLiteral("same"), Daily);
        second.Methods = MethodRun;
        organizer.add(first);
        organizer.add(second);
        QCOMPARE(columnTexts(organizer.page(), 3), (QStringList{"Sound", "Launch App."}));
    }

    void theRowPictures() {
        Organizer organizer;
        NoteStore& notes = organizer.host->Data().NoteItems;
        const auto note = [&](const QString& id, int importance) {
            auto record = std::make_unique<TNotes>();
            record->Name = id;
            record->Importance = importance;
            record->UniqueID = id;
            notes.Append(std::move(record));
        };
        // Only two notes exist: AAAA0001 with importance 1 and AAAA0003 with importance 3.
        note(QStringLiteral("AAAA0001"), 1);
        note(QStringLiteral("AAAA0003"), 3);
        const auto linked = [](const QString& name, int source, const QString& id) {
            TAlarm alarm = makeAlarm(name, Daily);
            alarm.SourceType = source;
            alarm.SourceID = id;
            return alarm;
        };
        organizer.page().SetSortColumn(0);
        organizer.add(linked(QStringLiteral("task"), SourceTask, QStringLiteral("T1")));
        organizer.add(
            linked(QStringLiteral("appointment"), SourceAppointment, QStringLiteral("A1")));
        organizer.add(linked(QStringLiteral("own"), SourceNone, QString()));
        organizer.add(
            linked(QStringLiteral("important note"), SourceNote, QStringLiteral("AAAA0001")));
        organizer.add(linked(QStringLiteral("low note"), SourceNote, QStringLiteral("aaaa0003")));
        organizer.add(linked(QStringLiteral("lost note"), SourceNote, QStringLiteral("FFFF0000")));
        TAlarmsPage& page = organizer.page();
        QList<int> images;
        for (int row = 0; row < page.SortedRows()->rowCount(); ++row)
            images << page.Columns().ImageOf(*page.RecordAt(row));
        // Sort 0 keeps the added order: task 5, appointment 1, the alarm of its own -1 for no
        // picture, and the note of importance 1 gives 2. The lower-case identifier still finds the
        // importance-3 note and gives 4, unlike the note that is not in the store, which gives 3.
        QCOMPARE(images, (QList<int>{5, 1, -1, 2, 4, 3}));

        // The picture in front of each name: the check box and the row's picture.
        const QPixmap shown =
            page.SortedRows()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(shown.size(), AlarmColumns::DecorationSize());
        const QPixmap own =
            page.SortedRows()->index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
        // The alarm of its own has no picture, so its decoration differs from the task row's;
        // columns other than the name carry no decoration.
        QVERIFY(shown.toImage() != own.toImage());
        QVERIFY(page.SortedRows()->index(0, 1).data(Qt::DecorationRole).isNull());
    }

    void theCheckBoxSwitchesAnAlarmOnAndOff() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Switch me"), Daily);
        alarm.NextTrigger = at(2024, 6, 3, 10, 0);
        TAlarm& record = organizer.add(alarm);
        // Saving first gives a file to compare against, so the later check can tell that a new
        // write took place.
        organizer.host->Data().SaveAlarms();
        const QByteArray file = TestEnvironment::readFile(organizer.host->Data().AlarmFilePath);

        organizer.host->ShowPage(PageHost::Alarms);
        organizer.window().resize(700, 500);
        organizer.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&organizer.window()));
        TAlarmsPage& page = organizer.page();
        const QRect cell = page.lvAlarms->visualRect(page.SortedRows()->index(0, 0));
        const QPixmap checked =
            page.SortedRows()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();

        // Beside the box: only the selection moves.
        QTest::mouseClick(page.lvAlarms->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 60, cell.center().y()));
        QVERIFY(record.Active);
        QCOMPARE(page.SelectedRow(), 0);

        // A click 8 pixels into the cell lands on the check box and flips Active, where the click
        // 60 pixels in only selected the row.
        QTest::mouseClick(page.lvAlarms->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 8, cell.center().y()));
        QVERIFY(!record.Active);
        QVERIFY(
            page.SortedRows()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage() !=
            checked.toImage());
        QTest::mouseClick(page.lvAlarms->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 8, cell.center().y()));
        QVERIFY(record.Active);
        // The keyboard's way.
        QTest::keyClick(page.lvAlarms, Qt::Key_Space);
        QVERIFY(!record.Active);

        // Nothing else changes, and the file holds the new state at once: a crash now loses
        // nothing.
        QCOMPARE(record.NextTrigger, at(2024, 6, 3, 10, 0));
        // Polled, so that the save may land after pending events are processed; the reloaded
        // record must be off with its next time unchanged.
        QTRY_VERIFY(TestEnvironment::readFile(organizer.host->Data().AlarmFilePath) != file);
        TAlarmList saved;
        LoadAlarms(saved, organizer.host->Data().AlarmFilePath);
        QCOMPARE(saved.at(0).Active, false);
        QCOMPARE(saved.at(0).NextTrigger, at(2024, 6, 3, 10, 0));
        organizer.window().hide();
    }

    void deletingGoesThroughTheConfirmation() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Keep"), Daily));
        organizer.add(makeAlarm(QStringLiteral("Drop"), Daily));
        TAlarmsPage& page = organizer.page();
        select(page, 0); // "Drop", sorted by name

        QString asked;
        // Answer 2 keeps the alarm and answer 1 deletes it; this answer also records the name
        // shown in the dialog's lblDesc.
        DialogSeam::QueueAnswer([&](QDialog* d) {
            asked = d->findChild<QLabel*>(QStringLiteral("lblDesc"))->text();
            return 2; // keep
        });
        page.btnDeleteAlarmClick();
        QCOMPARE(asked, QStringLiteral("Drop"));
        QCOMPARE(organizer.alarms().count(), 2);

        select(page, 0);
        DialogSeam::QueueAnswer(1);
        page.btnDeleteAlarmClick();
        // Deleting also saves at once: the file reloaded below holds only Keep.
        QCOMPARE(organizer.alarms().count(), 1);
        QCOMPARE(organizer.alarms().at(0).Name, QStringLiteral("Keep"));
        QCOMPARE(columnTexts(page, 0), QStringList{"Keep"});
        TAlarmList saved;
        LoadAlarms(saved, organizer.host->Data().AlarmFilePath);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).Name, QStringLiteral("Keep"));

        // Nothing selected: nothing asked.
        page.btnDeleteAlarmClick();
        QVERIFY(!DialogSeam::HasQueuedAnswers());
    }

    // Alarms.dat may hold an identifier twice: Edit and Delete act on the alarm selected, never
    // on the first one with its identifier.
    void commandsActOnTheSelectedAlarmItself_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }
    void commandsActOnTheSelectedAlarmItself() {
        QFETCH(bool, deleting);
        Organizer organizer;
        TAlarm first = makeAlarm(QStringLiteral("First"), Daily);
        // Both records share one UniqueID, so any command that looked the alarm up by identifier
        // would reach First.
        first.UniqueID = QStringLiteral("0000D0D0");
        TAlarm second = makeAlarm(QStringLiteral("Second"), Daily);
        second.UniqueID = QStringLiteral("0000D0D0");
        organizer.add(first);
        const TAlarm& secondRecord = organizer.add(second);
        TAlarmsPage& page = organizer.page();
        select(page, 1); // "Second", sorted by name
        QCOMPARE(page.SelectedAlarm(), &secondRecord);

        if (deleting) {
            DialogSeam::QueueAnswer(1);
            page.btnDeleteAlarmClick();
            QCOMPARE(organizer.alarms().count(), 1);
            QCOMPARE(organizer.alarms().at(0).Name, QStringLiteral("First"));
        } else {
            DialogSeam::QueueAnswer([](QDialog* d) {
                // The answer renames the alarm in the editor and accepts; only Second's record may
                // change.
                qobject_cast<TfrmNewAlarm*>(d)->ebxName->setText(QStringLiteral("Second, edited"));
                return int(QDialog::Accepted);
            });
            page.btnEditAlarmClick();
            QCOMPARE(organizer.alarms().count(), 2);
            // First stays at index 0 in the store whichever command ran, and the saved file
            // agrees.
            QCOMPARE(organizer.alarms().at(0).Name, QStringLiteral("First"));
            QCOMPARE(organizer.alarms().at(1).Name, QStringLiteral("Second, edited"));
        }
        TAlarmList saved;
        LoadAlarms(saved, organizer.host->Data().AlarmFilePath);
        QCOMPARE(saved.at(0).Name, QStringLiteral("First"));
        QCOMPARE(saved.count(), deleting ? 1 : 2);
    }

    // The list follows the alarm store, whoever changes it (the pass, an editor elsewhere), in
    // the page's order and with the selection and the detail panel kept.
    void theListFollowsTheStore() {
        Organizer organizer;
        TAlarmsPage& page = organizer.page();
        // A reference into the store, changed in place below and announced with NotifyChanged.
        TAlarm& bravo = organizer.add(makeAlarm(QStringLiteral("bravo"), Daily));
        organizer.add(makeAlarm(QStringLiteral("delta"), Daily));
        select(page, 1);
        QCOMPARE(page.lblAlarmName->text(), QStringLiteral("delta"));

        // Adding re-sorts the list, and delta, selected before, stays selected at its new row.
        organizer.add(makeAlarm(QStringLiteral("alpha"), Daily));
        QCOMPARE(columnTexts(page, 0), (QStringList{"alpha", "bravo", "delta"}));
        QCOMPARE(page.SelectedAlarm()->Name, QStringLiteral("delta"));

        // Renamed to echo, the record moves to the end; the other rows keep the Popup that
        // makeAlarm gives them.
        bravo.Name = QStringLiteral("echo");
        bravo.Methods = MethodSound;
        organizer.store().NotifyChanged(&bravo);
        QCOMPARE(columnTexts(page, 0), (QStringList{"alpha", "delta", "echo"}));
        QCOMPARE(columnTexts(page, 3), (QStringList{"Popup", "Popup", "Sound"}));
        QCOMPARE(page.SelectedAlarm()->Name, QStringLiteral("delta"));

        // The selected one changes: its details show it at once.
        TAlarm* delta = page.SelectedAlarm();
        delta->LastMessage = QStringLiteral("421 try later");
        organizer.store().NotifyChanged(delta);
        QVERIFY(page.lblAlarmLast->text().endsWith(QStringLiteral("(421 try later)")));

        // It goes: nothing is selected, and the panel is hidden.
        organizer.store().Remove(delta);
        QCOMPARE(columnTexts(page, 0), (QStringList{"alpha", "echo"}));
        QCOMPARE(page.SelectedAlarm(), nullptr);
        QVERIFY(page.lblAlarmName->isHidden());
        QVERIFY(!page.btnDeleteAlarm->isEnabled());

        // The file is read anew: the list shows what it holds.
        organizer.host->Data().SaveAlarms();
        // After saving and reading the file anew, the list shows the same two names.
        organizer.host->Data().LoadAll();
        QCOMPARE(columnTexts(page, 0), (QStringList{"alpha", "echo"}));
    }

    void keysAndDoubleClick() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Keyed"), Daily));
        TAlarmsPage& page = organizer.page();
        organizer.host->ShowPage(PageHost::Alarms);
        organizer.window().resize(700, 500);
        organizer.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&organizer.window()));
        // Leaving the Alarms page here lets the test check that an edit command brings the host
        // back to it.
        organizer.host->ShowPage(PageHost::Home);

        std::unique_ptr<int> editors(countEditors());
        // Without a selection the keys open nothing.
        QTest::keyClick(page.lvAlarms, Qt::Key_F2);
        QCOMPARE(*editors, 0);
        select(page, 0);
        // F2, Return and Enter each open the editor with a selection, using one cancelling answer
        // each.
        QTest::keyClick(page.lvAlarms, Qt::Key_F2);
        QTest::keyClick(page.lvAlarms, Qt::Key_Return);
        QTest::keyClick(page.lvAlarms, Qt::Key_Enter);
        QCOMPARE(*editors, 3);
        QCOMPARE(organizer.host->CurrentPage(), PageHost::Alarms);
        const QRect cell = page.lvAlarms->visualRect(page.SortedRows()->index(0, 1));
        // A double click as the system delivers it: press, release, double click, release.
        QWidget* viewport = page.lvAlarms->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(cell.center()),
                          viewport->mapToGlobal(QPointF(cell.center())), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
        QCOMPARE(*editors, 4);
        DialogSeam::ClearAnswers();

        DialogSeam::QueueAnswer(1);
        // With the single answer 1 queued, the Delete key confirms and removes the only alarm.
        QTest::keyClick(page.lvAlarms, Qt::Key_Delete);
        QCOMPARE(organizer.alarms().count(), 0);
        organizer.window().hide();
    }

    void theCommandsOnToolbarMenuAndContextMenu() {
        Organizer organizer;
        TAlarmsPage& page = organizer.page();
        // The page's first tool bar holds New, Edit and Delete, in that order.
        QToolBar* toolBar = organizer.host->Frame(PageHost::Alarms)->ToolBar(0);
        QCOMPARE(toolBar->objectName(), QStringLiteral("tb97Alarms"));
        QCOMPARE(toolBar->actions(),
                 (QList<QAction*>{page.btnNewAlarm, page.btnEditAlarm, page.btnDeleteAlarm}));
        QCOMPARE(page.btnNewAlarm->text(), QStringLiteral("New"));
        QCOMPARE(page.btnNewAlarm->toolTip(), QStringLiteral("Add a new alarm"));
        QCOMPARE(page.btnEditAlarm->toolTip(), QStringLiteral("Edit this alarm"));
        QCOMPARE(page.btnDeleteAlarm->toolTip(), QStringLiteral("Delete this alarm"));

        // The page hands its Alarms menu to the host, with its help topic.
        QVERIFY(organizer.window().menuBar()->actions().contains(page.mnuAlarms->menuAction()));
        QCOMPARE(page.mnuAlarms->property("helpContext").toInt(), 220);
        QCOMPARE(page.mnuAlarms->title(), QStringLiteral("&Alarms"));
        QCOMPARE(page.mnuAlarms->actions(),
                 (QList<QAction*>{page.itmAddAlarm, page.itmEditAlarm, page.itmDeleteAlarm}));
        QCOMPARE(page.itmAddAlarm->text(), QStringLiteral("Add alarm"));
        QCOMPARE(page.ctxAlarms->actions(),
                 (QList<QAction*>{page.ctxAlarmNew, page.ctxAlarmEdit, page.ctxAlarmDelete}));
        QCOMPARE(page.ctxAlarmNew->text(), QStringLiteral("&New alarm"));

        // Each New opens the editor, from wherever it is chosen.
        std::unique_ptr<int> editors(countEditors());
        page.btnNewAlarm->trigger();
        page.itmAddAlarm->trigger();
        page.ctxAlarmNew->trigger();
        organizer.host->RunNewItemCommand(PageHost::NewAlarm); // the tray's and launchers' way
        QCOMPARE(*editors, 4);

        // Edit and Delete act on the selected alarm.
        organizer.add(makeAlarm(QStringLiteral("Menu"), Daily));
        select(page, 0);
        // All four answers of the first counter were used, so replacing it leaves no queued answer
        // pointing at the freed int.
        editors.reset(countEditors());
        page.itmEditAlarm->trigger();
        page.ctxAlarmEdit->trigger();
        page.btnEditAlarm->trigger();
        QCOMPARE(*editors, 3);
        // One of the four answers is still queued; clearing it lets the Delete below take the
        // answer 1.
        DialogSeam::ClearAnswers();
        DialogSeam::QueueAnswer(1);
        page.ctxAlarmDelete->trigger();
        QCOMPARE(organizer.alarms().count(), 0);
    }

    void theViewSettingsKeepColumnsAndSplit() {
        Organizer organizer;
        TAlarmsPage& page = organizer.page();
        organizer.window().resize(700, 560);
        organizer.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&organizer.window()));
        organizer.host->ShowPage(PageHost::Alarms);
        QTRY_VERIFY(page.splAlarms->height() > 200);
        // Sections 0 and 3 are resized and the lower pane is set to 120 pixels before SaveView
        // stores them.
        page.lvAlarms->header()->resizeSection(0, 210);
        page.lvAlarms->header()->resizeSection(3, 140);
        const int total = page.splAlarms->sizes().value(0) + page.splAlarms->sizes().value(1);
        page.splAlarms->setSizes({total - 120, 120});
        page.SetSortColumn(-2);
        page.SaveView();
        organizer.window().hide();

        // The settings live under the program key Alarms\\: ColWidthN for each column, Split for
        // the lower pane's height, and AlarmsSortCol for the signed sort number.
        PreferenceStore store;
        store.SetProgramKey(QStringLiteral("Alarms\\"));
        QCOMPARE(store.ReadValue(QStringLiteral("ColWidth0"), 0), 210);
        QCOMPARE(store.ReadValue(QStringLiteral("ColWidth3"), 0), 140);
        QCOMPARE(store.ReadValue(QStringLiteral("Split"), 0), 120);
        QCOMPARE(store.ReadValue(QStringLiteral("AlarmsSortCol"), 0), -2);

        organizer.restart();
        TAlarmsPage& again = organizer.page();
        again.LoadView();
        QCOMPARE(again.lvAlarms->header()->sectionSize(0), 210);
        // Column 1 was never resized and comes back at 75.
        QCOMPARE(again.lvAlarms->header()->sectionSize(1), 75);
        QCOMPARE(again.lvAlarms->header()->sectionSize(3), 140);
        QCOMPARE(organizer.page().SortColumn(), -2);
        organizer.window().resize(700, 560);
        organizer.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&organizer.window()));
        organizer.host->ShowPage(PageHost::Alarms);
        // The split is restored only once the page is laid out in a shown window, so the size is
        // polled.
        QTRY_COMPARE(again.splAlarms->sizes().value(1), 120);
        organizer.window().hide();
    }
};

QTEST_MAIN(TestAlarmsPage)
#include "tst_alarms_page.moc"
