#include "mail/MailSettings.h"

#include "storage/PreferenceStore.h"

namespace {
const QString kMailKey = QStringLiteral("EMail\\");
}

MailSettings MailSettings::Load(PreferenceStore& store) {
    store.SetProgramKey(kMailKey);
    MailSettings settings;
    settings.SMTPServer = store.ReadValue(QStringLiteral("SMTPServer"), QString());
    settings.EMailName = store.ReadValue(QStringLiteral("EMailName"), QString());
    settings.EMailAddr = store.ReadValue(QStringLiteral("EMailAddr"), QString());
    settings.SMTPUser = store.ReadValue(QStringLiteral("SMTPUser"), QString());
    return settings;
}

MailSettings MailSettings::Load() {
    PreferenceStore store;
    return Load(store);
}

void MailSettings::Save(PreferenceStore& store) const {
    store.SetProgramKey(kMailKey);
    store.WriteValue(QStringLiteral("SMTPServer"), SMTPServer);
    store.WriteValue(QStringLiteral("EMailName"), EMailName);
    store.WriteValue(QStringLiteral("EMailAddr"), EMailAddr);
    store.WriteValue(QStringLiteral("SMTPUser"), SMTPUser);
}

QString SmtpPasswordKey(const QString& server, const QString& user) {
    return QStringLiteral("smtp:%1@%2").arg(user, server.trimmed().toLower());
}
