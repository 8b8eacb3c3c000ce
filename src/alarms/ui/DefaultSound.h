#pragma once

#include <QString>

// The chime shipped with the program: "Default.Wav" in the data folder, which the alarm editor
// offers as every new alarm's sound. Copied there from the program's resources when missing;
// a file the user put there is kept. Returns the file's path.
QString InstallDefaultSound();
