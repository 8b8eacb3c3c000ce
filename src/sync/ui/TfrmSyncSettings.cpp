/*
 * A dialog that edits the sync address, user name and interval in Settings and hands a newly typed
 * password to the keyring. problem() guards both btnOkClick and the public Save. Save stores the
 * boxes without writing a typed password. btnOkClick writes the password first and stores the
 * settings only once the keyring reports success.
 */
#include "sync/ui/TfrmSyncSettings.h"

#include "shell/Settings.h"
#include "sync/ui/SyncKeyring.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

TfrmSyncSettings::TfrmSyncSettings(Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("frmSyncSettings"));
    setWindowTitle(QStringLiteral("Sync settings"));
    auto* form = new QFormLayout;
    // Address and user name start from the settings, but the password box always starts empty
    // because the password is never read back here.
    ebxSyncUrl = new QLineEdit(m_settings.SyncUrl());
    ebxSyncUrl->setObjectName(QStringLiteral("ebxSyncUrl"));
    ebxSyncUrl->setPlaceholderText(QStringLiteral("https://calendar.example.com/"));
    ebxSyncUser = new QLineEdit(m_settings.SyncUser());
    ebxSyncUser->setObjectName(QStringLiteral("ebxSyncUser"));
    ebxSyncUser->setPlaceholderText(QStringLiteral("(no login)"));
    ebxSyncPassword = new QLineEdit;
    ebxSyncPassword->setObjectName(QStringLiteral("ebxSyncPassword"));
    ebxSyncPassword->setEchoMode(QLineEdit::Password);
    ebxSyncPassword->setPlaceholderText(QStringLiteral("(unchanged; kept in the keyring)"));
    spnSyncInterval = new QSpinBox;
    spnSyncInterval->setObjectName(QStringLiteral("spnSyncInterval"));
    // 0 is the minimum, so it shows the special text instead of "0 minutes"; the top of the range
    // is one day.
    spnSyncInterval->setRange(0, 24 * 60);
    spnSyncInterval->setSuffix(QStringLiteral(" minutes"));
    spnSyncInterval->setSpecialValueText(QStringLiteral("Only on demand"));
    spnSyncInterval->setValue(m_settings.SyncIntervalMinutes());
    form->addRow(QStringLiteral("Calendar or server &address:"), ebxSyncUrl);
    form->addRow(QStringLiteral("&User name:"), ebxSyncUser);
    form->addRow(QStringLiteral("&Password:"), ebxSyncPassword);
    form->addRow(QStringLiteral("Sync &every:"), spnSyncInterval);

    lblSyncStatus = new QLabel;
    lblSyncStatus->setObjectName(QStringLiteral("lblSyncStatus"));
    lblSyncStatus->setTextFormat(Qt::PlainText);
    lblSyncStatus->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOk = buttons->button(QDialogButtonBox::Ok);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // OK goes to btnOkClick rather than the button box's accepted signal, which is left
    // unconnected, so the dialog closes only when btnOkClick calls accept().
    connect(btnOk, &QPushButton::clicked, this, &TfrmSyncSettings::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblSyncStatus);
    layout->addWidget(buttons);
}

QString TfrmSyncSettings::problem() const {
    const QString text = ebxSyncUrl->text().trimmed();
    if (text.isEmpty())
        return {}; // no sync
    const QUrl url(text);
    // QUrl parses text without a scheme or host too, so both are checked: "calendar.example.com"
    // has neither and is refused.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QStringLiteral("The address must begin with https:// (or http:// for a server "
                              "without a login).");
    if (!ebxSyncPassword->text().isEmpty() && url.scheme() != QLatin1String("https"))
        return QStringLiteral("The password is sent only over https: use an https:// address.");
    // A user name is required only when a password is typed; a user name with an empty password
    // box passes.
    if (!ebxSyncPassword->text().isEmpty() && ebxSyncUser->text().trimmed().isEmpty())
        return QStringLiteral("A password needs a user name.");
    return {};
}

void TfrmSyncSettings::store() {
    // The password never goes through here; only the trimmed address and user name and the
    // interval reach Settings.
    m_settings.SetSyncAccount(ebxSyncUrl->text().trimmed(), ebxSyncUser->text().trimmed());
    m_settings.SetSyncIntervalMinutes(spnSyncInterval->value());
    emit Saved();
}

bool TfrmSyncSettings::Save() {
    if (const QString why = problem(); !why.isEmpty()) {
        lblSyncStatus->setText(why);
        return false;
    }
    store();
    return true;
}

void TfrmSyncSettings::btnOkClick() {
    if (const QString why = problem(); !why.isEmpty()) {
        lblSyncStatus->setText(why);
        return;
    }
    if (ebxSyncPassword->text().isEmpty()) {
        store();
        accept();
        return;
    }
    // OK stays disabled while the keyring write is pending, so a second click cannot start
    // another; with this as context, the answer is dropped if the dialog is gone by then.
    btnOk->setEnabled(false);
    lblSyncStatus->setText(QStringLiteral("Storing the password in the keyring..."));
    SyncKeyring::WritePassword(ebxSyncUrl->text().trimmed(), ebxSyncUser->text().trimmed(),
                               ebxSyncPassword->text(), this, [this](const QString& error) {
                                   btnOk->setEnabled(true);
                                   // On failure the dialog stays open with the reason and the
                                   // typed password, so OK can be tried again.
                                   if (!error.isEmpty()) {
                                       lblSyncStatus->setText(
                                           QStringLiteral("The password could not be stored in "
                                                          "the keyring: %1")
                                               .arg(error));
                                       return;
                                   }
                                   ebxSyncPassword->clear();
                                   store();
                                   accept();
                               });
}
