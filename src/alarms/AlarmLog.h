#pragma once

#include <QLoggingCategory>
#include <QString>

// Where the alarms tell what they skipped on purpose: an alarm whose schedule cannot be
// computed, an action that failed beyond what it reports itself.
Q_DECLARE_LOGGING_CATEGORY(lcAlarms)

// The text of the error being handled, inside a catch block.
QString CurrentErrorText();
