/*
 * Builds and runs the date-range dialog: two date pickers with calendar popups that both start on
 * the clock's today, a checkbox kept hidden until a caller asks for it, and OK and Cancel buttons.
 * Callers put dates in with SetDates and read them back with StartDate and EndDate, converting
 * between TDateTime and QDate. Moving From past To drags To along with it, and OK checks the order
 * once more before it accepts.
 */
#include "appointments/ui/TfrmSelectDateRange.h"

#include "shell/ui/HelpContext.h"
#include "storage/Clock.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelectDateRange::TfrmSelectDateRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSelectDateRange"));
    setWindowTitle(QStringLiteral("Select a date range"));
    HelpContext::Set(this, 260);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setTextFormat(Qt::PlainText);
    const QDate today = ToQDate(Clock::Now());
    // One factory makes both pickers, so they share the parent, the popup and the first day. today
    // is read from the clock once and captured by value, so From and To show the same date even if
    // midnight passes between the two calls.
    const auto picker = [this, today](const char* name) {
        auto* edit = new QDateEdit(today, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        return edit;
    };
    dtpStart = picker("dtpStart");
    dtpEnd = picker("dtpEnd");
    cbCheckBox = new QCheckBox(this);
    cbCheckBox->setObjectName(QStringLiteral("cbCheckBox"));
    // Hidden by default, and only ShowCheckBox shows it, so a dialog that needs no switch has no
    // empty row.
    cbCheckBox->hide();
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmSelectDateRange::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only From is watched. Editing To alone can still put it before From, and btnOkClick catches
    // that case.
    connect(dtpStart, &QDateEdit::dateChanged, this, &TfrmSelectDateRange::dtpStartChange);

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From:"), dtpStart);
    dates->addRow(QStringLiteral("To:"), dtpEnd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDesc);
    layout->addLayout(dates);
    layout->addWidget(cbCheckBox);
    layout->addLayout(buttons);
    // The layout's own size wins when it is larger; otherwise the dialog opens at least 248 by
    // 141.
    resize(sizeHint().expandedTo(QSize(248, 141)));
}

TDateTime TfrmSelectDateRange::StartDate() const {
    return FromQDate(dtpStart->date());
}

TDateTime TfrmSelectDateRange::EndDate() const {
    return FromQDate(dtpEnd->date());
}

void TfrmSelectDateRange::SetDates(TDateTime start, TDateTime end) {
    dtpStart->setDate(ToQDate(start));
    dtpEnd->setDate(ToQDate(end));
}

void TfrmSelectDateRange::ShowCheckBox(const QString& caption, bool checked) {
    cbCheckBox->setText(caption);
    cbCheckBox->setChecked(checked);
    cbCheckBox->show();
}

void TfrmSelectDateRange::dtpStartChange() {
    // Equal dates are allowed. For example, setting From to the 10th while To is the 8th makes To
    // the 10th, and the range becomes that single day.
    if (dtpStart->date() > dtpEnd->date())
        dtpEnd->setDate(dtpStart->date());
}

void TfrmSelectDateRange::btnOkClick() {
    // This check is still needed beside dtpStartChange, because To can be moved below From
    // directly. The dialog stays open after the message so the user can choose again.
    if (dtpEnd->date() < dtpStart->date()) {
        DialogSeam::Message(
            QMessageBox::Information, ApplicationTitle(),
            QStringLiteral("From date can not be after To date.\r\nPlease reselect."),
            QMessageBox::Ok);
        return;
    }
    accept();
}
