/*
 * Gives a search result the words it is shown with: captions and kind words per SearchKind, the
 * record's name, and a date text chosen by the record's type. Each OrganizerItem is a variant of
 * record pointers, so std::visit picks the code for the alternative it holds, with Overloaded
 * pairing one lambda with each record type. A kind outside the four gives an empty string.
 */
#include "search/SearchTexts.h"

#include "alarms/AlarmTexts.h"
#include "appointments/AppointmentTexts.h"
#include "appointments/Occurrences.h"
#include "notes/NoteTexts.h"
#include "storage/DataFileError.h"
#include "tasks/TaskTexts.h"

#include <utility>

namespace {

// Merges several lambdas into one callable that has all their call operators, so std::visit picks
// the lambda whose parameter matches the alternative held.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

QString SearchGroupCaption(SearchKind kind) {
    switch (kind) {
    case SearchTasks:
        return QStringLiteral("Tasks");
    case SearchAppointments:
        return QStringLiteral("Appointments");
    case SearchAlarms:
        return QStringLiteral("Alarms");
    case SearchNotes:
        return QStringLiteral("Notes");
    default:
        return {};
    }
}

QString SearchKindWord(SearchKind kind) {
    switch (kind) {
    case SearchTasks:
        return QStringLiteral("Task");
    case SearchAppointments:
        return QStringLiteral("Appointment");
    case SearchAlarms:
        return QStringLiteral("Alarm");
    case SearchNotes:
        return QStringLiteral("Note");
    default:
        return {};
    }
}

QString ItemName(const OrganizerItem& item) {
    // Every alternative is a record pointer with a Name member, so one generic lambda serves all
    // kinds.
    return std::visit([](const auto* record) { return record->Name; }, item);
}

QString ItemDateText(const OrganizerItem& item, TDateTime now) {
    // A hand-edited schedule that cannot be formed has no date; the result still shows.
    try {
        return std::visit(
            Overloaded{
                [](const TTask* task) { return TaskColumnText(*task, TaskDueDate); },
                [now](const TAppointment* appointment) {
                    const TDateTime next = NextOccurrence(*appointment, now);
                    // A value of 0 or less is taken as no next occurrence and shows as an empty
                    // text.
                    return next > 0 ? AppointmentDateTimeText(next) : QString();
                },
                [now](const TAlarm* alarm) { return AlarmNextText(*alarm, now); },
                [](const TNotes* note) { return NoteColumnText(*note, NoteDateEntered); },
            },
            item);
    } catch (const ConversionError&) {
        // The try covers every branch, so a ConversionError from any kind's text gives an empty
        // date, not only an appointment's.
        return {};
    }
}
