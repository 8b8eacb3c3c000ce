#pragma once

#include "shell/OrganizerData.h"

#include <QStringList>

class TestEnvironment;

// The path of one kind's file, to point it elsewhere.
QString& PathOf(OrganizerData& data, OrganizerData::Kind kind);
// Each kind's file in the test's data folder, as a fresh start finds them.
void UseDataFolder(OrganizerData& data, const TestEnvironment& env);
// The names (addresses for News) in memory, in list order.
QStringList NamesOf(const OrganizerData& data, OrganizerData::Kind kind);
