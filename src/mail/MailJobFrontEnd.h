#pragma once

#include <QString>

#include <functional>

class QObject;
class TSendMailThread;

// What a mail job needs from the desktop: its progress window, a message box for a failure no
// caller takes, and a password from the keyring. The windowed part of the program installs one
// at start (InstallDesktopMailFrontEnd); without one, jobs still send, without a window.
class MailJobFrontEnd {
public:
    virtual ~MailJobFrontEnd() = default;

    // Main thread, before the job's thread starts: a top-level progress window that follows the
    // job and goes when the job is done.
    virtual void ShowProgressWindow(TSendMailThread& job) = 0;
    // Main thread: a failure that no caller reports itself.
    virtual void ShowFailure(const QString& text) = 0;
    // Main thread: reads the password of user on server from the keyring and calls done once,
    // on the main thread, unless context is gone by then. found is false with a text for the
    // user in error when there is no password or no keyring.
    using PasswordResult =
        std::function<void(bool found, const QString& password, const QString& error)>;
    virtual void ReadPassword(const QString& server, const QString& user, QObject* context,
                              PasswordResult done) = 0;

    static void Install(MailJobFrontEnd* frontEnd);
    static MailJobFrontEnd* Current();
};
