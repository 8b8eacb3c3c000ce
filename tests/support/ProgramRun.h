#pragma once

#include <QString>
#include <QStringList>

// One run of the organizer's command line, from a test.
struct ProgramRun {
    int exitCode = -1; // -1: it crashed or did not end in time
    QString out;
    QString err;
};

// The built organizer program.
QString OrganizerProgram();

// Runs the built organizer with arguments, in the test's environment. Events run meanwhile: an
// organizer in the test's own process may have to answer a hand-over. One still running at the
// deadline is killed.
ProgramRun RunOrganizer(const QStringList& arguments, int timeoutMs = 120000);
