#pragma once

#include <QString>

#include <functional>

class QObject;

// The sync password in the desktop keyring (never in the settings file). Calls return at once
// and answer later on the main thread, unless context is gone by then; a keyring that does not
// answer in time counts as failed, so nothing ever waits on it.
namespace SyncKeyring {

// Makes the keyring the sync's password source (SyncPassword). Once, at start.
void Install();
// done gets an empty text on success, else why it failed.
void WritePassword(const QString& url, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done);

} // namespace SyncKeyring
