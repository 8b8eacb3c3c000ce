#include "schedule/ui/TScheduleView.h"

#include "schedule/ScheduleDocument.h"
#include "schedule/ui/ScheduleArtwork.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <utility>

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
    // The document is laid out a part at a time; each part it grows by may bring the end of
    // what is there into reach. Queued, so that a part is never added from inside the layout.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &TScheduleView::fillNearView,
            Qt::QueuedConnection);
    connect(bar, &QScrollBar::rangeChanged, this, &TScheduleView::fillNearView,
            Qt::QueuedConnection);
}

void TScheduleView::ShowSchedule(Builder build) {
    m_build = std::move(build);
    m_filled = 0;
    // A long day is most of the start's work and memory: the Calendar's, behind the Home page,
    // waits until it is looked at.
    m_fillDue = true;
    if (isVisible())
        fill();
}

void TScheduleView::ShowSchedule(const DaySchedule& schedule) {
    ShowSchedule([schedule] { return DayScheduleComposer(schedule); });
}

const DaySchedule& TScheduleView::Schedule() const {
    DayScheduleComposer& day = composer();
    day.ComposeAll();
    return day.Schedule();
}

bool TScheduleView::HasMore() const {
    DayScheduleComposer& day = composer();
    // One more line composed tells whether there is one.
    day.ComposeTo(m_filled + 1);
    return m_filled < day.Schedule().Lines().size();
}

void TScheduleView::ListsChanged() {
    // A composer not made yet reads the lists as they are when it is.
    if (!m_build)
        m_day.Freeze();
}

DayScheduleComposer& TScheduleView::composer() const {
    if (m_build)
        m_day = std::exchange(m_build, nullptr)();
    return m_day;
}

void TScheduleView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (m_fillDue)
        fill();
}

void TScheduleView::fill() {
    m_fillDue = false;
    composer();
    // Filled out of sight and drawn once.
    setUpdatesEnabled(false);
    StartScheduleDocument(*document(), ScheduleArtwork::Pictures());
    m_filled = 0;
    append(FirstLines);
    // A new schedule is read from its top.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    setUpdatesEnabled(true);
    viewport()->update();
}

void TScheduleView::FillAll() {
    if (m_fillDue)
        fill();
    m_day.ComposeAll();
    append(m_day.Schedule().Lines().size());
}

void TScheduleView::fillNearView() {
    if (m_fillDue || m_appending || !HasMore() || !isVisible())
        return;
    // Two screens ahead of the user, so that scrolling never meets the end of what is there.
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() - bar->value() > 2 * viewport()->height())
        return;
    append(m_filled + LinesPerPart);
}

void TScheduleView::append(qsizetype to) {
    m_day.ComposeTo(to);
    to = std::min(to, m_day.Schedule().Lines().size());
    if (to <= m_filled)
        return;
    m_appending = true;
    AppendScheduleLines(*document(), m_day.Schedule(), m_filled, to);
    m_filled = to;
    m_appending = false;
}

void TScheduleView::keyPressEvent(QKeyEvent* event) {
    // Selecting everything or going to the end means the whole day.
    if (event->matches(QKeySequence::SelectAll) ||
        event->matches(QKeySequence::MoveToEndOfDocument) ||
        event->matches(QKeySequence::SelectEndOfDocument))
        FillAll();
    QTextBrowser::keyPressEvent(event);
}

void TScheduleView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Select All selects what is in the document; the rest of the day comes first.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("select-all"))
            connect(action, &QAction::triggered, this, [this] {
                FillAll();
                selectAll();
            });
    menu->popup(event->globalPos());
}
