#pragma once

#include <QString>

// Help > Update starts the updater that sits beside the program, handing it the program's update
// description: "<folder>Zubrel"  "<folder><program>.zbf" (each path in double quotes).
QString UpdaterCommandLine(const QString& programFilePath);
