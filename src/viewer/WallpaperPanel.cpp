/*
 * Paints its colour over the whole panel and then tiles its picture on top. Each setter asks for a
 * repaint.
 */
#include "WallpaperPanel.h"

#include <QPainter>

namespace glimmet {

WallpaperPanel::WallpaperPanel(QWidget* parent) : QWidget(parent) {
    // Opaque painting holds because paintEvent always fills the whole rect first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WallpaperPanel::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void WallpaperPanel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void WallpaperPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    if (!m_picture.isNull())
        painter.drawTiledPixmap(rect(), m_picture);
}

} // namespace glimmet
