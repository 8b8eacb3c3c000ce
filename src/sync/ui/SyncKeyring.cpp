/*
 * Connects the sync's password lookup and the settings dialog's password write to the desktop
 * keyring, both keyed by SyncPassword::Key of the address and user name.
 */
#include "sync/ui/SyncKeyring.h"

#include "storage/ui/Keyring.h"
#include "sync/SyncPassword.h"

namespace SyncKeyring {

void Install() {
    SyncPassword::Install([](const QString& url, const QString& user, QObject* context,
                             SyncPassword::Result done) {
        // Each lookup reads the keyring asynchronously and maps its outcomes onto done: found
        // gives the password, while absent or failed give the user a reason, the failure with the
        // keyring's own error.
        Keyring::Read(SyncPassword::Key(url, user), context, [done](const Keyring::Result& r) {
            if (r.status == Keyring::Result::Found)
                done(true, r.password, {});
            else if (r.status == Keyring::Result::NotFound)
                done(false, {},
                     QStringLiteral("no sync password is in the keyring (View > Sync settings)"));
            else
                done(false, {},
                     QStringLiteral("the sync password cannot be read from the keyring: %1")
                         .arg(r.error));
        });
    });
}

void WritePassword(const QString& url, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done) {
    Keyring::Write(SyncPassword::Key(url, user), password, context, std::move(done));
}

} // namespace SyncKeyring
