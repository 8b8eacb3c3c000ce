#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"
#include "notes/Note.h"
#include "schedule/DaySchedule.h"
#include "tasks/Task.h"

#include <QLocale>
#include <QString>

// The four item lists a schedule is made of; a list that is not there leaves its group out.
struct ScheduleLists {
    const TTaskList* Tasks = nullptr;
    const TAppointmentList* Appointments = nullptr;
    const TAlarmList* Alarms = nullptr;
    const TNoteList* Notes = nullptr;
};

// Which groups to show: all of them on the Home page and in the agenda, the Calendar page's check
// boxes there.
struct ScheduleGroups {
    bool Tasks = true;
    bool Appointments = true;
    bool Alarms = true;
    bool Notes = true;
};

// How the schedule writes dates and times: Time for the time of an appointment or alarm
// ("hh:mm AP" or "HH:mm"), the user's long date and long time formats for the rest.
struct ScheduleFormats {
    QString Time;
    QString LongDate;
    QString LongTime;
    QLocale Locale;

    // The formats of a locale (the user's, for the pages and the agenda).
    static ScheduleFormats Of(const QLocale& locale);
};

// "hh:mm AP" when the short time format is a 12-hour one (it names AM/PM), else "HH:mm".
QString ScheduleTimeFormat(const QString& shortTimeFormat);

// The schedule of the day of date in prose, as the Home and Calendar pages show it and the
// agenda prints it: the tasks due or to be started that day, the appointments and events and the
// alarms of that day in time order, the notes entered that day, each group under its picture,
// or the free-day sentence. Reads the lists only; an appointment, alarm or note that cannot be
// worked out is left out and the rest is still shown.
DaySchedule BuildDaySchedule(const ScheduleLists& lists, TDateTime date,
                             const ScheduleGroups& shown, const ScheduleFormats& formats);

// The text styles of the schedule: 0 the plain text, 2 an item's words, 6 and 7 an important
// item's words and name (red).
struct ScheduleStyle {
    int PointSize;
    unsigned Colour; // 0xRRGGBB
    bool Bold;
    bool Italic;
    bool Underline;
};
constexpr int kScheduleStyleCount = 8;
// A style number within the style sheet (an unknown one is the plain style 0).
constexpr int ScheduleStyleIndex(int style) {
    return style >= 0 && style < kScheduleStyleCount ? style : 0;
}
const ScheduleStyle& ScheduleStyleOf(int style);

extern const QString kFreeDaySentence;

class OrganizerData;
// The four lists the organizer keeps.
ScheduleLists ScheduleListsOf(const OrganizerData& data);
