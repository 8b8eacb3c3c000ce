#pragma once

#include <QString>

// Empties the organizer's "Temporary" folder at start: note files that were dragged out and left
// behind by the last run. Creates the folder when missing; removes every file in it (hidden ones
// too) but leaves sub-folders and what they hold. Each failure is ignored on its own.
void EmptyTemporaryFolder(const QString& folder);
