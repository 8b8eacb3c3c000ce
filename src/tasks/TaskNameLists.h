#pragma once

#include <QString>
#include <QStringList>

// The task editor's department and in-charge lists, most recently used first, at most kMaxNames.

// The name typed on a main task: an existing entry (letter case ignored) moves to the top and
// keeps its own spelling, a new one enters at the top; the oldest beyond the limit drop out. An
// empty text changes nothing.
void PutNameFirst(QStringList& names, const QString& text);

// The name typed on a sub-task: added at the end when no entry has exactly that text and the
// list is not full. An empty text changes nothing.
void AddNameIfAbsent(QStringList& names, const QString& text);
