#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"
#include "ical/ICalItem.h"
#include "tasks/Task.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Items as they travel to and from the server: one calendar object per item.

// The calendar object of one appointment (its reminder looked up in alarms) or one task, under
// the UID it goes by on the server.
QByteArray AppointmentObject(const TAppointment& appointment, const TAlarmList& alarms,
                             const QString& uid);
QByteArray TaskObject(const TTask& task, const TTaskList& tasks, const QString& uid);

// A hash of an object's text that ignores the stamp of the moment it was written, so that the
// same item written twice hashes the same.
QString ObjectHash(const QByteArray& text);

// The first appointment or task of a calendar object from the server; nothing for an object
// that holds neither (a journal, something unreadable). why says what it was instead; notes
// get what the organizer could only take in part.
std::optional<ICalItem> ReadObject(const QByteArray& text, QString& why,
                                   QStringList* notes = nullptr);

// When the object says it was last changed (LAST-MODIFIED, else DTSTAMP), in UTC; invalid when
// it says nothing.
QDateTime ObjectChangedAt(const QByteArray& text);

// Whether two items of one kind hold the same for the organizer, whatever their identifiers.
bool SameContent(const ICalItem& a, const ICalItem& b);
