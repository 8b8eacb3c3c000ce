#include "mail/MailSettings.h"

#include "shell/Settings.h"

// The mail settings are read and written by the program's settings object, the one place that
// knows their stored names. A store handed in reads the same settings file.

MailSettings MailSettings::Load(PreferenceStore& store) {
    Q_UNUSED(store);
    return Settings::Instance().Mail();
}

MailSettings MailSettings::Load() {
    return Settings::Instance().Mail();
}

void MailSettings::Save(PreferenceStore& store) const {
    Q_UNUSED(store);
    Settings::Instance().SetMail(*this);
}

QString SmtpPasswordKey(const QString& server, const QString& user) {
    return QStringLiteral("smtp:%1@%2").arg(user, server.trimmed().toLower());
}
