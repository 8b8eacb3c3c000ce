/*
 * Connects the mail jobs to the desktop: it opens a progress window for a job, shows a failure
 * text in an info box titled with the application title, and reads the SMTP password from the
 * keyring. The keyring's three possible answers become one done(ok, password, message) call.
 * InstallDesktopMailFrontEnd registers a function-static instance with MailJobFrontEnd::Install,
 * so the registered pointer stays valid until the program exits.
 */
#include "mail/ui/DesktopMailFrontEnd.h"

#include "mail/ui/MailKeyring.h"
#include "mail/ui/TfrmEMailSend.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

void DesktopMailFrontEnd::ShowProgressWindow(TSendMailThread& job) {
    // The window has no parent; it deletes itself when the job emits MailDone, through the
    // connection made in its constructor.
    auto* window = new TfrmEMailSend(job);
    window->ShowBesideOthers();
}

void DesktopMailFrontEnd::ShowFailure(const QString& text) {
    ShowInfoBox(ApplicationTitle(), text);
}

void DesktopMailFrontEnd::ReadPassword(const QString& server, const QString& user, QObject* context,
                                       PasswordResult done) {
    MailKeyring::ReadPassword(
        server, user, context, [user, done](const MailKeyring::Result& result) {
            // Only Found reports success. NotFound and Failed both pass an empty password with a
            // text naming the user, and Failed also adds the keyring's error.
            switch (result.status) {
            case MailKeyring::Result::Found:
                done(true, result.password, QString());
                break;
            case MailKeyring::Result::NotFound:
                done(false, QString(),
                     QStringLiteral(
                         "No password is stored for the SMTP user \"%1\": enter it on the "
                         "E-Mail tab of the Options.")
                         .arg(user));
                break;
            case MailKeyring::Result::Failed:
                done(false, QString(),
                     QStringLiteral(
                         "The password of the SMTP user \"%1\" could not be read from the "
                         "keyring: %2")
                         .arg(user, result.error));
                break;
            }
        });
}

void InstallDesktopMailFrontEnd() {
    static DesktopMailFrontEnd frontEnd;
    MailJobFrontEnd::Install(&frontEnd);
}
