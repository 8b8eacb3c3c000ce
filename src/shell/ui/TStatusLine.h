#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

// The main window's status bar: the message panel where pages put short texts ("Sorting..."),
// and the date and time panels with the clock that keeps them (it ticks only while someone can
// see it).
class TStatusLine : public QObject {
    Q_OBJECT
public:
    explicit TStatusLine(QStatusBar* bar);

    void SetMessage(const QString& text);
    QString Message() const;
    void SetClockRunning(bool run);
    bool ClockRunning() const;
    // Shows the date and time now.
    void updateDateTime();

private:
    QLabel* m_message = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QTimer* m_tmrUpdateDateTime = nullptr;
};
