#pragma once

#include "QuietStart.h"

#include <QByteArray>
#include <QProcess>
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

// The organizer executable of this build.
QString OrganizerProgram();

// Starts the organizer with the test's environment; the caller waits for it.
void StartOrganizer(QProcess& process, const QStringList& arguments);

// True once a copy of the organizer answers on the runtime folder's socket.
bool WaitForRunningCopy(int timeoutMs = 20000);
