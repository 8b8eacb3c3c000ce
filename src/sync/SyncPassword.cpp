/*
 * Keeps the installed keyring reader in a function-local static and routes Read to it; without
 * one, Read reports failure on a later event-loop turn.
 */
#include "sync/SyncPassword.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

SyncPassword::Reader& installed() {
    static SyncPassword::Reader reader;
    return reader;
}

} // namespace

namespace SyncPassword {

void Install(Reader reader) {
    installed() = std::move(reader);
}

void Read(const QString& url, const QString& user, QObject* context, Result done) {
    if (installed()) {
        installed()(url, user, context, std::move(done));
        return;
    }
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, context, [guard, done = std::move(done)] {
        if (guard)
            done(false, {}, QStringLiteral("the desktop keyring is not available"));
    });
}

QString Key(const QString& url, const QString& user) {
    const QUrl address(url.trimmed());
    return QStringLiteral("caldav:%1@%2").arg(user, address.host().toLower());
}

} // namespace SyncPassword
