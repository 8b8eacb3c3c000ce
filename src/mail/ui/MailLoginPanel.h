#pragma once

#include "mail/MailSettings.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The login part of the E-Mail options: the optional SMTP user name ("SMTPUser" under
// "EMail\"), its password (kept in the desktop keyring, never in the settings file) and a
// "Send test mail" button that mails the user's own address through the settings as they
// stand in the dialog.
class MailLoginPanel : public QWidget {
    Q_OBJECT
public:
    explicit MailLoginPanel(QWidget* parent = nullptr);

    // The server, name and address as the dialog's boxes hold them now (the user name comes
    // from this panel). Without it the stored settings are used.
    std::function<MailSettings()> CurrentSettings;

    // The user name from the settings; the password is read from the keyring in the background.
    // A keyring that is missing or locked leaves a line on the panel, never a wait.
    void Load();
    // The user name into the settings; a changed password into the keyring.
    void Save();

    QLineEdit* ebxSMTPUser = nullptr;
    QLineEdit* ebxSMTPPassword = nullptr;
    QLabel* lblKeyring = nullptr;
    QPushButton* btnSendTestMail = nullptr;
    QLabel* lblTestMail = nullptr;

public slots:
    void btnSendTestMailClick();

signals:
    // The keyring answered Load (for tests and for the dialog's own use).
    void PasswordLoaded();

private:
    MailSettings currentSettings() const;

    QString m_loadedKey; // the keyring entry the password box was filled from
    bool m_passwordEdited = false;
};
