/*
 * Shows a small always-on-top window that plays one alarm's sound and reports whether the player
 * could take the file. Play sets the labels and the source, starts playback and places the window
 * near the bottom-right of the primary screen. It then runs a local event loop until the player's
 * status settles, an error arrives or VerdictTimeoutMs passes. m_error is shared by the error
 * handler, Play and its wait, and only the first error is kept. Closing the window, or destroying
 * it, stops the player, and WA_DeleteOnClose frees the window.
 */
#include "alarms/ui/TfrmPlaySound.h"

#include "alarms/AlarmTexts.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// A tool window that stays on top; CustomizeWindowHint limits the title bar to a title and a close
// button.
TfrmPlaySound::TfrmPlaySound()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPlaySound"));
    setWindowTitle(QStringLiteral("Alarm Music & Sound"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblAlarmName = new QLabel(this);
    lblAlarmName->setObjectName(QStringLiteral("lblAlarmName"));
    lblAlarmName->setTextFormat(Qt::PlainText);
    lblAlarmName->setAlignment(Qt::AlignCenter);
    lblAlarmName->setWordWrap(true);
    QFont bold = lblAlarmName->font();
    bold.setBold(true);
    lblAlarmName->setFont(bold);

    // Player and output are children of the window and go with it. In Qt 6 a player without an
    // audio output plays no sound.
    MediaPlayer = new QMediaPlayer(this);
    MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
    m_audioOutput = new QAudioOutput(this);
    MediaPlayer->setAudioOutput(m_audioOutput);

    const auto button = [this](const char* name, const QString& tip, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    btnPlay = button("btnPlay", QStringLiteral("Play"), QStyle::SP_MediaPlay);
    btnPause = button("btnPause", QStringLiteral("Pause"), QStyle::SP_MediaPause);
    btnStop = button("btnStop", QStringLiteral("Stop"), QStyle::SP_MediaStop);
    // The buttons drive the player's own slots with no handler in between.
    connect(btnPlay, &QToolButton::clicked, MediaPlayer, &QMediaPlayer::play);
    connect(btnPause, &QToolButton::clicked, MediaPlayer, &QMediaPlayer::pause);
    connect(btnStop, &QToolButton::clicked, MediaPlayer, &QMediaPlayer::stop);

    auto* playing = new QLabel(QStringLiteral("Playing:"), this);
    playing->setObjectName(QStringLiteral("lblPlaying"));
    lblSongName = new QLabel(this);
    lblSongName->setObjectName(QStringLiteral("lblSongName"));
    lblSongName->setTextFormat(Qt::PlainText);
    // Hidden until showError puts a message in it.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    lblStatus->hide();

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto* controls = new QHBoxLayout;
    controls->addWidget(btnPlay);
    controls->addWidget(btnPause);
    controls->addWidget(btnStop);
    controls->addStretch();
    controls->addWidget(btnClose);
    auto* song = new QHBoxLayout;
    song->addWidget(playing);
    song->addWidget(lblSongName, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAlarmName);
    layout->addLayout(controls);
    layout->addLayout(song);
    layout->addWidget(lblStatus);
    resize(300, 120);

    // Takes the signal's text, falls back to the player's errorString, then to a fixed sentence,
    // so m_error is never left empty once an error has been seen.
    connect(MediaPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                // The first error says what went wrong; later ones only follow from it.
                if (error == QMediaPlayer::NoError || !m_error.isEmpty())
                    return;
                m_error = text.isEmpty() ? MediaPlayer->errorString() : text;
                if (m_error.isEmpty())
                    m_error = QStringLiteral("The sound cannot be played.");
                showError(m_error);
            });
}

// Stops the sound even when the window is destroyed without a close event.
TfrmPlaySound::~TfrmPlaySound() {
    MediaPlayer->stop();
}

// The song label shows only the file name, not its folder.
QString TfrmPlaySound::Play(const QString& soundFile, const QString& name) {
    lblAlarmName->setText(name);
    lblSongName->setText(FileNameOfPath(soundFile));
    MediaPlayer->setSource(QUrl::fromLocalFile(soundFile));
    // Without any audio device the player plays silently and says nothing: say it here.
    if (m_error.isEmpty() && QMediaDevices::audioOutputs().isEmpty()) {
        // Setting m_error here also makes the wait below end at once, and it is what Play returns.
        m_error = QStringLiteral("No sound device was found, so the sound cannot be heard.");
        showError(m_error);
    }
    // Stopping first resets the position, so playback starts from the beginning of the file.
    MediaPlayer->stop();
    MediaPlayer->play();

    // For example, an available area ending at x 1919 and y 1039 with the 300 by 120 window puts
    // it at (1595, 871).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width() - 24, area.bottom() - height() - 48);
    }
    show();
    raise();

    // The player takes the file on its own time: wait for its first word on it, letting the
    // window paint meanwhile but taking no input, so nothing the user does can change the
    // alarms under the firing.
    const auto decided = [this] {
        // NoMedia, LoadingMedia and StalledMedia, and any other status, count as still waiting.
        if (!m_error.isEmpty())
            return true;
        switch (MediaPlayer->mediaStatus()) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
        case QMediaPlayer::InvalidMedia:
            return true;
        default:
            return false;
        }
    };
    // The wait is skipped when the verdict is already in, and it never lasts longer than
    // VerdictTimeoutMs.
    if (!decided()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(MediaPlayer, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
            if (decided())
                loop.quit();
        });
        // Queued, so the quit arrives through the loop after the error emission has returned and
        // m_error has been recorded.
        connect(MediaPlayer, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit,
                Qt::QueuedConnection);
        timeout.start(VerdictTimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Invalid media without any error signal still yields a message. A timeout with no verdict
    // returns an empty text, the same as success.
    if (m_error.isEmpty() && MediaPlayer->mediaStatus() == QMediaPlayer::InvalidMedia)
        m_error = MediaPlayer->errorString().isEmpty()
                      ? QStringLiteral("The sound cannot be played.")
                      : MediaPlayer->errorString();
    return m_error;
}

// Shows an error that arrives after Play returned, for example one raised during playback.
void TfrmPlaySound::showError(const QString& error) {
    lblStatus->setText(error);
    lblStatus->show();
}

// Stops the sound; WA_DeleteOnClose then frees the window.
void TfrmPlaySound::closeEvent(QCloseEvent* event) {
    MediaPlayer->stop();
    event->accept();
}
