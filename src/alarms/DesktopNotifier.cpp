/*
 * Posts, closes and listens to desktop notifications through the freedesktop notification service
 * on one D-Bus connection. Notify and Close send calls without waiting. The service's
 * ActionInvoked and NotificationClosed signals come back through two slots that pass them on as
 * this object's signals. A connection that is not up at construction subscribes to nothing and
 * makes every call a no-op.
 */
#include "alarms/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Bodies may carry markup for services that read it: an alarm's own text must never turn into
// it.
QString plainBody(const QString& text) {
    QString body = text;
    // CRLF becomes a single newline before escaping; toHtmlEscaped then turns <, > and & into
    // entities, so "a<b>" shows as written.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return body.toHtmlEscaped();
}

} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

void DesktopNotifier::Notify(const QString& summary, const QString& body,
                             const QStringList& actions, std::function<void(uint id)> posted) {
    if (!m_bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // critical: stays
    hints.insert(QStringLiteral("category"), QStringLiteral("x-dorvane.alarm"));
    // The arguments in the service's order: application name, 0 to post a new notification rather
    // than replace one, icon name, summary, body, actions, hints, and an expiry of 0, meaning it
    // does not expire on its own.
    call << QStringLiteral("Dorvane 98") << uint(0) << QStringLiteral("appointment-soon") << summary
         << plainBody(body) << actions << hints << int(0);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, posted = std::move(posted)] {
                watcher->deleteLater();
                // An error reply or an absent service makes the reply invalid, so posted is
                // skipped; the watcher frees itself either way.
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isValid() && posted)
                    posted(reply.value());
            });
}

void DesktopNotifier::Close(uint id) {
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    // Closing must not start a service that is not running; NoBlock sends the call without waiting
    // for its reply.
    call.setAutoStartService(false);
    m_bus.call(call, QDBus::NoBlock);
}

void DesktopNotifier::onActionInvoked(uint id, const QString& key) {
    emit ActionInvoked(id, key);
}

void DesktopNotifier::onClosed(uint id, uint reason) {
    Q_UNUSED(reason);
    emit Closed(id);
}
