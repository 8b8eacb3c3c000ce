#pragma once

#include <QList>
#include <QString>

class TfrmEMailSend;

// The mail windows as a test at the desk meets them.

// Answers the next recipient chooser with recipients typed in and Ok, or cancels it when
// recipients is null.
void AnswerEMailChooser(const QString& recipients);
// The mail jobs' progress windows that still exist, shown or not.
QList<TfrmEMailSend*> EMailProgressWindows();
