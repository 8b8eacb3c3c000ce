#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace glimmet {

// A panel that fills itself with its own colour and tiles a picture over it from the top left.
class WallpaperPanel : public QWidget {
    Q_OBJECT
public:
    explicit WallpaperPanel(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_colour;
};

} // namespace glimmet
