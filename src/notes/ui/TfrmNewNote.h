#pragma once

#include "storage/DateTimeValue.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The note editor: name, text, importance and the three dates (shown only). The command that
// opens it sets the caption and fills it, and takes the values back after Ok.
class TfrmNewNote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewNote(QWidget* parent = nullptr);

    // 1 with "Important" chosen, else 2 with "Normal" chosen, else 3.
    qint32 Importance() const;
    // 1, 2 or 3 choose their button; any other value leaves the choice as it is.
    void SetImportance(qint32 importance);
    // The text with CR LF line breaks, as notes keep it.
    QString Contents() const;
    void SetContents(const QString& contents);
    void ShowDates(TDateTime entered, TDateTime modified, TDateTime read);

    QLineEdit* ebxName = nullptr;
    QPlainTextEdit* mmoContents = nullptr;
    QRadioButton* rbImportant = nullptr;
    QRadioButton* rbMedium = nullptr;
    QRadioButton* rbLow = nullptr;
    QLabel* ebxDateEntered = nullptr;
    QLabel* ebxDateModified = nullptr;
    QLabel* ebxDateRead = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
