#pragma once

#include "PdfReadBack.h"

#include "TestEnvironment.h"
#include "TestOrganizer.h"

#include "appointments/Appointment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TAppointmentsPage;

// An appointment as the tests write it into Appointments.dat. kind: AlarmKind.
TAppointment MakeAppointment(const QString& name, int kind, const QString& time, int day = 1,
                             int weekDay = 1, int month = 1, int year = 2024,
                             const QString& with = QString(), const QString& where = QString(),
                             double length = 0, const QString& notes = QString());

// The Appointments page with a small host of its own over a data folder and settings file of its
// own, whose Appointments.dat holds the given appointments; shown on the Appointments page. The
// clock stays where the test set it.
class AppointmentsFixture {
public:
    explicit AppointmentsFixture(const QList<TAppointment>& appointments = {});
    ~AppointmentsFixture();

    // Ends the host as the program's end does (saving its files) and opens a new one.
    void Restart();

    QMainWindow& frm() { return m_host->window(); }
    TestOrganizer& host() { return *m_host; }
    TAppointmentsPage& page() { return *m_page; }
    const TAppointmentList& appointments();
    const TAlarmList& alarms();

    // The names in the list's rows, top to bottom; one column's texts.
    QStringList rowNames();
    QStringList column(int column);
    // The first appointment of that name.
    TAppointment* appointment(const QString& name);
    // The reminder alarm of the named appointment, or nullptr.
    const TAlarm* reminder(const QString& name);
    // Selects the first row of the named appointment as a click does.
    void select(const QString& name);

    QByteArray appointmentsFile() const;
    QByteArray alarmsFile() const;

    TestEnvironment env;

private:
    void open();

    std::unique_ptr<TestOrganizer> m_host;
    TAppointmentsPage* m_page = nullptr;
};
