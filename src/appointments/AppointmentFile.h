#pragma once

#include "appointments/Appointment.h"
#include "storage/RecordFile.h"

#include <QString>
#include <QStringList>

// The recently used "With" and "Where" texts kept in Appointments.dat, most recent first, at
// most 50 each.
struct AppointmentNames {
    QStringList WithWhoNames;
    QStringList WhereNames;
};

// Appointments.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadAppointments(TAppointmentList& list, AppointmentNames& names, const QString& path);
void SaveAppointments(const TAppointmentList& list, const AppointmentNames& names,
                      const QString& path);

// The file's layout; its name lists are "WithWho" and "Where", in that order.
RecordFile<TAppointment> AppointmentFile();

// "Daily", "Daily (Mo-Fr)", "Weekly", "Monthly", "Yearly", "Once", "Hourly"; empty otherwise.
QString AppointmentKindText(int kind);
