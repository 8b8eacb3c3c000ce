#pragma once

#include <QWidget>

// The start-up window: borderless, centred on the screen, while the organizer loads.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
