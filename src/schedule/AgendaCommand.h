#pragma once

#include <QString>

class QTextStream;

// "Dorvane98 --agenda [yyyy-MM-dd]": the schedule of a day (today when no date is given) as plain
// text on out, in the words of the Home page. It only reads the data files named by the settings
// (no file is written, not even the loaders' "FlushCache" line), so it may run beside the
// organizer. Returns the exit code: 0, 1 when a data file could not be read completely (the
// schedule of what was read is printed, the error goes to err), 2 for a date it cannot read.
int RunAgenda(const QString& dateArgument, QTextStream& out, QTextStream& err);
