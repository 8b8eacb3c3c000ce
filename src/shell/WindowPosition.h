#pragma once

#include <QRect>

class PreferenceStore;

// Where the main window was: "Top", "Left", "Width", "Height" as decimal text and
// "MyWindowState" "True" or "False", under the program key + "Dorvane98.INI\frmDorvane\".
// A maximized window stores only "MyWindowState" = "True", so its last normal bounds stay.
struct WindowPosition {
    QRect Bounds;
    bool Maximized = false;

    static QString KeyPath();
    // Each number falls back to its part of `defaults` when missing or not a number.
    static WindowPosition Load(PreferenceStore& store, const QRect& defaults);
    void Save(PreferenceStore& store) const;
};
