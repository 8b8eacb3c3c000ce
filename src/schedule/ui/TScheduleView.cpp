#include "schedule/ui/TScheduleView.h"

#include "schedule/ScheduleDocument.h"
#include "schedule/ui/ScheduleArtwork.h"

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
}

void TScheduleView::ShowSchedule(const DaySchedule& schedule) {
    m_schedule = schedule;
    // Filled out of sight and drawn once.
    setUpdatesEnabled(false);
    FillScheduleDocument(*document(), schedule, ScheduleArtwork::Pictures());
    setUpdatesEnabled(true);
    viewport()->update();
}
