/*
 * Tiles a picture across the panel and repaints when a new one is set; with no picture, the
 * autofilled background shows.
 */
#include "shell/ui/TWallpaper.h"

#include <QPainter>

TWallpaper::TWallpaper(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TWallpaper::SetPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void TWallpaper::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawTiledPixmap(rect(), m_picture);
}
