#pragma once

#include "appointments/Appointment.h"

#include <QString>

class TIniFile32;
#include <QStringList>

// The recently used "With" and "Where" texts kept in Appointments.dat, most recent first, at
// most 50 each.
struct AppointmentNames {
    QStringList WithWhoNames;
    QStringList WhereNames;
};

// Appointments.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadAppointments(TAppointmentList& list, AppointmentNames& names, const QString& path);
// The same from a document already read, without its "FlushCache" write.
void ReadAppointments(const TIniFile32& ini, TAppointmentList& list, AppointmentNames& names);
void SaveAppointments(const TAppointmentList& list, const AppointmentNames& names,
                      const QString& path);

// "Daily", "Daily (Mo-Fr)", "Weekly", "Monthly", "Yearly", "Once", "Hourly"; empty otherwise.
QString AppointmentKindText(int kind);
