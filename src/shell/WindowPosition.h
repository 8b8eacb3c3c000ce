#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

class PreferenceStore;

// Where the main window was, under the program key + "Dorvane98.INI\frmDorvane\":
// - "Geometry": the whole frame as QWidget::saveGeometry() gives it (base64 text), restoring the
//   frame and the title bar where they were, maximized or not;
// - "Top", "Left" (the frame's top-left corner), "Width", "Height" (the inner size) as decimal
//   text and "MyWindowState" "True" or "False", written beside it for older versions and read
//   when no "Geometry" was stored yet, so that a position kept by an older version is not lost.
//   A maximized window stores only "MyWindowState" = "True" there, so its last normal bounds stay.
// Nothing stored at all (the first run): the window manager places the window.
struct WindowPosition {
    QByteArray Geometry;
    QRect Bounds;           // the older values; valid only with HasBounds
    bool HasBounds = false; // all four numbers are stored and readable
    bool Maximized = false;

    static QString KeyPath();
    static WindowPosition Load(PreferenceStore& store);
    void Save(PreferenceStore& store) const;

    // `frame` moved (and shrunk where needed) to lie wholly on the screen it overlaps most, or
    // on the first of `screens` when it overlaps none; unchanged when it is wholly on one.
    static QRect KeptOnScreen(const QRect& frame, const QList<QRect>& screens);
};
