#pragma once

#include <QString>

#include <functional>

class QObject;

// Secrets in the desktop keyring, under the program's name and a key of the caller's (never in
// the settings file, never a plain-text copy). Every call returns at once and answers later on
// the main thread, unless context is gone by then; a keyring that does not answer in time counts
// as failed, so nothing ever waits on it.
namespace Keyring {

struct Result {
    enum Status { Found, NotFound, Failed };
    Status status = Failed;
    QString password; // Found only
    QString error;    // Failed only: why the keyring could not be used
};

void Read(const QString& key, QObject* context, std::function<void(const Result&)> done);
// done gets an empty text on success, else why it failed.
void Write(const QString& key, const QString& password, QObject* context,
           std::function<void(const QString& error)> done);
// Removing an entry that is not there succeeds.
void Remove(const QString& key, QObject* context, std::function<void(const QString& error)> done);

} // namespace Keyring
