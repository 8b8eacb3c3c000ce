#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A text as the search compares it: accents dropped (decomposed, the combining marks left out)
// and case folded, so that "Café" and "CAFE" read the same.
QString FoldForSearch(QStringView text);

// The words of what the user typed, folded; empty when there are none.
QStringList SearchWords(const QString& typed);
