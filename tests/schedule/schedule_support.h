#pragma once

#include "TestDates.h"

#include "schedule/BuildDaySchedule.h"
#include "shell/OrganizerData.h"

#include <QString>

// Records as the schedule tests need them: only the fields that matter are given; identifiers
// are made up in order.
TTask Task(const QString& name, const QString& due, int priority = 2, int completed = 0);
TAppointment Appointment(const QString& name, AlarmKind kind, const QString& time,
                         const QString& date = QString());
TAlarm Alarm(const QString& name, AlarmKind kind, const QString& time,
             const QString& date = QString());
TNotes Note(const QString& name, const QString& entered, int importance = 2);

// The four lists of a small fixture.
struct ScheduleFixture {
    TTaskList tasks;
    TAppointmentList appointments;
    TAlarmList alarms;
    TNoteList notes;

    void add(const TTask& task);
    void add(const TAppointment& appointment);
    void add(const TAlarm& alarm);
    void add(const TNotes& note);

    ScheduleLists lists() const { return {&tasks, &appointments, &alarms, &notes}; }
    // The day of "yyyy-MM-dd" with every group, in the test formats.
    DaySchedule build(const QString& day, const ScheduleGroups& shown = {}) const;
    QString text(const QString& day, const ScheduleGroups& shown = {}) const;

    // Writes the lists into the data files of the current data folder.
    void save(const OrganizerData& paths) const;
};

// Fixed formats, whatever the machine's locale: long date "d MMMM yyyy", long time "HH:mm:ss",
// times "HH:mm" (or "hh:mm AP" for twelveHour).
ScheduleFormats TestFormats(bool twelveHour = false);
