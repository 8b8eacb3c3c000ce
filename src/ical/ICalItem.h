#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"
#include "notes/Note.h"
#include "tasks/Task.h"

#include <QString>
#include <QStringList>

#include <vector>

// One organizer item as read from an iCalendar file, before it joins the lists: the record
// (only the one of its kind is filled) and what links it to the rest of the file.
struct ICalItem {
    enum Kind { Task, Appointment, Alarm, Note };

    Kind kind = Appointment;
    QString uid; // the component's UID, as written
    TTask task;
    TAppointment appointment;
    TAlarm alarm;
    TNotes note;
    int reminderMinutes = -1; // an appointment's reminder lead; -1: none
    QString parentUid;        // a sub-task's main task
    QStringList childUids;    // a main task's sub-tasks, in order (when the file says)
};

// A whole file as read: the items in file order, and one line for everything the organizer
// could only take in part, "Summary: what happened".
struct ICalReadResult {
    std::vector<ICalItem> items;
    QStringList notes;
    QString error; // not iCalendar at all; then there are no items
};

// What an import did to the lists.
struct ICalImportReport {
    int added = 0;
    int updated = 0;
    QStringList notes;

    QString Summary() const;
};
