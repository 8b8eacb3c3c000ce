#pragma once

#include <QString>

class QTextStream;

// "Dorvane98 --search TEXT": every task, appointment, alarm and note whose texts hold every word
// of TEXT (case and accents do not count), one line each on out: the kind, the name and the date
// in the words of its page, separated by TABs, grouped by kind. It only reads the data files
// named by the settings, so it may run beside the organizer. Returns the exit code: 0 with
// matches or none, 1 when a data file could not be read completely (the matches of what was read
// are printed, the error goes to err), 2 for an empty text.
int RunSearch(const QString& text, QTextStream& out, QTextStream& err);
