/*
 * Builds test records for tasks, appointments, alarms and notes with only the fields a schedule
 * test sets, and a fixture that keeps them in four lists keyed by identifier. Every record maker
 * draws its identifier from one counter shared across the test process, so no two records made in
 * one run get the same identifier. The fixture hands its lists to BuildDaySchedule with fixed
 * formats, so the output does not depend on the machine's locale. It can also write the lists into
 * the data files named by an OrganizerData.
 */
#include "schedule_support.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "tasks/TaskFile.h"

namespace {

// Shared by every maker for the whole process and never reset, so a second fixture in the same run
// goes on from where the first stopped.
int s_nextId = 1;

// Eight upper-case hex digits with leading zeros: the first call gives "00000001" and the eleventh
// gives "0000000B".
QString nextId() {
    return QStringLiteral("%1").arg(s_nextId++, 8, 16, QChar(u'0')).toUpper();
}

template <class Record>
void fillSchedule(Record& r, AlarmKind kind, const QString& time, const QString& date) {
    r.UniqueID = nextId();
    r.Type = kind;
    // An hourly record keeps only its minute past the hour, given as a plain number such as "15".
    // Every other kind takes a time of day through timeOfDay.
    if (kind == Hourly) {
        r.Minute = time.toInt();
    } else {
        r.Time = timeOfDay(time);
    }
    // Without a date, Year, Month, Day and WeekDay are left as the record had them.
    if (!date.isEmpty()) {
        const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        r.Year = d.year();
        r.Month = d.month();
        r.Day = d.day();
        // QDate numbers Monday as 1 through Sunday as 7. The expression % 7 + 1 turns Sunday 7
        // into 1 and Monday 1 into 2, so Thursday 4 becomes 5.
        r.WeekDay = d.dayOfWeek() % 7 + 1; // 1 = Sunday
    }
}

} // namespace

TTask Task(const QString& name, const QString& due, int priority, int completed) {
    TTask task;
    task.UniqueID = nextId();
    task.Name = name;
    task.DueDate = at(due);
    task.Priority = priority;
    task.Completed = quint8(completed);
    return task;
}

TAppointment Appointment(const QString& name, AlarmKind kind, const QString& time,
                         const QString& date) {
    TAppointment appointment;
    appointment.Name = name;
    fillSchedule(appointment, kind, time, date);
    return appointment;
}

TAlarm Alarm(const QString& name, AlarmKind kind, const QString& time, const QString& date) {
    TAlarm alarm;
    alarm.Name = name;
    alarm.Active = true;
    // Each alarm starts active with only the popup method set, which the schedule writes as
    // "Following actions to be taken: Popup.".
    alarm.Methods = MethodPopup;
    fillSchedule(alarm, kind, time, date);
    return alarm;
}

TNotes Note(const QString& name, const QString& entered, int importance) {
    TNotes note;
    note.UniqueID = nextId();
    note.Name = name;
    note.DateEntered = at(entered);
    // The modified and read dates copy the entered date, so a note reads as last read on the day
    // it was entered unless a test changes DateRead.
    note.DateModified = note.DateEntered;
    note.DateRead = note.DateEntered;
    note.Importance = importance;
    return note;
}

void ScheduleFixture::add(const TTask& task) {
    // The list stores its own copy under the record's identifier, so changing the caller's record
    // afterwards has no effect on it.
    tasks.append(task.UniqueID, std::make_unique<TTask>(task));
}
void ScheduleFixture::add(const TAppointment& appointment) {
    appointments.append(appointment.UniqueID, std::make_unique<TAppointment>(appointment));
}
void ScheduleFixture::add(const TAlarm& alarm) {
    alarms.append(alarm.UniqueID, std::make_unique<TAlarm>(alarm));
}
void ScheduleFixture::add(const TNotes& note) {
    notes.append(note.UniqueID, std::make_unique<TNotes>(note));
}

DaySchedule ScheduleFixture::build(const QString& day, const ScheduleGroups& shown) const {
    // The day is given as "yyyy-MM-dd". Adding " 00:00" asks for the schedule from midnight of
    // that day.
    return BuildDaySchedule(lists(), at(day + QStringLiteral(" 00:00")), shown, TestFormats());
}

QString ScheduleFixture::text(const QString& day, const ScheduleGroups& shown) const {
    return build(day, shown).PlainText();
}

// The paths come from the caller's OrganizerData, so it has to read the settings first, as
// writeFixture does.
void ScheduleFixture::save(const OrganizerData& paths) const {
    SaveTasks(tasks, TaskNames(), paths.TaskFilePath);
    SaveAppointments(appointments, AppointmentNames(), paths.AppointmentFilePath);
    SaveAlarms(alarms, paths.AlarmFilePath);
    SaveNotes(notes, paths.NoteFilePath);
}

ScheduleFormats TestFormats(bool twelveHour) {
    // Only the short time follows twelveHour. The long date, the long time and the C locale are
    // fixed, so month names come out in English.
    return {twelveHour ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm"),
            QStringLiteral("d MMMM yyyy"), QStringLiteral("HH:mm:ss"), QLocale::c()};
}
