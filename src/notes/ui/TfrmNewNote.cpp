/*
 * Builds the note editor dialog in code and converts between its widgets and a note's values. The
 * constructor lays out a name line, a text area, a three-button importance group, three date
 * labels and Ok/Cancel, which close the dialog through accept and reject. A caller fills it with
 * SetContents, SetImportance and ShowDates, runs it, and after Ok reads Importance, Contents and
 * the name field back. The text accessors convert line breaks: CR LF and lone CR become the
 * editor's own breaks on the way in, and the editor's breaks become CR LF on the way out.
 */
#include "notes/ui/TfrmNewNote.h"

#include "notes/NoteTexts.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// A read-only date field: a sunken panel label set to plain text, so a date string is shown
// literally and never taken as rich text.
QLabel* dateLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

TfrmNewNote::TfrmNewNote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewNote"));
    // The fixed-size hint here, together with SetFixedSize on the layout below, keeps the user
    // from resizing the dialog; its size follows the layout's size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    ebxName = new QLineEdit(this);
    ebxName->setObjectName(QStringLiteral("ebxName"));
    mmoContents = new QPlainTextEdit(this);
    mmoContents->setObjectName(QStringLiteral("mmoContents"));
    mmoContents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoContents->setTabChangesFocus(false); // TAB is part of a note's text
    mmoContents->setMinimumSize(360, 180);

    auto* importance = new QGroupBox(QStringLiteral("Importance:"), this);
    importance->setObjectName(QStringLiteral("grpImportance"));
    rbImportant = new QRadioButton(QStringLiteral("Important"), importance);
    rbImportant->setObjectName(QStringLiteral("rbImportant"));
    rbMedium = new QRadioButton(QStringLiteral("Normal"), importance);
    rbMedium->setObjectName(QStringLiteral("rbMedium"));
    rbLow = new QRadioButton(QStringLiteral("Low"), importance);
    rbLow->setObjectName(QStringLiteral("rbLow"));
    // A new note starts as "Normal", so Importance() returns 2 unless the caller or the user picks
    // another button.
    rbMedium->setChecked(true);
    // An exclusive button group, so exactly one button stays checked once rbMedium is set and
    // Importance() never sees all three unchecked.
    auto* importanceGroup = new QButtonGroup(this);
    importanceGroup->addButton(rbImportant);
    importanceGroup->addButton(rbMedium);
    importanceGroup->addButton(rbLow);
    auto* importanceLayout = new QVBoxLayout(importance);
    importanceLayout->addWidget(rbImportant);
    importanceLayout->addWidget(rbMedium);
    importanceLayout->addWidget(rbLow);

    auto* dates = new QWidget(this);
    dates->setObjectName(QStringLiteral("pnlDates"));
    ebxDateEntered = dateLabel("ebxDateEntered", dates);
    ebxDateModified = dateLabel("ebxDateModified", dates);
    ebxDateRead = dateLabel("ebxDateRead", dates);
    auto* datesLayout = new QFormLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addRow(QStringLiteral("Entered on:"), ebxDateEntered);
    datesLayout->addRow(QStringLiteral("Modified on:"), ebxDateModified);
    datesLayout->addRow(QStringLiteral("Read on:"), ebxDateRead);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // As the default button, Ok takes Enter pressed in the name field; in the text area Enter
    // still inserts a line break.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    // The buddies give the "&" shortcuts in the captions (Alt+N, Alt+C) focus on the name field
    // and the text area.
    nameLabel->setBuddy(ebxName);
    auto* contentsLabel = new QLabel(QStringLiteral("&Contents:"), this);
    contentsLabel->setBuddy(mmoContents);

    auto* side = new QVBoxLayout;
    side->addWidget(importance);
    side->addWidget(dates);
    side->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* body = new QHBoxLayout;
    auto* text = new QVBoxLayout;
    text->addWidget(nameLabel);
    text->addWidget(ebxName);
    text->addWidget(contentsLabel);
    text->addWidget(mmoContents, 1);
    body->addLayout(text, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

qint32 TfrmNewNote::Importance() const {
    // Checked in the order Important, then Normal; anything else, including Low, counts as 3.
    if (rbImportant->isChecked())
        return 1;
    if (rbMedium->isChecked())
        return 2;
    return 3;
}

void TfrmNewNote::SetImportance(qint32 importance) {
    switch (importance) {
    case 1:
        rbImportant->setChecked(true);
        break;
    case 2:
        rbMedium->setChecked(true);
        break;
    case 3:
        rbLow->setChecked(true);
        break;
    default:
        break;
    }
}

QString TfrmNewNote::Contents() const {
    // The raw text, since the plain text would turn non-breaking spaces into blanks.
    QString text = mmoContents->document()->toRawText();
    // Both paragraph and line separators become CR LF, so "a", a line break, then "b" is returned
    // as "a\r\nb".
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void TfrmNewNote::SetContents(const QString& contents) {
    QString text = contents;
    // CR LF must be collapsed before lone CRs are converted; in the reverse order "a\r\nb" would
    // become "a\n\nb" and gain an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    mmoContents->setPlainText(text);
}

void TfrmNewNote::ShowDates(TDateTime entered, TDateTime modified, TDateTime read) {
    // The labels are display only; nothing in the dialog reads them back.
    ebxDateEntered->setText(ShortDateText(entered));
    ebxDateModified->setText(ShortDateText(modified));
    ebxDateRead->setText(ShortDateText(read));
}
