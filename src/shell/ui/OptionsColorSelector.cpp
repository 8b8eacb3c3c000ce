/*
 * A two-button widget holding a pair of colours. Each button shows its colour as a small swatch
 * and opens a colour dialog that can replace that colour. Both SetColors and an accepted dialog
 * refresh the swatches first and then emit ColorsChanged, so listeners read the new values in
 * their slot.
 */
#include "shell/ui/OptionsColorSelector.h"

#include "storage/ui/DialogSeam.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// Fills a 24 by 16 pixmap with the colour and outlines it in black. The adjusted rect keeps the
// one-pixel outline inside the pixmap, since drawRect's right and bottom edges fall one pixel past
// the rectangle.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(24, 16);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

OptionsColorSelector::OptionsColorSelector(QWidget* parent)
    : QWidget(parent), m_firstButton(new QPushButton(tr("&Background..."), this)),
      m_secondButton(new QPushButton(tr("&Text..."), this)) {
    m_firstButton->setObjectName(QStringLiteral("btnFirstColor"));
    m_secondButton->setObjectName(QStringLiteral("btnSecondColor"));
    m_firstButton->setToolTip(tr("Background color of the lists"));
    m_secondButton->setToolTip(tr("Text color of the lists"));
    m_firstButton->setIconSize(QSize(24, 16));
    m_secondButton->setIconSize(QSize(24, 16));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_firstButton);
    layout->addWidget(m_secondButton);
    layout->addStretch();
    connect(m_firstButton, &QPushButton::clicked, this,
            [this] { ChooseColor(m_first, tr("Background color")); });
    connect(m_secondButton, &QPushButton::clicked, this,
            [this] { ChooseColor(m_second, tr("Text color")); });
    // Until SetColors is called, the buttons show the default white and black.
    ShowColors();
}

void OptionsColorSelector::SetColors(const QColor& first, const QColor& second) {
    m_first = first;
    m_second = second;
    ShowColors();
    // Emits even when the new colours equal the current ones.
    emit ColorsChanged();
}

void OptionsColorSelector::ChooseColor(QColor& color, const QString& title) {
    QColorDialog dialog(color, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    // Cancelling, or a dialog result that is not a valid colour, leaves the colour and the swatch
    // unchanged and emits nothing.
    if (DialogSeam::Exec(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    color = dialog.currentColor();
    ShowColors();
    emit ColorsChanged();
}

void OptionsColorSelector::ShowColors() {
    m_firstButton->setIcon(swatch(m_first));
    m_secondButton->setIcon(swatch(m_second));
}
