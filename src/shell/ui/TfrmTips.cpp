/*
 * Builds a tip-of-the-day dialog: a yellow sheet holding a picture, a heading and a word-wrapped
 * label with one entry from TipsOfTheDay, above a row with the start-up check box and the Next and
 * Close buttons. m_tip is the only state. The constructor wraps it into range, NextTip advances
 * it, and showTip copies that entry into the label. After the dialog closes, callers read
 * CurrentTip and ShowAtStart to know where to start next time and whether to show it again.
 */
#include "shell/ui/TfrmTips.h"

#include "pages/ui/Artwork.h"
#include "shell/TipsOfTheDay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTips::TfrmTips(int firstTip, bool showAtStart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tips"));
    setWindowTitle(QStringLiteral("Tip of the day"));
    const int count = int(TipsOfTheDay().size());
    // The double modulo wraps any int into 0..count-1, including negatives. With 10 tips, firstTip
    // 23 gives 3, and firstTip -1 gives (-1 % 10 + 10) % 10 = 9. A single % would leave -1, which
    // is out of range for at().
    m_tip = ((firstTip % count) + count) % count;

    // Light yellow, the colour the tips have always had.
    auto* sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("pnlTip"));
    // Without autoFillBackground, the palette's Window colour would not be painted behind the
    // labels.
    sheet->setAutoFillBackground(true);
    QPalette yellow = sheet->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 213));
    yellow.setColor(QPalette::WindowText, Qt::black);
    sheet->setPalette(yellow);

    auto* title = new QLabel(QStringLiteral("Hints and Tips for Corvath Dorvane 98"), sheet);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    auto* lead = new QLabel(QStringLiteral("Did you know..."), sheet);
    QFont leadFont = lead->font();
    leadFont.setBold(true);
    lead->setFont(leadFont);
    m_text = new QLabel(sheet);
    m_text->setObjectName(QStringLiteral("lblTip"));
    // Plain text makes a tip's characters show exactly as written, never interpreted as rich-text
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumSize(320, 90);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* bulb = new QLabel(sheet);
    bulb->setPixmap(Artwork::NavigationButtonPicture(5));

    auto* sheetLayout = new QGridLayout(sheet);
    // The picture spans the three rows of column 0, so the heading, lead line and tip stack beside
    // it.
    sheetLayout->addWidget(bulb, 0, 0, 3, 1, Qt::AlignTop);
    sheetLayout->addWidget(title, 0, 1);
    sheetLayout->addWidget(lead, 1, 1);
    sheetLayout->addWidget(m_text, 2, 1);

    m_showAtStart = new QCheckBox(QStringLiteral("&Show tips at startup"), this);
    m_showAtStart->setObjectName(QStringLiteral("cbShowTips"));
    m_showAtStart->setChecked(showAtStart);
    auto* next = new QPushButton(QStringLiteral("&Next tip"), this);
    next->setObjectName(QStringLiteral("btnNextTip"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // As the default button, Close answers Enter, so Enter accepts the dialog instead of moving to
    // the next tip.
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TfrmTips::NextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet);
    layout->addLayout(buttons);
    // Runs last, once m_tip and m_text are both set, to fill the label with the starting tip.
    showTip();
}

bool TfrmTips::ShowAtStart() const {
    return m_showAtStart->isChecked();
}

void TfrmTips::NextTip() {
    // After the last tip, this wraps back to the first.
    m_tip = (m_tip + 1) % int(TipsOfTheDay().size());
    showTip();
}

void TfrmTips::showTip() {
    m_text->setText(TipsOfTheDay().at(m_tip));
}
