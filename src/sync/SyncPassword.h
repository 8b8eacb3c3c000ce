#pragma once

#include <QString>

#include <functional>

class QObject;

// Where the sync's password comes from: the desktop keyring, which the windowed part of the
// program installs at start (SyncKeyring). The core reaches it only through this.
namespace SyncPassword {

// found false with a text for the user in error when there is no password or no keyring.
using Result = std::function<void(bool found, const QString& password, const QString& error)>;
using Reader =
    std::function<void(const QString& url, const QString& user, QObject* context, Result done)>;

void Install(Reader reader);
// Calls done once, later, unless context is gone by then.
void Read(const QString& url, const QString& user, QObject* context, Result done);
// The keyring entry of an account.
QString Key(const QString& url, const QString& user);

} // namespace SyncPassword
