#pragma once

#include <QString>

class PreferenceStore;

// The mail settings under "EMail\": the server, the user's name and address, and the optional
// user name for servers that want a login. The password is never here: it lives in the desktop
// keyring. They are read and written through the program's settings object (shell/Settings).
struct MailSettings {
    QString SMTPServer;
    QString EMailName;
    QString EMailAddr;
    QString SMTPUser;

    static MailSettings Load(PreferenceStore& store);
    static MailSettings Load();
    void Save(PreferenceStore& store) const;

    bool operator==(const MailSettings&) const = default;
};

// The keyring entry that holds the password of user on server (the "SMTPServer" setting): one
// per user and server, so a password is never offered to a server it was not given for.
QString SmtpPasswordKey(const QString& server, const QString& user);
