/*
 * Draws a fixed-size borderless splash window that stays on top without taking focus and is
 * centred on the primary screen. paintEvent repaints everything from scratch each time and keeps
 * no state between paints.
 */
#include "shell/ui/TfrmSplash.h"

#include "pages/ui/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(315, 96);
    // With no primary screen the window keeps its default position. Otherwise, subtracting centre
    // from centre places the 315 by 96 rectangle in the middle of the available area, which leaves
    // out taskbars.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The background: the navigation bar's binder cloth fading into the white.
    const QPixmap cloth = Artwork::NavBarBackground(1);
    // The cloth covers only the left 70 pixels. The gradient from x 40 to 90 runs from transparent
    // to white, so the cloth's last 30 pixels fade out, and the 20 pixels after it are painted
    // white again.
    p.drawTiledPixmap(QRect(0, 0, 70, height()), cloth);
    QLinearGradient fade(40, 0, 90, 0);
    fade.setColorAt(0, QColor(255, 255, 255, 0));
    fade.setColorAt(1, Qt::white);
    p.fillRect(QRect(40, 0, 50, height()), fade);
    p.drawPixmap(12, 24, Artwork::ProgramIcon().pixmap(48, 48));

    QFont corvath(QStringLiteral("Verdana"));
    // This is integer arithmetic: 19*4 = 76, /3 = 25, and -6 gives a 19-pixel font. The product
    // line below works out as 32*4/3 = 42, minus 10, which is 32 pixels.
    corvath.setPixelSize(19 * 4 / 3 - 6);
    corvath.setBold(true);
    p.setFont(corvath);
    p.setPen(Qt::black);
    p.drawText(QRect(80, 4, width() - 84, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Corvath"));
    QFont product(QStringLiteral("Verdana"));
    product.setPixelSize(32 * 4 / 3 - 10);
    product.setBold(true);
    p.setFont(product);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(80, 24, width() - 84, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Dorvane 98"));
    p.setFont(QFont());
    p.setPen(Qt::black);
    p.drawText(QRect(0, height() - 22, width(), 18), Qt::AlignCenter,
               QStringLiteral("Loading... please wait."));
    p.setPen(QColor(128, 128, 128));
    // The -1 adjustment keeps the one-pixel border's right and bottom lines inside the widget
    // rather than just outside it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
