#pragma once

#include "shell/OptionValues.h"

#include <QPixmap>

// What the Options dialog and the first-run wizard change in the main window. The main window
// implements it; the dialogs only talk to this.
class OptionsTarget {
public:
    virtual ~OptionsTarget() = default;

    // The navigation bar's menu check ("View NavBar") and the start page choice (1 Home, 2 last
    // used page) live in the main window, not in the stored options.
    virtual bool NavBarVisible() const = 0;
    virtual void SetNavBarVisible(bool visible) = 0;
    virtual int StartPageChoice() const = 0;
    virtual void SetStartPageChoice(int choice) = 0;

    // ApplyOptions: what the main window shows of the options, the navigation bar picture and
    // the list colours (then RebuildListImages). Everything else is read from the settings
    // where it is needed.
    virtual void ApplyOptionValues(const OptionValues& values) = 0;
    // The wizard shows a picked picture on the navigation bar at once, without storing it.
    virtual void ShowNavBarPicture(int index) = 0;
};
