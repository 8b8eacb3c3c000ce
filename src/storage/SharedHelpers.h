#pragma once

#include <QString>
#include <QStringList>

// Small helpers the whole program shares.

// The path with the folder separator appended, unless it is empty or already ends with one.
QString AddTrailingBackslash(const QString& path);
// The program's version text ("1.0.0"); empty for any file but this program's own.
QString GetFileVersionText(const QString& filePath = QString());
// The gradient caption bars of the old desktop are never drawn here.
constexpr bool IsWindows98OrLater() {
    return false;
}
// "Corvath Dorvane 98": the caption of every message box.
const QString& ApplicationTitle();
// A stored text's lines, split where a CR LF or an LF CR pair ends one; the text after the last
// pair is always the last entry, as it stands (empty when the text ends with a pair). A lone CR
// or LF is no line end.
QStringList SplitAtLinePairs(const QString& text);
