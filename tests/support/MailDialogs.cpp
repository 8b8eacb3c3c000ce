/*
 * Test helpers for the mail windows: one queues an answer for the next recipient chooser, the
 * other picks the mail progress windows out of the application's top-level widgets.
 */
#include "MailDialogs.h"

#include "mail/ui/TfrmChooseEMail.h"
#include "mail/ui/TfrmEMailSend.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>

void AnswerEMailChooser(const QString& recipients) {
    DialogSeam::QueueAnswer([recipients](QDialog* dialog) {
        auto* chooser = qobject_cast<TfrmChooseEMail*>(dialog);
        // A dialog of another type, or a null recipients string, gets Rejected; an empty but
        // non-null string is still typed in and accepted.
        if (!chooser || recipients.isNull())
            return int(QDialog::Rejected);
        chooser->cbEMails->setEditText(recipients);
        chooser->btnOkClick();
        return int(QDialog::Accepted);
    });
}

QList<TfrmEMailSend*> EMailProgressWindows() {
    QList<TfrmEMailSend*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmEMailSend*>(widget))
            windows << window;
    return windows;
}
