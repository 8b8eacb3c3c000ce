/*
 * Opens the alarm windows as top-level widgets and keeps no list of them: the popups are found
 * again by scanning QApplication's top-level widgets, which lets OpenPopups, DismissAll and
 * updateDismissAll be static. ShowPopup places each new popup by how many are already open, passes
 * its snooze on to the Snooze callback, and refreshes every popup's Dismiss all button. Where the
 * setting allows, it also posts a notification. The notifier is made on first use, and m_notified
 * maps a notification id to its popup in both directions of closing.
 */
#include "alarms/ui/DesktopAlarmFrontEnd.h"

#include "alarms/DesktopNotifier.h"
#include "alarms/ui/TfrmPlaySound.h"
#include "alarms/ui/TfrmPopup.h"
#include "shell/Settings.h"
#include "storage/Clock.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Where a new popup goes: a little below and to the right of the last, so that several popups
// of one pass are all seen.
void placePopup(TfrmPopup* popup, int shown) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint step(24, 24);
    // The offset repeats every 8 popups. The third popup (shown 2) sits 48 px right and down from
    // the centre, and the ninth is centred again.
    popup->move(area.center() - popup->rect().center() + step * (shown % 8));
}

const QString kDismiss = QStringLiteral("dismiss");
const QString kSnooze10 = QStringLiteral("snooze-10");

} // namespace

DesktopAlarmFrontEnd::DesktopAlarmFrontEnd() = default;
DesktopAlarmFrontEnd::~DesktopAlarmFrontEnd() = default;

QList<TfrmPopup*> DesktopAlarmFrontEnd::OpenPopups() {
    QList<TfrmPopup*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<TfrmPopup*>(w); popup && popup->isVisible())
            open << popup;
    return open;
}

void DesktopAlarmFrontEnd::DismissAll() {
    for (TfrmPopup* popup : OpenPopups())
        popup->close();
}

void DesktopAlarmFrontEnd::updateDismissAll() {
    const QList<TfrmPopup*> open = OpenPopups();
    for (TfrmPopup* popup : open)
        popup->btnDismissAll->setVisible(open.size() > 1);
}

QString DesktopAlarmFrontEnd::PlaySound(const TAlarm& alarm) {
    auto* window = new TfrmPlaySound;
    const QString error = window->Play(alarm.SoundOption, alarm.Name);
    // The popup tells of it; the window would only show the same.
    if (!error.isEmpty())
        window->close();
    return error;
}

void DesktopAlarmFrontEnd::ShowPopup(const AlarmPopup& shown) {
    auto* popup = new TfrmPopup(shown);
    // The count is taken before show(), so the new popup is not among the open ones yet: the first
    // popup gets 0 and sits centred.
    placePopup(popup, OpenPopups().size());
    QObject::connect(popup, &TfrmPopup::SnoozeRequested, popup,
                     [this](const TAlarm& alarm, TDateTime until) {
                         if (Snooze)
                             Snooze(alarm, until);
                     });
    QObject::connect(popup, &TfrmPopup::DismissAllRequested, popup,
                     &DesktopAlarmFrontEnd::DismissAll);
    // A closed popup is deleted later: the others are counted again once it has gone.
    QObject::connect(popup, &QObject::destroyed, qApp,
                     [] { QTimer::singleShot(0, qApp, &DesktopAlarmFrontEnd::updateDismissAll); });
    popup->show();
    popup->raise();
    // This runs after show() so that the new popup is counted. With two open, both show the
    // button; with one, it is hidden.
    updateDismissAll();
    if (Settings::Instance().DesktopNotifications())
        notify(popup);
}

void DesktopAlarmFrontEnd::notify(TfrmPopup* popup) {
    if (!m_notifier) {
        m_notifier = std::make_unique<DesktopNotifier>();
        QObject::connect(m_notifier.get(), &DesktopNotifier::ActionInvoked, m_notifier.get(),
                         [this](uint id, const QString& key) { notificationAction(id, key); });
        QObject::connect(m_notifier.get(), &DesktopNotifier::Closed, m_notifier.get(),
                         [this](uint id) { m_notified.remove(id); });
    }
    // The service answers through the callback later. By then the popup may have been closed and
    // deleted, which the QPointer reveals.
    const QPointer<TfrmPopup> guard(popup);
    DesktopNotifier* notifier = m_notifier.get();
    m_notifier->Notify(
        popup->Alarm().Name, popup->Text(),
        {kDismiss, QStringLiteral("Dismiss"), kSnooze10, QStringLiteral("Snooze 10 minutes")},
        [this, guard, notifier](uint id) {
            // Dismissed before the service answered: the notification goes too.
            if (!guard) {
                notifier->Close(id);
                return;
            }
            m_notified.insert(id, guard);
            // Removing the id first means no Close is sent for a notification that the service
            // already reported closed or that an action already took.
            QObject::connect(guard.data(), &QObject::destroyed, notifier, [this, notifier, id] {
                if (m_notified.remove(id))
                    notifier->Close(id);
            });
        });
}

void DesktopAlarmFrontEnd::notificationAction(uint id, const QString& key) {
    // take removes the entry, so the popup's later destruction sends no Close for this id.
    const QPointer<TfrmPopup> popup = m_notified.take(id);
    if (!popup)
        return;
    if (key == kSnooze10)
        popup->Snooze(TfrmPopup::SnoozeUntil(TfrmPopup::Minutes10, Clock::Now()));
    else if (key == kDismiss)
        popup->close();
}
