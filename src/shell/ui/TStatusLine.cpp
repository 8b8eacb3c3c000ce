/*
 * Fills the main window's status bar with a stretching message label and two fixed-width sunken
 * panels for the date and time. A one-second timer owned by this object refreshes the panels, but
 * only while SetClockRunning has turned it on.
 */
#include "shell/ui/TStatusLine.h"

#include "shell/ui/HelpContext.h"
#include "storage/Clock.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

TStatusLine::TStatusLine(QStatusBar* bar) : QObject(bar) {
    bar->setObjectName(QStringLiteral("sbMain"));
    HelpContext::Set(bar, 20);
    m_message = new QLabel(bar);
    m_message->setObjectName(QStringLiteral("sbMainMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_date = new QLabel(bar);
    m_date->setObjectName(QStringLiteral("sbMainDate"));
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setFixedWidth(105);
    m_date->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_time = new QLabel(bar);
    m_time->setObjectName(QStringLiteral("sbMainTime"));
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setFixedWidth(95);
    m_time->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(m_message, 1);
    bar->addPermanentWidget(m_date);
    bar->addPermanentWidget(m_time);

    m_tmrUpdateDateTime = new QTimer(this);
    m_tmrUpdateDateTime->setObjectName(QStringLiteral("tmrUpdateDateTime"));
    m_tmrUpdateDateTime->setInterval(1000);
    connect(m_tmrUpdateDateTime, &QTimer::timeout, this, &TStatusLine::updateDateTime);
}

void TStatusLine::SetMessage(const QString& text) {
    m_message->setText(text);
}

QString TStatusLine::Message() const {
    return m_message->text();
}

bool TStatusLine::ClockRunning() const {
    return m_tmrUpdateDateTime->isActive();
}

// Refreshes at once on starting, so the panels are current without waiting a second. Asking to run
// while already running does not restart the timer.
void TStatusLine::SetClockRunning(bool run) {
    if (run && !m_tmrUpdateDateTime->isActive()) {
        updateDateTime();
        m_tmrUpdateDateTime->start();
    } else if (!run) {
        m_tmrUpdateDateTime->stop();
    }
}

void TStatusLine::updateDateTime() {
    const QDateTime now = ToQDateTime(Clock::Now());
    const QLocale locale = QLocale::system();
    m_date->setText(locale.toString(now.date(), QLocale::ShortFormat));
    // The long time format without the zone name, which a status panel has no room for.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops every t, Qt's letter for the zone field, then trims the space left behind: "HH:mm:ss
    // t" becomes "HH:mm:ss".
    format.remove(u't');
    m_time->setText(locale.toString(now.time(), format.trimmed()));
}
