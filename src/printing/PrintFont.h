#pragma once

#include "printing/PrintSettings.h"

#include <QColor>
#include <QFont>
#include <QString>

// A font as the page printer and the item layouts use it: sizes in points, so that a layout can
// say "two points larger" or "bold and underlined" and hand it back. The page printer turns it
// into a QFont of its own device units when it writes.
struct PrintFont {
    QString Name = QStringLiteral("Courier New");
    double Size = 9.75; // points; 13 pixels on a 96 dots-per-inch screen
    int Style = 0;      // FontStyleBit bits
    QColor Color = Qt::black;
    int Pitch = 0; // 0 default, 1 variable, 2 fixed
    int Charset = 1;

    // The stored size in points wins; a missing or unusable size falls back to the height in
    // pixels (96 dots per inch), then to 8 points.
    static PrintFont FromStored(const StoredFont& stored);

    // A font of this name and size, pixel-sized for a device of unitsPerInch.
    QFont ToQFont(double unitsPerInch) const;

    bool operator==(const PrintFont&) const = default;
};

// A colour as the settings and layouts write it: 0xBBGGRR. Negative values (the old system
// colours) read as black.
QColor ColorFromBgr(int bgr);
