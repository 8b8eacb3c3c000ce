#include "shell_support.h"

#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

RuntimeFolder::RuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")) {
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
}

RuntimeFolder::~RuntimeFolder() {
    qputenv("XDG_RUNTIME_DIR", m_old);
}

QString OrganizerProgram() {
    return qEnvironmentVariable("DORVANE_BUILD_DIR") + QStringLiteral("/src/Dorvane98");
}

void StartOrganizer(QProcess& process, const QStringList& arguments) {
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProgram(OrganizerProgram());
    process.setArguments(arguments);
    process.start();
}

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
