#pragma once

#include "storage/DateTimeValue.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Asks for a range of dates, From and To, and optionally one switch below them. Both dates
// start on today; a From after To is refused with a message.
class TfrmSelectDateRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDateRange(QWidget* parent = nullptr);

    TDateTime StartDate() const;
    TDateTime EndDate() const;
    void SetDates(TDateTime start, TDateTime end);
    // Shows the switch with a caption and its state.
    void ShowCheckBox(const QString& caption, bool checked);

    // A From date past To moves To along.
    void dtpStartChange();
    void btnOkClick();

    QLabel* lblDesc = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QCheckBox* cbCheckBox = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
