/*
 * Builds the Calendar page: a month calendar with four Show boxes on the left, and a captioned
 * schedule view filling the rest. Picking a day, ticking a box, or the ScheduleWatcher reporting a
 * changed item or a new day all lead to cldr97CalendarDateChange. That method sets the caption and
 * hands the view a new composer for the selected day. ListsChanged goes straight to the view, so
 * the view stops reading the lists at once, before the rebuild that the watcher's zero-interval
 * timer delivers later.
 */
#include "schedule/ui/TCalendarPage.h"

#include "alarms/AlarmTexts.h"
#include "schedule/DayScheduleComposer.h"
#include "schedule/ScheduleWatcher.h"
#include "schedule/ui/TScheduleView.h"
#include "shell/OrganizerData.h"
#include "storage/Clock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Each box starts ticked, so every group shows until the user turns one off.
QCheckBox* showBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

} // namespace

TCalendarPage::TCalendarPage(PageHost& host) : HostedPage(host, PageHost::Calendar) {
    setObjectName(QStringLiteral("CalendarPage"));
    QWidget* area = Frame()->ContentArea();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);

    auto* left = new QVBoxLayout;
    // Starts on today's date as Clock gives it, so the first schedule shown is today's.
    cldr97Calendar = new QCalendarWidget(area);
    cldr97Calendar->setObjectName(QStringLiteral("cldr97Calendar"));
    cldr97Calendar->setGridVisible(true);
    cldr97Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cldr97Calendar->setSelectedDate(ToQDate(Clock::Now()));
    cldr97Calendar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    left->addWidget(cldr97Calendar);
    cbCalShowTasks = showBox("cbCalShowTasks", QStringLiteral("Show Tasks"), area);
    cbCalShowAlarms = showBox("cbCalShowAlarms", QStringLiteral("Show Alarms"), area);
    cbCalShowAppoint = showBox("cbCalShowAppoint", QStringLiteral("Show Appointments"), area);
    cbCalShowNotes = showBox("cbCalShowNotes", QStringLiteral("Show Notes"), area);
    // Toggling any box rebuilds the schedule with the new set of groups.
    for (QCheckBox* box : {cbCalShowTasks, cbCalShowAlarms, cbCalShowAppoint, cbCalShowNotes}) {
        left->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &TCalendarPage::cldr97CalendarDateChange);
    }
    left->addStretch(1);
    row->addLayout(left);

    gbCalendar = new QGroupBox(area);
    gbCalendar->setObjectName(QStringLiteral("gbCalendar"));
    // The caption's long date must not hold the window wider than a small screen allows.
    gbCalendar->setMinimumWidth(160);
    auto* inside = new QVBoxLayout(gbCalendar);
    rvCalendar = new TScheduleView(gbCalendar);
    rvCalendar->setObjectName(QStringLiteral("rvCalendar"));
    inside->addWidget(rvCalendar);
    row->addWidget(gbCalendar, 1);
    Frame()->ContentLayout()->addLayout(row);

    connect(cldr97Calendar, &QCalendarWidget::selectionChanged, this,
            &TCalendarPage::cldr97CalendarDateChange);
    // The watcher is a child of the page, so it is deleted with the page.
    m_watcher = new ScheduleWatcher(host.Data(), this);
    connect(m_watcher, &ScheduleWatcher::ScheduleOutdated, this,
            &TCalendarPage::cldr97CalendarDateChange);
    connect(m_watcher, &ScheduleWatcher::ListsChanged, rvCalendar, &TScheduleView::ListsChanged);
    // Sets the caption and gives the view its first builder. The view composes nothing until it is
    // shown.
    cldr97CalendarDateChange();
}

void TCalendarPage::cldr97CalendarDateChange() {
    const QDate date = cldr97Calendar->selectedDate();
    const QLocale locale = QLocale::system();
    gbCalendar->setTitle(
        QStringLiteral(" Schedule for %1 ").arg(locale.toString(date, LongDateFormat(locale))));
    ScheduleGroups shown;
    shown.Tasks = cbCalShowTasks->isChecked();
    shown.Alarms = cbCalShowAlarms->isChecked();
    shown.Appointments = cbCalShowAppoint->isChecked();
    shown.Notes = cbCalShowNotes->isChecked();
    // Composed when the page is first looked at (not behind the Home page at start), as far as
    // it shows.
    rvCalendar->ShowSchedule(
        [lists = ScheduleListsOf(Host().Data()), day = FromQDate(date), shown, locale] {
            return DayScheduleComposer(lists, day, shown, ScheduleFormats::Of(locale));
        });
}
