/*
 * Fills an OrganizerData with the search tests' records, two or three of each kind, and supplies
 * the fixed clock and the "Kind:Name" text the tests compare results against. Each record passes
 * through made, which gives it an id from a shared counter before it is appended to its store. The
 * main task is appended first so its sub-task can take its ParentID, and the main task's SubTasks
 * list is filled and announced afterwards.
 */
#include "search_support.h"

#include "TestDates.h"

#include "search/SearchTexts.h"

namespace {

// Counts up across every call in the process and is never reset, so two fixtures filled in one
// test binary still get different ids.
int s_nextId = 1;

template <class T>
std::unique_ptr<T> made(T record) {
    // The id is set on the value before it is moved into the unique_ptr. With s_nextId at 1 the
    // first record becomes "{search-1}" and the counter moves on to 2.
    record.UniqueID = QStringLiteral("{search-%1}").arg(s_nextId++);
    return std::make_unique<T>(std::move(record));
}

} // namespace

TDateTime SearchFixtureNow() {
    return at(QStringLiteral("2026-03-05 10:00"));
}

void FillSearchFixture(OrganizerData& data) {
    TTask report;
    report.Name = QStringLiteral("Quarterly report");
    report.Description = QStringLiteral("Numbers for Zoë");
    report.Category = QStringLiteral("Finance");
    report.InCharge = QStringLiteral("Ann Müller");
    report.DueDate = at(QStringLiteral("2026-03-10 17:00"));
    // Append returns the stored record, so the sub-task below reads its id and the SubTasks edit
    // lands on the stored task, not on the local copy.
    TTask& main = data.TaskItems.Append(made(report));

    TTask print;
    print.Name = QStringLiteral("Print the report");
    print.InCharge = QStringLiteral("Bob");
    print.ParentID = main.UniqueID;
    print.DueDate = at(QStringLiteral("2026-03-10 12:00"));
    const TTask& sub = data.TaskItems.Append(made(print));
    main.SubTasks << sub.UniqueID;
    // SubTasks was changed after Append, so the change is announced to the store's listeners.
    data.TaskItems.NotifyChanged(&main);

    TTask plants;
    plants.Name = QStringLiteral("Water the plants");
    plants.DueDate = at(QStringLiteral("2026-03-09 08:00"));
    data.TaskItems.Append(made(plants));

    TAppointment dentist;
    dentist.Name = QStringLiteral("Dentist");
    dentist.WithWho = QStringLiteral("Dr. Séverine Roux");
    dentist.Where = QStringLiteral("Rue de l'Église");
    dentist.Type = Once;
    dentist.Day = 12;
    dentist.Month = 3;
    dentist.Year = 2026;
    dentist.Time = timeOfDay(QStringLiteral("09:30"));
    dentist.StartFrom = -1;
    data.AppointmentItems.Append(made(dentist));

    TAppointment standUp;
    standUp.Name = QStringLiteral("Stand-up");
    standUp.Description = QStringLiteral("Daily TEAM meeting");
    standUp.Type = Daily;
    standUp.Time = timeOfDay(QStringLiteral("09:00"));
    standUp.StartFrom = at(QStringLiteral("2026-01-01 08:00"));
    data.AppointmentItems.Append(made(standUp));

    TAlarm pills;
    pills.Name = QStringLiteral("Pills");
    pills.Description = QStringLiteral("Take with WATER");
    pills.Type = Daily;
    pills.Time = timeOfDay(QStringLiteral("08:00"));
    pills.Active = true;
    pills.Methods = MethodPopup;
    pills.SourceType = SourceNone;
    pills.StartFrom = at(QStringLiteral("2026-01-01 07:00"));
    data.AlarmItems.Append(made(pills));

    TAlarm old;
    old.Name = QStringLiteral("Old one");
    old.Type = Daily;
    old.Time = timeOfDay(QStringLiteral("07:00"));
    old.Active = false;
    old.Methods = MethodPopup;
    old.SourceType = SourceNone;
    data.AlarmItems.Append(made(old));

    TNotes ideas;
    ideas.Name = QStringLiteral("Ideas");
    // The index tests find this note by "cafe", "creme" and "Strüdel", and by "log", which it
    // holds only in its contents.
    ideas.Contents = QStringLiteral("Café crème\r\nand a strudel, see the log");
    ideas.DateEntered = ideas.DateModified = ideas.DateRead =
        at(QStringLiteral("2026-03-01 11:00"));
    data.NoteItems.Append(made(ideas));

    TNotes log;
    log.Name = QStringLiteral("Water log");
    log.Contents = QStringLiteral("Litres per day");
    log.DateEntered = log.DateModified = log.DateRead = at(QStringLiteral("2026-03-02 11:00"));
    data.NoteItems.Append(made(log));
}

QString Describe(const OrganizerItem& item) {
    // Gives "Task:Quarterly report" for the first task, the form the tests' expected lists use.
    return SearchKindWord(KindOf(item)) + u':' + ItemName(item);
}
