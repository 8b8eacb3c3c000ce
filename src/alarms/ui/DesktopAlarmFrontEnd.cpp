#include "alarms/ui/DesktopAlarmFrontEnd.h"

#include "alarms/ui/TfrmPlaySound.h"
#include "alarms/ui/TfrmPopup.h"

#include <QApplication>
#include <QScreen>

namespace {

// Where a new popup goes: a little below and to the right of the last, so that several popups
// of one pass are all seen.
void placePopup(TfrmPopup* popup) {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != popup && qobject_cast<TfrmPopup*>(w) && w->isVisible())
            ++shown;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint step(24, 24);
    popup->move(area.center() - popup->rect().center() + step * (shown % 8));
}

} // namespace

QString DesktopAlarmFrontEnd::PlaySound(const TAlarm& alarm) {
    auto* window = new TfrmPlaySound;
    const QString error = window->Play(alarm.SoundOption, alarm.Name);
    // The popup tells of it; the window would only show the same.
    if (!error.isEmpty())
        window->close();
    return error;
}

void DesktopAlarmFrontEnd::ShowPopup(const QString& name, const QString& text, bool late) {
    auto* popup = new TfrmPopup(name, text, late);
    placePopup(popup);
    popup->show();
    popup->raise();
}
