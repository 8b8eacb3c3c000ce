/*
 * Builds organizer data for tests and runs Python helpers beside them. ICalFixture points the four
 * data files into the given folder and appends appointments, tasks, alarms and notes with fixed
 * field values, each under a new unique identifier. An appointment given a non-negative reminder
 * lead also gets a reminder alarm in the alarm list. ScheduleMeaning renders only the fields a
 * schedule kind reads, and HavePythonModule and RunPython start python3 as a child process.
 */
#include "ical_support.h"

#include "appointments/ReminderAlarm.h"
#include "storage/UniqueId.h"

#include <QProcess>

ICalFixture::ICalFixture(const QString& folder) {
    data.AppointmentFilePath = folder + QStringLiteral("/Appointments.dat");
    data.TaskFilePath = folder + QStringLiteral("/Tasks.dat");
    data.NoteFilePath = folder + QStringLiteral("/Notes.dat");
    data.AlarmFilePath = folder + QStringLiteral("/Alarms.dat");
}

TAppointment& ICalFixture::addAppointment(quint8 type, const QString& name, int reminderMinutes) {
    auto a = std::make_unique<TAppointment>();
    a->UniqueID = NewUniqueID(data.AppointmentList);
    a->Name = name;
    a->Type = type;
    a->Day = 14;
    a->WeekDay = 4;
    a->Month = 3;
    a->Year = 2025;
    // 9.5 / 24 of a day is 09:30, which ScheduleMeaning shows as 34200 seconds.
    a->Time = 9.5 / 24;
    a->Minute = 30;
    // Once appointments get StartFrom −1, and the other kinds get a fixed day number with a
    // quarter-day fraction.
    a->StartFrom = type == Once ? -1 : 45000.25;
    // A negative reminderMinutes means no reminder: MinBefore falls back to 5 and no alarm is
    // created.
    a->MinBefore = reminderMinutes >= 0 ? reminderMinutes : 5;
    TAppointment& added = data.AppointmentItems.Append(std::move(a));
    if (reminderMinutes >= 0)
        CreateReminderAlarm(data.AlarmItems, added, reminderMinutes);
    return added;
}

TTask& ICalFixture::addTask(const QString& name, const QString& parentId) {
    auto t = std::make_unique<TTask>();
    t->UniqueID = NewUniqueID(data.TaskList);
    t->Name = name;
    t->ParentID = parentId;
    TTask& added = data.TaskItems.Append(std::move(t));
    if (!parentId.isEmpty())
        data.TaskList.at(data.TaskList.indexOf(parentId)).SubTasks << added.UniqueID;
    return added;
}

TAlarm& ICalFixture::addAlarm(quint8 type, const QString& name) {
    auto a = std::make_unique<TAlarm>();
    a->UniqueID = NewUniqueID(data.AlarmList);
    a->Name = name;
    a->Type = type;
    a->Day = 2;
    a->WeekDay = 6;
    a->Month = 11;
    a->Year = 2025;
    a->Time = 7.0 / 24;
    a->Minute = 15;
    a->StartFrom = 45100.5;
    a->Methods = MethodPopup | MethodSound;
    a->SoundOption = QStringLiteral("/usr/share/sounds/bell.wav");
    a->Active = true;
    a->SourceType = SourceNone;
    a->LastTrigger = -1;
    return data.AlarmItems.Append(std::move(a));
}

TNotes& ICalFixture::addNote(const QString& name, const QString& contents) {
    auto n = std::make_unique<TNotes>();
    n->UniqueID = NewUniqueID(data.NoteList);
    n->Name = name;
    n->Contents = contents;
    n->DateEntered = 45000.375;
    n->DateModified = 45001.5;
    n->DateRead = 45002.75;
    n->Importance = 1;
    return data.NoteItems.Append(std::move(n));
}

QString ScheduleMeaning(const ScheduleRule& r) {
    // The day fraction becomes whole seconds, rounded, e.g. 7.0 / 24 → 25200.
    const qint64 time = qRound64(r.Time * 86400);
    switch (r.Type) {
    case Once:
        return QStringLiteral("once %1-%2-%3 %4").arg(r.Year).arg(r.Month).arg(r.Day).arg(time);
    case Hourly:
        return QStringLiteral("hourly :%1").arg(r.Minute);
    case Daily:
        return QStringLiteral("daily %1").arg(time);
    case WorkDaily:
        return QStringLiteral("work days %1").arg(time);
    case Weekly:
        return QStringLiteral("weekly %1 %2").arg(r.WeekDay).arg(time);
    case Monthly:
        return QStringLiteral("monthly %1 %2").arg(r.Day).arg(time);
    case Yearly:
        return QStringLiteral("yearly %1/%2 %3").arg(r.Month).arg(r.Day).arg(time);
    }
    // Kinds outside the switch show only their number.
    return QStringLiteral("kind %1").arg(r.Type);
}

static const char* const kPython = "/usr/bin/python3";

// Returns true only when python3 starts, imports the module and exits normally with code 0 within
// 30 seconds.
bool HavePythonModule(const char* module) {
    QProcess python;
    python.start(QString::fromLatin1(kPython),
                 {QStringLiteral("-c"), QStringLiteral("import %1").arg(QLatin1String(module))});
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

QByteArray RunPython(const QString& script, const QStringList& arguments, int* exitCode) {
    QProcess python;
    // The script's errors go straight to this process's stderr, so only standard output is
    // collected and returned.
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QString::fromLatin1(kPython),
                 QStringList{QStringLiteral("-c"), script} + arguments);
    // A script that runs past 60 seconds is killed. exitCode is −1 unless the process ended
    // normally.
    if (!python.waitForFinished(60000))
        python.kill();
    *exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    return python.readAllStandardOutput();
}
