#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>

// Desktop notifications (org.freedesktop.Notifications over D-Bus). Every call is asynchronous:
// where no notification service answers (no session bus, no daemon), nothing waits and nothing
// fails; the posted callback is simply never called.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // Posts a notification that stays until it is dismissed, with actions as pairs of a key and
    // its label. The texts are shown as plain text. posted gets the service's number for it.
    void Notify(const QString& summary, const QString& body, const QStringList& actions,
                std::function<void(uint id)> posted = {});
    // Takes a posted notification off the desktop.
    void Close(uint id);

signals:
    // The user chose one of the notification's actions.
    void ActionInvoked(uint id, const QString& key);
    // It left the desktop (expired, dismissed, closed by us).
    void Closed(uint id);

private slots:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
};
