#pragma once

#include "ProgramRun.h"
#include "QuietStart.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Helpers the shell tests share: a private runtime folder (so no test ever meets a real running
// organizer, nor another test's) and the organizer program itself. The quiet start-up settings
// come from the tests' support (QuietStart.h).
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Starts the organizer with the test's environment; the caller waits for it.
void StartOrganizer(QProcess& process, const QStringList& arguments);

// True once a copy of the organizer answers on the runtime folder's socket.
bool WaitForRunningCopy(int timeoutMs = 20000);

// A private X server (Xvfb) for one test, with openbox as its window manager when asked for,
// so that frames, title bars and window manager placement are real. Started() is false (and
// the test skips) when Xvfb or openbox is not installed.
class VirtualDisplay {
public:
    explicit VirtualDisplay(bool windowManager);
    ~VirtualDisplay();
    bool Started() const { return !m_display.isEmpty(); }
    QString Display() const { return m_display; } // ":N"
    // The test's environment with DISPLAY set and the xcb platform, for programs started on it.
    QProcessEnvironment Environment() const;
    // Runs an X tool (xdotool, xwininfo, xprop) on this display; its standard output.
    QString Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
