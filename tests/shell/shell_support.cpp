/*
 * Gives the shell tests a private runtime folder, a way to start the organizer program, a poll for
 * a running copy, and a private X display. RuntimeFolder points XDG_RUNTIME_DIR at its own
 * temporary directory while it lives, and the other helpers read the process environment when they
 * are called, so they see that folder. VirtualDisplay starts Xvfb and reads the display number
 * Xvfb chooses. When asked, it also starts openbox and waits until openbox manages the screen.
 * Started() is true only once m_display is set, and Run points X tools at that display.
 */
#include "shell_support.h"

#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

// The old value is captured in the initializer, before the constructor body changes it, so the
// destructor can put it back.
RuntimeFolder::RuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")) {
    // Owner-only access: the XDG base-directory rules expect the runtime directory to be private
    // to its owner, and Qt warns about one that is not.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
}

RuntimeFolder::~RuntimeFolder() {
    qputenv("XDG_RUNTIME_DIR", m_old);
}

void StartOrganizer(QProcess& process, const QStringList& arguments) {
    // The environment is read at call time, so it carries whatever XDG_RUNTIME_DIR a live
    // RuntimeFolder has set.
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProgram(OrganizerProgram());
    process.setArguments(arguments);
    // Nothing here waits for the start; the caller uses waitForStarted or WaitForRunningCopy.
    process.start();
}

// Polls every 100 ms until the deadline. The file check avoids connecting before the server socket
// exists. A 500 ms SendMessage then proves a copy answers. With the default 20000 ms, that is at
// most about 200 rounds.
bool WaitForRunningCopy(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // 4024 only shows the window of a copy that runs; harmless to repeat.
        if (QFile::exists(SingleInstance::ServerPath()) &&
            SingleInstance::SendMessage(SingleInstance::ShowMainWindow, 500))
            return true;
        QThread::msleep(100);
    }
    return false;
}

VirtualDisplay::VirtualDisplay(bool windowManager) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // Returning here leaves m_display empty, so Started() is false. openbox is only required when
    // a window manager was asked for.
    if (xvfb.isEmpty() || (windowManager && openbox.isEmpty()))
        return;
    // Xvfb picks a free display number itself and writes it to standard output.
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    // Every early return leaves m_display empty. The destructor still stops any process that did
    // start.
    if (!m_server.waitForStarted(10000))
        return;
    QDeadlineTimer deadline(20000);
    QByteArray number;
    // Xvfb writes the display number followed by a newline. Chunks are gathered until that newline
    // arrives, the deadline passes, or the server exits.
    while (!number.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return;
    // trimmed() drops the newline, so an output of "99\n" becomes ":99".
    const QString display = u':' + QString::fromLatin1(number.trimmed());
    if (windowManager) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        // openbox finds the new server only through DISPLAY in its own environment.
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.start(openbox, {});
        if (!m_windowManager.waitForStarted(10000))
            return;
        // This is set before the wait below because Run passes m_display to xprop. It also means
        // Started() becomes true even if that wait expires.
        m_display = display;
        // openbox owns the screen once it has set its supporting window.
        QDeadlineTimer managed(20000);
        // Polls xprop every 100 ms for up to 20 s, until the root window reports a
        // supporting-window id.
        while (!managed.hasExpired() &&
               !Run(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id")))
            QThread::msleep(100);
        return;
    }
    m_display = display;
}

VirtualDisplay::~VirtualDisplay() {
    // The window manager is stopped before the server, so the client goes before the display it is
    // connected to.
    for (QProcess* process : {&m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        // Each process gets 5 s after terminate; a process still running is killed and given
        // another 5 s.
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QProcessEnvironment VirtualDisplay::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Forcing xcb keeps Qt programs on this X display even when the test itself runs on another
    // platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString VirtualDisplay::Run(const QString& program, const QStringList& arguments,
                            int timeoutMs) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // A tool that overruns is killed. Its output so far is still returned, and that output is
    // empty if the tool never started.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(5000);
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}
