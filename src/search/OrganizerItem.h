#pragma once

#include <variant>

struct TTask;
struct TAppointment;
struct TAlarm;
struct TNotes;

// One record of the four item lists, by the record itself (as the pages' lists know their rows),
// never by its identifier: a hand-edited file may hold an identifier twice. The alternatives stand
// in the order the search groups them.
using OrganizerItem = std::variant<const TTask*, const TAppointment*, const TAlarm*, const TNotes*>;

enum SearchKind { SearchTasks, SearchAppointments, SearchAlarms, SearchNotes, SearchKindCount };

inline SearchKind KindOf(const OrganizerItem& item) {
    return SearchKind(item.index());
}
