/*
 * Each function builds the entry name with SmtpPasswordKey(server, user) and forwards the call to
 * Keyring, passing context and done through unchanged. So the same server and user pair always
 * reads, writes and removes the same entry.
 */
#include "mail/ui/MailKeyring.h"

#include "mail/MailSettings.h"

namespace MailKeyring {

void ReadPassword(const QString& server, const QString& user, QObject* context,
                  std::function<void(const Result&)> done) {
    Keyring::Read(SmtpPasswordKey(server, user), context, std::move(done));
}

void WritePassword(const QString& server, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done) {
    Keyring::Write(SmtpPasswordKey(server, user), password, context, std::move(done));
}

void DeletePassword(const QString& server, const QString& user, QObject* context,
                    std::function<void(const QString& error)> done) {
    Keyring::Remove(SmtpPasswordKey(server, user), context, std::move(done));
}

} // namespace MailKeyring
