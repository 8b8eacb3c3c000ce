/*
 * Holds the SMTP login box of the mail options. Load puts the stored user name in the box, records
 * which keyring entry belongs to it and starts an asynchronous keyring read that fills the
 * password box later. Save writes the user name to the preferences and then writes or removes the
 * keyring entry. It uses m_passwordEdited and m_loadedKey to decide whether the keyring needs to
 * change. The test button sends a mail to the user's own address, using the dialog's current
 * values through currentSettings.
 */
#include "mail/ui/MailLoginPanel.h"

#include "mail/TSendMailThread.h"
#include "mail/ui/MailKeyring.h"
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

MailLoginPanel::MailLoginPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MailLoginPanel"));
    auto* group =
        new QGroupBox(QStringLiteral(" Server login (only if your server asks for one) "), this);

    ebxSMTPUser = new QLineEdit(group);
    ebxSMTPUser->setObjectName(QStringLiteral("ebxSMTPUser"));
    ebxSMTPUser->setPlaceholderText(QStringLiteral("e.g. john.smith"));
    ebxSMTPPassword = new QLineEdit(group);
    ebxSMTPPassword->setObjectName(QStringLiteral("ebxSMTPPassword"));
    ebxSMTPPassword->setEchoMode(QLineEdit::Password);
    // textEdited fires only for typing, not for setText, so this flag tells user input apart from
    // the keyring filling the box.
    connect(ebxSMTPPassword, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });

    lblKeyring = new QLabel(group);
    lblKeyring->setObjectName(QStringLiteral("lblKeyring"));
    lblKeyring->setTextFormat(Qt::PlainText);
    lblKeyring->setWordWrap(true);

    btnSendTestMail = new QPushButton(QStringLiteral("Send test mail"), group);
    btnSendTestMail->setObjectName(QStringLiteral("btnSendTestMail"));
    connect(btnSendTestMail, &QPushButton::clicked, this, &MailLoginPanel::btnSendTestMailClick);
    lblTestMail = new QLabel(group);
    lblTestMail->setObjectName(QStringLiteral("lblTestMail"));
    lblTestMail->setTextFormat(Qt::PlainText);
    lblTestMail->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User name :"), ebxSMTPUser);
    form->addRow(QStringLiteral("Password :"), ebxSMTPPassword);
    auto* test = new QHBoxLayout;
    test->addWidget(btnSendTestMail);
    test->addWidget(lblTestMail, 1);
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(form);
    inner->addWidget(lblKeyring);
    inner->addLayout(test);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);
}

MailSettings MailLoginPanel::currentSettings() const {
    // The server, name and address come from the dialog's callback when one is set. The user name
    // always comes from this box, trimmed, so "  bob " becomes "bob".
    MailSettings settings = CurrentSettings ? CurrentSettings() : MailSettings::Load();
    settings.SMTPUser = ebxSMTPUser->text().trimmed();
    return settings;
}

void MailLoginPanel::Load() {
    ebxSMTPUser->setText(MailSettings::Load().SMTPUser);
    // The box and the flag are reset before each read, so a password from an earlier Load never
    // carries over to another user.
    ebxSMTPPassword->clear();
    m_passwordEdited = false;
    lblKeyring->clear();
    const MailSettings settings = currentSettings();
    // m_loadedKey records the entry the password belongs to. Save compares against it to tell
    // whether the server or user changed.
    m_loadedKey = SmtpPasswordKey(settings.SMTPServer, settings.SMTPUser);
    // With no user name there is nothing to read, so the signal goes out at once and anyone
    // waiting for it is not left waiting.
    if (settings.SMTPUser.isEmpty()) {
        emit PasswordLoaded();
        return;
    }
    lblKeyring->setText(QStringLiteral("Reading the password from the keyring..."));
    MailKeyring::ReadPassword(
        settings.SMTPServer, settings.SMTPUser, this, [this](const MailKeyring::Result& result) {
            switch (result.status) {
            case MailKeyring::Result::Found:
                lblKeyring->clear();
                // If the user typed a password before the keyring answered, the typed text wins.
                if (!m_passwordEdited)
                    ebxSMTPPassword->setText(result.password);
                break;
            case MailKeyring::Result::NotFound:
                lblKeyring->setText(QStringLiteral("No password is stored for this user yet."));
                break;
            case MailKeyring::Result::Failed:
                lblKeyring->setText(
                    QStringLiteral("The desktop keyring is not available (%1): the password "
                                   "cannot be kept, but a test mail can still use it.")
                        .arg(result.error));
                break;
            }
            // The signal is emitted after every outcome, including NotFound and Failed.
            emit PasswordLoaded();
        });
}

void MailLoginPanel::Save() {
    const MailSettings settings = currentSettings();
    PreferenceStore store;
    store.SetProgramKey(QStringLiteral("EMail\\"));
    store.WriteValue(QStringLiteral("SMTPUser"), settings.SMTPUser);
    // With no user name the keyring is left alone; any stored entry stays.
    if (settings.SMTPUser.isEmpty())
        return;

    const QString password = ebxSMTPPassword->text();
    // moved is true when the server or user differs from the loaded pair. For example, user "a"
    // changed to "b" means the password must be written under the new entry even though it was not
    // retyped.
    const bool moved = SmtpPasswordKey(settings.SMTPServer, settings.SMTPUser) != m_loadedKey;
    // The keyring answers after the dialog has gone, so a failure is told in a message box.
    auto tell = [](const QString& error) {
        if (!error.isEmpty())
            ShowInfoBox(ApplicationTitle(),
                        QStringLiteral("The SMTP password could not be stored in the keyring: ") +
                            error);
    };
    // Write when there is a password and it was typed or its entry moved. Delete only when the
    // user cleared the box themselves. An unedited password under the same entry, or an empty box
    // the user never touched, changes nothing.
    if (!password.isEmpty() && (m_passwordEdited || moved))
        MailKeyring::WritePassword(settings.SMTPServer, settings.SMTPUser, password, qApp, tell);
    else if (password.isEmpty() && m_passwordEdited)
        MailKeyring::DeletePassword(settings.SMTPServer, settings.SMTPUser, qApp, tell);
}

void MailLoginPanel::btnSendTestMailClick() {
    const MailSettings settings = currentSettings();
    // The test mail goes to the sender's own address, so without one there is no recipient.
    if (settings.EMailAddr.trimmed().isEmpty()) {
        lblTestMail->setText(QStringLiteral("Enter your e-mail address first: the test mail "
                                            "goes to it."));
        return;
    }
    auto* job = new TSendMailThread;
    job->Host = settings.SMTPServer;
    job->SenderName = settings.EMailName;
    job->SenderAddress = settings.EMailAddr;
    job->SendTo = settings.EMailAddr;
    job->UserName = settings.SMTPUser;
    // A password is only sent along with a user name; an empty user means no login.
    job->Password = settings.SMTPUser.isEmpty() ? QString() : ebxSMTPPassword->text();
    job->Subject = QStringLiteral("Dorvane 98 test mail");
    job->Caption = QStringLiteral("Test mail");
    job->Body = QStringLiteral("This mail was sent by %1 to try its e-mail settings.\r\n"
                               "\r\nSMTP server: %2\r\n")
                    .arg(ApplicationTitle(), settings.SMTPServer);
    job->ShowProgress = true;
    // The failure may come after the panel is destroyed. The QPointer then reads as null and the
    // text goes to a message box instead.
    QPointer<MailLoginPanel> panel(this);
    job->OnFailure = [panel](const QString& error) {
        const QString text = QStringLiteral("The test mail failed: ") + error;
        if (panel)
            panel->lblTestMail->setText(text);
        else
            ShowInfoBox(ApplicationTitle(), text);
    };
    const QString address = settings.EMailAddr.trimmed();
    // The panel is the receiver, so Qt drops this connection if the panel goes away. Only success
    // is shown here; failure goes through OnFailure.
    connect(job, &TSendMailThread::MailDone, this, [this, address](bool sent) {
        if (sent)
            lblTestMail->setText(QStringLiteral("The test mail went to %1.").arg(address));
    });
    lblTestMail->setText(QStringLiteral("Sending the test mail..."));
    job->Start();
}
