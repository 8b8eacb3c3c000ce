#pragma once

#include <QPixmap>
#include <QWidget>

// A panel that tiles a picture over its whole area (the navigation bar, the binder strip).
// Without a picture it shows its plain background.
class TWallpaper : public QWidget {
    Q_OBJECT
public:
    explicit TWallpaper(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
