// A storm of late alarms: N alarms all overdue at start (a long holiday). Two figures per size:
//  - in this process, the alarm check with the desktop's popups and saving on every change, as
//    the organizer runs it: the largest gap between two turns of the event loop while the storm
//    runs, and how long the storm takes;
//  - the real organizer on such a data folder: how long it takes to end after SIGTERM sent in the
//    middle of the storm (every data file saved).
//
//   QT_QPA_PLATFORM=offscreen dorvane_storm_bench [--sizes 1000,7500] [--program PATH]

#include "alarms/AlarmFile.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/ui/DesktopAlarmFrontEnd.h"
#include "alarms/ui/TfrmPopup.h"
#include "shell/AutoSave.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/PreferenceStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

QString s_program = QStringLiteral(DORVANE_PROGRAM);

// A scratch data, settings and runtime folder, with the quiet start written.
void useScratchFolders(const QTemporaryDir& root) {
    for (const char* name : {"dorvane", "config", "runtime"})
        QDir(root.path()).mkpath(QLatin1String(name));
    QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DORVANE_HOME", QFile::encodeName(root.path() + QStringLiteral("/dorvane")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path() + QStringLiteral("/runtime")));
    PreferenceStore store;
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("ShowTips"), false);
    store.WriteValue(QStringLiteral("ConfWizard-100"), true);
    store.WriteValue(QStringLiteral("ShowSplash"), false);
}

// N Once alarms of yesterday that never fired, written to path.
void writeOverdueAlarms(int count, const QString& path) {
    TAlarmList list;
    const QDate day = QDate::currentDate().addDays(-1);
    for (int n = 0; n < count; ++n) {
        auto alarm = std::make_unique<TAlarm>();
        alarm->Name = QStringLiteral("Holiday %1").arg(n);
        alarm->Description = QStringLiteral("Missed while away");
        alarm->Type = Once;
        alarm->Day = day.day();
        alarm->Month = day.month();
        alarm->Year = day.year();
        alarm->Time = EncodeTime(9, n % 60);
        alarm->Methods = MethodPopup;
        alarm->Active = true;
        alarm->LastTrigger = -1;
        alarm->SourceType = SourceNone;
        alarm->UniqueID = QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
        const QString id = alarm->UniqueID;
        list.append(id, std::move(alarm));
    }
    SaveAlarms(list, path);
}

bool anyFired(const QString& path) {
    TAlarmList list;
    try {
        LoadAlarms(list, path);
    } catch (...) {
        return false;
    }
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i).LastTrigger > 0)
            return true;
    return false;
}

void inProcess(int count) {
    QTemporaryDir root;
    useScratchFolders(root);
    writeOverdueAlarms(count, QString::fromLocal8Bit(qgetenv("DORVANE_HOME")) +
                                  QStringLiteral("/Alarms.dat"));
    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    data.LoadAll();
    DesktopAlarmFrontEnd frontEnd;
    AlarmScheduler scheduler(data.AlarmItems, Settings::Instance());
    scheduler.SetFrontEnd(&frontEnd);
    AutoSave autoSave(data);

    qint64 largestGap = 0;
    QElapsedTimer sinceTurn;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout,
                     [&] { largestGap = qMax(largestGap, sinceTurn.restart()); });
    QElapsedTimer storm;
    storm.start();
    sinceTurn.start();
    turn.start(0);
    scheduler.Start();
    largestGap = qMax(largestGap, sinceTurn.elapsed()); // the first slice, inside Start
    while (scheduler.InPass())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 total = storm.elapsed();
    turn.stop();
    std::printf("%6d alarms, in process: storm %7lld ms, largest gap between loop turns %5lld ms, "
                "%lld popups\n",
                count, total, largestGap, qint64(DesktopAlarmFrontEnd::OpenPopups().size()));
    scheduler.Stop();
    DesktopAlarmFrontEnd::DismissAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void program(int count) {
    QTemporaryDir root;
    useScratchFolders(root);
    const QString alarmFile =
        QString::fromLocal8Bit(qgetenv("DORVANE_HOME")) + QStringLiteral("/Alarms.dat");
    writeOverdueAlarms(count, alarmFile);

    QProcess organizer;
    organizer.setProgram(s_program);
    organizer.setArguments({QStringLiteral("/MINIMIZE")});
    organizer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    organizer.start();
    organizer.waitForStarted();
    // In the storm: the first firings are on disk.
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && !anyFired(alarmFile))
        QThread::msleep(20);
    QElapsedTimer exit;
    exit.start();
    ::kill(pid_t(organizer.processId()), SIGTERM);
    const bool ended = organizer.waitForFinished(120000);
    std::printf("%6d alarms, organizer: SIGTERM in the storm to exit %7lld ms (%s, code %d)\n",
                count, exit.elapsed(), ended ? "ended" : "still running", organizer.exitCode());
    if (!ended)
        organizer.kill();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<int> sizes{1000, 7500};
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : arguments[i + 1].split(u','))
                sizes << size.toInt();
        } else if (arguments[i] == QLatin1String("--program")) {
            s_program = arguments[i + 1];
        }
    }
    // Notifications and sleep signals go nowhere here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    for (int size : sizes) {
        inProcess(size);
        program(size);
    }
    return 0;
}
