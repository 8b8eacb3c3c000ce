/*
 * Runs the built organizer, found under DORVANE_BUILD_DIR, as a child process and collects its
 * exit code and output.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

QString OrganizerProgram() {
    return qEnvironmentVariable("DORVANE_BUILD_DIR") + QStringLiteral("/src/Dorvane98");
}

ProgramRun RunOrganizer(const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(OrganizerProgram(), arguments);
    QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // Events are processed in short slices, and waitForFinished(20) caps each wait, so the
        // deadline is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        process.waitForFinished(20);
    }
    ProgramRun run;
    // A program still running at the deadline is killed, and the default run comes back: exit code
    // -1 and no output.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash reports -1, the same as a timeout.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
