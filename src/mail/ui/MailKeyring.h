#pragma once

#include <QString>

#include <functional>

class QObject;

// The SMTP password in the desktop keyring (never in the settings file). Every call returns at
// once and answers later on the main thread, unless context is gone by then; a keyring that
// does not answer in time counts as missing, so nothing ever waits on it.
namespace MailKeyring {

struct Result {
    enum Status { Found, NotFound, Failed };
    Status status = Failed;
    QString password; // Found only
    QString error;    // Failed only: why the keyring could not be used
};

void ReadPassword(const QString& server, const QString& user, QObject* context,
                  std::function<void(const Result&)> done);
// done gets an empty text on success, else why it failed.
void WritePassword(const QString& server, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done);
void DeletePassword(const QString& server, const QString& user, QObject* context,
                    std::function<void(const QString& error)> done);

} // namespace MailKeyring
