#pragma once

#include "storage/ui/Keyring.h"

// The SMTP password in the desktop keyring, under the server and user it belongs to.
namespace MailKeyring {

using Result = Keyring::Result;

void ReadPassword(const QString& server, const QString& user, QObject* context,
                  std::function<void(const Result&)> done);
// done gets an empty text on success, else why it failed.
void WritePassword(const QString& server, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done);
void DeletePassword(const QString& server, const QString& user, QObject* context,
                    std::function<void(const QString& error)> done);

} // namespace MailKeyring
