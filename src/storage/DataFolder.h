#pragma once

#include <QString>

// The folder that holds the data files, "Temporary" and "Default.Wav": $DORVANE_HOME when set
// (tests and portable use), else ~/.local/share/Dorvane/ (the XDG data folder). Always ends in
// a slash; created when missing.
QString DataFolder();
// DataFolder() followed by name.
QString DataFilePath(const QString& name);
QString TemporaryFolder();
