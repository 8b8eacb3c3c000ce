#pragma once

#include "alarms/Alarm.h"
#include "appointments/Appointment.h"
#include "notes/Note.h"
#include "tasks/Task.h"

#include <random>

// Plausible records from a seeded generator, so every run measures the same files.
class RecordGenerator {
public:
    explicit RecordGenerator(unsigned seed) : m_random(seed) {}

    void fill(TAlarmList& list, int count);
    void fill(TTaskList& list, int count);
    void fill(TAppointmentList& list, int count);
    void fill(TNoteList& list, int count);

private:
    int number(int low, int high);
    QString words(int low, int high);
    QString lines(int count);
    double time();
    double date();
    QString id(int n);

    std::mt19937 m_random;
};
