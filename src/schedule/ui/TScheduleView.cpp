#include "schedule/ui/TScheduleView.h"

#include "schedule/ScheduleDocument.h"
#include "schedule/ui/ScheduleArtwork.h"

#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

TScheduleView::TScheduleView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette look = palette();
    look.setBrush(QPalette::Base, QBrush(ScheduleArtwork::BackgroundTile()));
    look.setColor(QPalette::Text, Qt::black);
    setPalette(look);
    viewport()->setAutoFillBackground(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, &TScheduleView::appendPart);
}

void TScheduleView::ShowSchedule(const DaySchedule& schedule) {
    m_more.stop();
    m_schedule = schedule;
    // A long day's document is most of the start's work and memory: the Calendar's, behind the
    // Home page, waits until it is looked at.
    m_fillDue = !isVisible();
    if (!m_fillDue)
        fill();
}

void TScheduleView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (m_fillDue) {
        m_fillDue = false;
        fill();
    }
}

void TScheduleView::fill() {
    // Filled out of sight and drawn once.
    setUpdatesEnabled(false);
    StartScheduleDocument(*document(), ScheduleArtwork::Pictures());
    m_filled = std::min<qsizetype>(FirstLines, m_schedule.Lines().size());
    AppendScheduleLines(*document(), m_schedule, 0, m_filled);
    // A new schedule is read from its top.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    setUpdatesEnabled(true);
    viewport()->update();
    if (m_filled < m_schedule.Lines().size())
        m_more.start();
}

void TScheduleView::appendPart() {
    const qsizetype to = std::min<qsizetype>(m_filled + LinesPerPart, m_schedule.Lines().size());
    AppendScheduleLines(*document(), m_schedule, m_filled, to);
    m_filled = to;
    if (m_filled >= m_schedule.Lines().size())
        m_more.stop();
}
