#pragma once

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QToolButton;

// "Alarm Music & Sound": plays one alarm's sound in this process, with Play, Pause and Stop.
// One per firing, on top, shown even while the main window is hidden; closing it stops the
// sound and frees the window.
class TfrmPlaySound : public QWidget {
    Q_OBJECT
public:
    TfrmPlaySound();
    ~TfrmPlaySound() override;

    // Starts playing soundFile for the alarm called name and shows the window. Waits (running
    // the window's events, at most a few seconds) for the player to take the file: returns the
    // player's error text when it cannot play it, else an empty text.
    QString Play(const QString& soundFile, const QString& name);

    QLabel* lblAlarmName = nullptr;
    QMediaPlayer* MediaPlayer = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStop = nullptr;
    QLabel* lblSongName = nullptr;
    QLabel* lblStatus = nullptr; // a player error that came after the window was up
    QPushButton* btnClose = nullptr;

    // How long Play waits for the player's verdict.
    static constexpr int VerdictTimeoutMs = 3000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showError(const QString& error);

    QAudioOutput* m_audioOutput = nullptr;
    QString m_error;
};
