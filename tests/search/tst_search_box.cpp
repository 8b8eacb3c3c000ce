// The search box over the organizer's pages: typing shows the results grouped by kind, Enter or
// a click chooses one, Escape closes the list, and the chosen record is shown selected on its
// page.
#include "TestEnvironment.h"
#include "TestOrganizer.h"
#include "search_support.h"

#include "alarms/ui/TAlarmsPage.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "notes/ui/TNotesPage.h"
#include "search/SearchTexts.h"
#include "search/ui/TSearchBox.h"
#include "storage/Clock.h"
#include "tasks/ui/TTasksPage.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The organizer with the fixture's records, its four item pages and a search box whose choice
// is answered as the main window answers it: the page, then the record on it.
struct SearchOrganizer {
    SearchOrganizer() {
        FillSearchFixture(host.Data());
        // The report's sub-task is hidden under its closed main task.
        TTask* report = host.Data().TaskItems.At(0);
        report->Expanded = false;
        host.Data().TaskItems.NotifyChanged(report);
        tasks = &host.AddPage<TTasksPage>();
        appointments = &host.AddPage<TAppointmentsPage>();
        alarms = &host.AddPage<TAlarmsPage>();
        notes = &host.AddPage<TNotesPage>();
        box = new TSearchBox(host.Data(), &host.window());
        QObject::connect(box, &TSearchBox::ItemChosen, box,
                         [this](PageHost::Page page, const OrganizerItem& item) {
                             host.ShowPage(page);
                             selected = page_(page)->SelectItem(item);
                         });
        host.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window()));
        host.ShowPage(PageHost::Home);
        box->setFocus();
    }

    HostedPage* page_(PageHost::Page page) const {
        switch (page) {
        case PageHost::Tasks:
            return tasks;
        case PageHost::Appointments:
            return appointments;
        case PageHost::Alarms:
            return alarms;
        default:
            return notes;
        }
    }

    // The name of the record selected on a page.
    QString selectedName(PageHost::Page page) const {
        switch (page) {
        case PageHost::Tasks:
            return tasks->SelectedTask() ? tasks->SelectedTask()->Name : QString();
        case PageHost::Appointments:
            return appointments->SelectedAppointment() ? appointments->SelectedAppointment()->Name
                                                       : QString();
        case PageHost::Alarms:
            return alarms->SelectedAlarm() ? alarms->SelectedAlarm()->Name : QString();
        default:
            return notes->SelectedNote() ? notes->SelectedNote()->Name : QString();
        }
    }

    QStringList shown() const {
        QStringList names;
        for (const OrganizerItem& item : box->ShownItems())
            names << Describe(item);
        return names;
    }

    TestEnvironment env;
    TestOrganizer host;
    TTasksPage* tasks = nullptr;
    TAppointmentsPage* appointments = nullptr;
    TAlarmsPage* alarms = nullptr;
    TNotesPage* notes = nullptr;
    TSearchBox* box = nullptr;
    bool selected = false;
};

QStringList groupCaptions(const TSearchBox& box) {
    QStringList captions;
    for (int i = 0; i < box.ResultList()->topLevelItemCount(); ++i)
        captions << box.ResultList()->topLevelItem(i)->text(0);
    return captions;
}

} // namespace

class TestSearchBox : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::Set(SearchFixtureNow()); }
    void cleanup() { Clock::Reset(); }

    void typedWordOpensTheRecordOnItsPage_data();
    void typedWordOpensTheRecordOnItsPage();
    void resultsGroupedWithDates();
    void keysMoveChooseAndClose();
    void clickChooses();
    void changedStoreDropsGoneRecords();
    void manyResultsShowTheCount();
};

void TestSearchBox::typedWordOpensTheRecordOnItsPage_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("note by a word of its contents") << "creme" << int(PageHost::Notes) << "Ideas";
    QTest::newRow("sub-task of a closed main task")
        << "bob" << int(PageHost::Tasks) << "Print the report";
    QTest::newRow("appointment on another day")
        << "SEVERINE" << int(PageHost::Appointments) << "Dentist";
    QTest::newRow("alarm by its description") << "take with" << int(PageHost::Alarms) << "Pills";
}

void TestSearchBox::typedWordOpensTheRecordOnItsPage() {
    QFETCH(QString, typed);
    QFETCH(int, page);
    QFETCH(QString, name);
    SearchOrganizer o;
    QSignalSpy chosen(o.box, &TSearchBox::ItemChosen);
    QTest::keyClicks(o.box, typed);
    QVERIFY(o.box->ResultsShown());
    QCOMPARE(ItemName(o.box->ShownItems().value(0)), name);

    QTest::keyClick(o.box->ResultList(), Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QVERIFY(!o.box->ResultsShown());
    QCOMPARE(int(o.host.CurrentPage()), page);
    QVERIFY(o.selected);
    QCOMPARE(o.selectedName(PageHost::Page(page)), name);
    QCOMPARE(o.box->text(), typed); // the search stays, to choose another result
}

void TestSearchBox::resultsGroupedWithDates() {
    SearchOrganizer o;
    QTest::keyClicks(o.box, QStringLiteral("WATER"));
    QCOMPARE(groupCaptions(*o.box), (QStringList{"Tasks", "Alarms", "Notes"}));
    QCOMPARE(o.shown(), (QStringList{"Task:Water the plants", "Alarm:Pills", "Note:Water log"}));
    const QTreeWidgetItem* pills = o.box->ResultList()->topLevelItem(1)->child(0);
    QCOMPARE(pills->text(0), QStringLiteral("Pills"));
    QCOMPARE(pills->text(1), ItemDateText(o.host.Data().AlarmItems.At(0), SearchFixtureNow()));
    QVERIFY(!pills->text(1).isEmpty());

    // Nothing found says so, and nothing can be chosen.
    QSignalSpy chosen(o.box, &TSearchBox::ItemChosen);
    QTest::keyClicks(o.box->ResultList(), QStringLiteral("xyz"));
    QCOMPARE(o.box->text(), QStringLiteral("WATERxyz"));
    QCOMPARE(groupCaptions(*o.box), QStringList{"No matches"});
    QTest::keyClick(o.box->ResultList(), Qt::Key_Return);
    QCOMPARE(chosen.count(), 0);

    // Emptied: the list goes.
    o.box->selectAll();
    QTest::keyClick(o.box, Qt::Key_Delete);
    QVERIFY(!o.box->ResultsShown());
}

void TestSearchBox::keysMoveChooseAndClose() {
    SearchOrganizer o;
    QSignalSpy chosen(o.box, &TSearchBox::ItemChosen);
    QTest::keyClicks(o.box, QStringLiteral("water"));
    // Down past the group captions to the second result, then Escape: nothing chosen.
    QTest::keyClick(o.box->ResultList(), Qt::Key_Down);
    QCOMPARE(
        Describe(o.box->ResultList()->currentItem()->data(0, Qt::UserRole).value<OrganizerItem>()),
        QStringLiteral("Alarm:Pills"));
    QTest::keyClick(o.box->ResultList(), Qt::Key_Escape);
    QVERIFY(!o.box->ResultsShown());
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(o.box->text(), QStringLiteral("water"));

    // Down in the box opens the list again; Up from the top stays on the first result.
    QTest::keyClick(o.box, Qt::Key_Down);
    QVERIFY(o.box->ResultsShown());
    QTest::keyClick(o.box->ResultList(), Qt::Key_Up);
    QTest::keyClick(o.box->ResultList(), Qt::Key_Down);
    QTest::keyClick(o.box->ResultList(), Qt::Key_Down);
    QTest::keyClick(o.box->ResultList(), Qt::Key_Enter);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(o.host.CurrentPage(), PageHost::Notes);
    QCOMPARE(o.selectedName(PageHost::Notes), QStringLiteral("Water log"));
    QVERIFY(o.notes->mmoNotes->toPlainText().contains(QStringLiteral("Litres per day")));

    // Ctrl+F again: the text selected, the results back.
    o.box->Activate();
    QVERIFY(o.box->ResultsShown());
    QCOMPARE(o.box->selectedText(), QStringLiteral("water"));
}

void TestSearchBox::clickChooses() {
    SearchOrganizer o;
    QTest::keyClicks(o.box, QStringLiteral("report"));
    QCOMPARE(o.shown(), (QStringList{"Task:Quarterly report", "Task:Print the report"}));
    QTreeWidget* list = o.box->ResultList();
    const QTreeWidgetItem* second = list->topLevelItem(0)->child(1);
    // The group caption is no result.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QVERIFY(o.box->ResultsShown());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    QVERIFY(!o.box->ResultsShown());
    QCOMPARE(o.host.CurrentPage(), PageHost::Tasks);
    QCOMPARE(o.selectedName(PageHost::Tasks), QStringLiteral("Print the report"));
}

void TestSearchBox::changedStoreDropsGoneRecords() {
    SearchOrganizer o;
    QTest::keyClicks(o.box, QStringLiteral("water"));
    QCOMPARE(o.shown().size(), 3);
    // The note goes while its result is shown: it is dropped at once, before anyone could
    // choose a freed record, and the search runs again.
    o.host.Data().NoteItems.RemoveAt(1);
    QCOMPARE(o.shown(), QStringList());
    QTRY_COMPARE(o.shown(), (QStringList{"Task:Water the plants", "Alarm:Pills"}));
    QVERIFY(o.box->ResultsShown());

    // A record chosen that has left its store is not selected.
    const OrganizerItem pills = o.box->ShownItems().value(1);
    QVERIFY(o.alarms->SelectItem(pills));
    std::unique_ptr<TAlarm> taken = o.host.Data().AlarmItems.Take(o.host.Data().AlarmItems.At(0));
    QVERIFY(!o.alarms->SelectItem(pills));
    QVERIFY(!o.notes->SelectItem(pills)); // and no page selects another kind
}

void TestSearchBox::manyResultsShowTheCount() {
    SearchOrganizer o;
    for (int i = 1; i <= 10; ++i) {
        auto note = std::make_unique<TNotes>();
        note->Name = QStringLiteral("Shopping %1").arg(i);
        note->UniqueID = QStringLiteral("{shopping-%1}").arg(i);
        o.host.Data().NoteItems.Append(std::move(note));
    }
    QTest::keyClicks(o.box, QStringLiteral("shop"));
    QCOMPARE(groupCaptions(*o.box), QStringList{"Notes (8 of 10)"});
    QCOMPARE(o.box->ShownItems().size(), 8);
}

QTEST_MAIN(TestSearchBox)
#include "tst_search_box.moc"
