/*
 * Asks for mail recipients. The constructor builds the widgets and then FormCreate loads the
 * history file (its path comes from the "EMailFilename" preference, with EMailHist.dat in the data
 * folder as the default) into the combo box. Ok checks the text with ParseRecipients, moves it to
 * the top of the list and accepts. The destructor runs FormDestroy, which writes the combo's items
 * back as the new history. Ask combines creating, presetting, running and reading the result in
 * one call.
 */
#include "mail/ui/TfrmChooseEMail.h"

#include "mail/EMailHistory.h"
#include "mail/MailAddressList.h"
#include "mail/MailError.h"
#include "storage/DataFileError.h"
#include "storage/DataFolder.h"
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChooseEMail::TfrmChooseEMail(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmChooseEMail"));
    setWindowTitle(QStringLiteral("Select E-Mail recipients"));

    lblInfo = new QLabel(
        QStringLiteral("Please select the email address you would like to send the mail to:"),
        this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    cbEMails = new QComboBox(this);
    cbEMails->setObjectName(QStringLiteral("cbEMails"));
    // Editable, with the combo box's own completer: case-insensitive, inline, from the first
    // character typed.
    cbEMails->setEditable(true);
    // Enter does not add the typed text as an item; btnOkClick does the inserting itself, at the
    // top.
    cbEMails->setInsertPolicy(QComboBox::NoInsert);
    cbEMails->setMaxVisibleItems(10);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmChooseEMail::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(cbEMails);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(327, 128);

    FormCreate();
}

TfrmChooseEMail::~TfrmChooseEMail() {
    FormDestroy();
}

void TfrmChooseEMail::FormCreate() {
    PreferenceStore store;
    store.SetProgramKey();
    m_historyPath = store.ReadValue(QStringLiteral("EMailFilename"),
                                    DataFilePath(QStringLiteral("EMailHist.dat")));
    try {
        m_history = LoadEMailHistory(m_historyPath);
        // This is set only after a successful load. A read error leaves it false, and FormDestroy
        // then skips the save.
        m_historyRead = true;
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
    cbEMails->clear();
    for (const QString& entry : m_history)
        if (cbEMails->findText(entry, Qt::MatchFixedString) < 0)
            cbEMails->addItem(entry);
    // The box starts empty: the history is offered, not chosen.
    cbEMails->setCurrentIndex(-1);
    cbEMails->setEditText(QString());
}

void TfrmChooseEMail::btnOkClick() {
    const QString text = cbEMails->currentText();
    // Recipients that could never be sent are said at once, and the dialog stays: the text
    // does not join the history. The history keeps a good text as it was typed.
    if (!text.trimmed().isEmpty()) {
        try {
            ParseRecipients(text);
        } catch (const MailError& error) {
            ShowInfoBox(ApplicationTitle(), error.text());
            cbEMails->setFocus();
            return;
        }
    }
    // For example, typed "BOB@x" with "bob@x" stored at index 3: that item is removed and "bob@x"
    // goes to index 0.
    const int found = cbEMails->findText(text, Qt::MatchFixedString);
    if (found < 0) {
        cbEMails->insertItem(0, text);
    } else {
        // The stored text wins over the typed one's letter case.
        const QString stored = cbEMails->itemText(found);
        cbEMails->removeItem(found);
        cbEMails->insertItem(0, stored);
    }
    cbEMails->setCurrentIndex(0);
    // The edit text is set to the stored spelling so Recipients returns that, not the typed case.
    cbEMails->setEditText(cbEMails->itemText(0));
    accept();
}

void TfrmChooseEMail::FormDestroy() {
    m_history.clear();
    // The collection stops at kMaxEMailHistory. The combo is most recent first, so the oldest
    // entries fall away.
    for (int i = 0; i < cbEMails->count() && m_history.size() < kMaxEMailHistory; ++i)
        if (!cbEMails->itemText(i).isEmpty())
            m_history.append(cbEMails->itemText(i));
    if (!m_historyRead)
        return;
    try {
        SaveEMailHistory(m_history, m_historyPath);
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

QString TfrmChooseEMail::Recipients() const {
    // Only btnOkClick calls accept, so any other way of closing gives an empty text.
    return result() == QDialog::Accepted ? cbEMails->currentText() : QString();
}

void TfrmChooseEMail::CentreOver(QWidget* caller) {
    if (!caller)
        return;
    const QRect frame = caller->window()->frameGeometry();
    // Centres the dialog on the caller's top-level frame. For example, a frame at 100,100 of
    // 800x600 and a dialog of 327x128 gives the position (337,336).
    move(frame.left() + frame.width() / 2 - width() / 2,
         frame.top() + frame.height() / 2 - height() / 2);
}

QString TfrmChooseEMail::Ask(QWidget* parent, const QString& preset) {
    TfrmChooseEMail dialog(parent);
    dialog.CentreOver(parent);
    // The preset goes in after FormCreate, which left the edit text empty.
    if (!preset.isEmpty())
        dialog.cbEMails->setEditText(preset);
    DialogSeam::Exec(dialog);
    // The dialog is destroyed at return, which runs FormDestroy and saves the history.
    return dialog.Recipients();
}
