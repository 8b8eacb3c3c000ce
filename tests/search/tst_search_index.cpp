// The search over the four item lists: which records a typed text finds, in which order, and
// that the results follow every change the item stores announce.
#include "TestDates.h"
#include "search_support.h"

#include "alarms/AlarmTexts.h"
#include "appointments/AppointmentTexts.h"
#include "notes/NoteTexts.h"
#include "search/FoldedText.h"
#include "search/SearchIndex.h"
#include "search/SearchTexts.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Flattens the results into "Kind:Name" strings, group by group and hit by hit in the order Search
// returns them; limit is passed through to Search unchanged.
QStringList found(SearchIndex& index, const QString& typed, int limit = -1) {
    QStringList names;
    const SearchResults results = index.Search(typed, limit);
    for (const auto& hits : results.hits)
        for (const OrganizerItem& item : hits)
            names << Describe(item);
    return names;
}

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void finds_data();
    void finds();
    void lettersTypedOneByOne();
    void followsTheStores();
    void listLoadedAnew();
    void limitKeepsTheCount();
    void dates();
};

void TestSearchIndex::folding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << "Hello World"
                           << "hello world";
    QTest::newRow("composed accents") << "Café CRÈME Zoë"
                                      << "cafe creme zoe";
    // A base letter followed by a combining accent folds like the composed letter.
    QTest::newRow("decomposed accents") << QStringLiteral("Cafe\u0301") << "cafe";
    QTest::newRow("capital with accent") << "ÉGLISE"
                                         << "eglise";
    QTest::newRow("german") << "Müller"
                            << "muller";
    // Final Σ folds to σ, not to the final form ς, so a word matches whether or not it ends the
    // text.
    QTest::newRow("greek final sigma") << "ΣΟΦΟΣ"
                                       << "σοφοσ";
    // Ø has no decomposition, so only its case changes and the letter is kept.
    QTest::newRow("letter without a decomposition stays") << "Ørsted"
                                                          << "ørsted";
}

void TestSearchIndex::folding() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldForSearch(text), folded);
}

void TestSearchIndex::finds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("results");
    // Every field, in another case or without its accents.
    QTest::newRow("task name") << "QUARTERLY" << QStringList{"Task:Quarterly report"};
    QTest::newRow("task description") << "zoe" << QStringList{"Task:Quarterly report"};
    QTest::newRow("task department") << "finance" << QStringList{"Task:Quarterly report"};
    QTest::newRow("task in charge") << "muller" << QStringList{"Task:Quarterly report"};
    QTest::newRow("sub-task") << "bob" << QStringList{"Task:Print the report"};
    QTest::newRow("appointment with-who") << "séverine" << QStringList{"Appointment:Dentist"};
    QTest::newRow("appointment where") << "EGLISE" << QStringList{"Appointment:Dentist"};
    QTest::newRow("appointment description") << "team" << QStringList{"Appointment:Stand-up"};
    QTest::newRow("alarm name") << "pills" << QStringList{"Alarm:Pills"};
    QTest::newRow("note contents") << "cafe" << QStringList{"Note:Ideas"};
    // The typed accent is folded away too, so "Strüdel" matches the stored "strudel".
    QTest::newRow("accent typed, none stored") << "Strüdel" << QStringList{"Note:Ideas"};
    // Both names hold "port", so both tasks come back, in the order they were appended.
    QTest::newRow("inside a word")
        << "port" << QStringList{"Task:Quarterly report", "Task:Print the report"};
    // Every word somewhere in the record's texts, in any order.
    QTest::newRow("words in two fields") << "finance ann" << QStringList{"Task:Quarterly report"};
    // All words must be found in one record; "dentist" and "water" sit in different records, so
    // nothing matches.
    QTest::newRow("words of two records") << "dentist water" << QStringList{};
    QTest::newRow("no match") << "xylophone" << QStringList{};
    // Blanks alone find nothing rather than everything.
    QTest::newRow("blanks only") << "   " << QStringList{};
    // Grouped by kind; names that hold the words before the other matches.
    QTest::newRow("every kind, names first")
        << "water" << QStringList{"Task:Water the plants", "Alarm:Pills", "Note:Water log"};
    // Water log holds "log" in its name, Ideas only in its contents, so Water log comes first
    // though it was appended after Ideas.
    QTest::newRow("name first within a kind")
        << "log" << QStringList{"Note:Water log", "Note:Ideas"};
}

void TestSearchIndex::finds() {
    QFETCH(QString, typed);
    QFETCH(QStringList, results);
    OrganizerData data;
    FillSearchFixture(data);
    SearchIndex index(data);
    QCOMPARE(found(index, typed), results);
}

void TestSearchIndex::lettersTypedOneByOne() {
    // Each keystroke only looks at the last matches again: the results must still be those of a
    // search from scratch, also when a letter is taken back or a word added.
    OrganizerData data;
    FillSearchFixture(data);
    SearchIndex typing(data);
    // The steps narrow, widen again by taking letters back, add a second word and jump to an
    // unrelated start; after each, a fresh index over the same data must give the same list.
    const QStringList steps{"r", "re", "rep", "repo", "rep", "re", "re b", "re bo", "w", "wa"};
    for (const QString& typed : steps) {
        SearchIndex fresh(data);
        QCOMPARE(found(typing, typed), found(fresh, typed));
    }
    QCOMPARE(found(typing, "re bo"), QStringList{"Task:Print the report"});
}

void TestSearchIndex::followsTheStores() {
    OrganizerData data;
    FillSearchFixture(data);
    SearchIndex index(data);
    QSignalSpy changed(&index, &SearchIndex::Changed);
    QCOMPARE(found(index, "stru"), QStringList{"Note:Ideas"});

    // Changed in place.
    TNotes* ideas = data.NoteItems.At(0);
    ideas->Contents = QStringLiteral("Apple strudel recipe");
    data.NoteItems.NotifyChanged(ideas);
    // One NotifyChanged gives exactly one Changed signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(found(index, "strud"), QStringList{"Note:Ideas"});
    // The old contents stop matching as soon as the change is announced.
    QCOMPARE(found(index, "cafe"), QStringList{});

    // Added, while the last search was a narrower one.
    found(index, "strud");
    auto note = std::make_unique<TNotes>();
    note->Name = QStringLiteral("Strudel shop");
    note->UniqueID = QStringLiteral("{added}");
    data.NoteItems.Insert(0, std::move(note));
    // Strudel shop comes first because its name holds the word; Ideas holds it only in its
    // contents.
    QCOMPARE(found(index, "strude"), (QStringList{"Note:Strudel shop", "Note:Ideas"}));

    // Moved: the order of the list follows.
    data.NoteItems.Move(0, 2);
    QCOMPARE(found(index, "strudel"), (QStringList{"Note:Strudel shop", "Note:Ideas"}));
    // Both names holding "l" come first in the new list order, Water log then Strudel shop, and
    // Ideas, with "l" only in its contents, comes last.
    QCOMPARE(found(index, "l").filter(QStringLiteral("Note:")),
             (QStringList{"Note:Water log", "Note:Strudel shop", "Note:Ideas"}));

    // Removed.
    data.NoteItems.RemoveAt(0);
    QCOMPARE(found(index, "l").filter(QStringLiteral("Note:")),
             (QStringList{"Note:Water log", "Note:Strudel shop"}));
    QCOMPARE(found(index, "strudel"), QStringList{"Note:Strudel shop"});
    // Four announcements in all: the change, the insert, the move and the removal.
    QCOMPARE(changed.count(), 4);
}

void TestSearchIndex::listLoadedAnew() {
    OrganizerData data;
    FillSearchFixture(data);
    SearchIndex index(data);
    QCOMPARE(found(index, "pills"), QStringList{"Alarm:Pills"});
    QSignalSpy changed(&index, &SearchIndex::Changed);

    // Between BeginReset and EndReset the AlarmList is emptied and refilled directly, with no
    // single item change announced, so the index learns of the new list only from the reset.
    data.AlarmItems.BeginReset();
    data.AlarmList.clear();
    auto alarm = std::make_unique<TAlarm>();
    alarm->Name = QStringLiteral("Vitamin pills");
    data.AlarmList.append(QStringLiteral("{new}"), std::move(alarm));
    data.AlarmItems.EndReset();

    // The test accepts one or more Changed signals for the reset.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(found(index, "pills"), QStringList{"Alarm:Vitamin pills"});
}

void TestSearchIndex::limitKeepsTheCount() {
    OrganizerData data;
    FillSearchFixture(data);
    SearchIndex index(data);
    // With limit 1 each kind keeps at most one hit, the first in its order.
    const SearchResults results = index.Search(QStringLiteral("r"), 1);
    QCOMPARE(results.hits[SearchTasks].size(), std::size_t(1));
    QCOMPARE(Describe(results.hits[SearchTasks][0]), QStringLiteral("Task:Quarterly report"));
    // "r" is in all three task records; Dentist matches by "Roux" and "Rue", Pills by "WATER", and
    // both notes by "crème" and "Water"; Stand-up and "Old one" have no r.
    QCOMPARE(results.totals[SearchTasks], 3);
    QCOMPARE(results.totals[SearchAppointments], 1);
    QCOMPARE(results.totals[SearchAlarms], 1);
    QCOMPARE(results.totals[SearchNotes], 2);
}

void TestSearchIndex::dates() {
    OrganizerData data;
    FillSearchFixture(data);
    const TDateTime now = SearchFixtureNow();
    // The appointment's next occurrence and the alarm's next time are computed from now; a
    // switched-off alarm reads as on its page.
    const TAppointment* dentist = data.AppointmentItems.At(0);
    const TAppointment* standUp = data.AppointmentItems.At(1);
    QCOMPARE(ItemDateText(dentist, now),
             AppointmentDateTimeText(at(QStringLiteral("2026-03-12 09:30"))));
    QCOMPARE(ItemDateText(standUp, now),
             AppointmentDateTimeText(at(QStringLiteral("2026-03-06 09:00"))));
    // The same holds for the 08:00 alarm: its next time is 6 March 08:00.
    QCOMPARE(ItemDateText(data.AlarmItems.At(0), now),
             LongDateAtTimeText(at(QStringLiteral("2026-03-06 08:00"))));
    QCOMPARE(ItemDateText(data.AlarmItems.At(1), now), QStringLiteral("Off"));
    // The task's due date and the note's entry date, as their lists show them.
    QCOMPARE(ItemDateText(data.TaskItems.At(0), now),
             ShortDateText(at(QStringLiteral("2026-03-10 17:00"))));
    QCOMPARE(ItemDateText(data.NoteItems.At(0), now),
             ShortDateText(at(QStringLiteral("2026-03-01 11:00"))));

    // A hand-edited date that cannot be formed: no date, no failure.
    TAppointment* broken = data.AppointmentItems.At(0);
    // 31 February does not exist, so ItemDateText gives an empty string.
    broken->Day = 31;
    broken->Month = 2;
    QCOMPARE(ItemDateText(broken, now), QString());
}

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
