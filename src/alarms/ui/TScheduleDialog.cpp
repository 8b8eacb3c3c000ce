/*
 * Builds the schedule dialog, which edits when an alarm fires: radio buttons pick the kind of
 * schedule, and a stack of pages holds the pickers for that kind. Turning a radio button on calls
 * ChangeScheduleType, which shows the page whose index equals SelectedType(), so the pages must be
 * added in the kinds' order. FillSchedule copies a ScheduleRule into the widgets, ApplySchedule
 * writes the selected kind's fields back, and ResetSchedule fills every picker from the clock and
 * selects Once. All three use widgets made by createKindGroup and createWhenGroup, so both groups
 * must exist before any of them runs. Times pass between pickers and records as day fractions, and
 * seconds are kept only at TimeOfDay::Seconds precision.
 */
#include "alarms/ui/TScheduleDialog.h"

#include "storage/Clock.h"
#include "storage/DateTimeValue.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Index 0 is Sunday, and three places depend on this order: ResetSchedule's dayOfWeek % 7,
// FillSchedule's WeekDay - 1 and ApplySchedule's + 1.
const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
// A month's index is month - 1, as FillSchedule and ApplySchedule map it.
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

// Twelve visible items show the whole month list without scrolling; the list of 31 day numbers
// still scrolls.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setMaxVisibleItems(12);
    return box;
}

// A day's index is day - 1: "1" is at index 0 and "31" at index 30.
QStringList dayNumbers() {
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    return days;
}

QStringList names(const char* const* list, int count) {
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromLatin1(list[i]);
    return result;
}

// The record's Time goes through FractionOf and ToQTime before it reaches the picker; the picker's
// display format decides whether seconds show.
void setFraction(QTimeEdit* picker, double time) {
    picker->setTime(ToQTime(FractionOf(time)));
}

// A value of a record shown in a drop-down list; one outside the list leaves the default.
void setIndex(QComboBox* box, int index) {
    // For example, a Day of 0 gives index -1 and a Day of 32 gives index 31 on a 31-item box, so
    // both keep the current selection.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// Word wrap lets the long prompts break onto several lines inside their two-column span.
QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Under CustomizeWindowHint only the title, system menu and close-button hints are asked for.
TScheduleDialog::TScheduleDialog(TimeOfDay precision, const QString& timeFormat, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_precision(precision), m_timeFormat(timeFormat) {
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Because Ok is the default button, Enter presses it.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Ok goes through btnOkClick, which accepts the dialog; Cancel rejects it directly.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives the tab widget all the extra height, which keeps the buttons
    // at the bottom.
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
}

void TScheduleDialog::btnOkClick() {
    accept();
}

// The picker's parent is nbkWhen, so createWhenGroup must create nbkWhen before it calls this.
QTimeEdit* TScheduleDialog::timePicker(const char* name) {
    auto* picker = new QTimeEdit(nbkWhen);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(m_timeFormat);
    return picker;
}

// A time of day as the records keep it: a fraction of a day.
double TScheduleDialog::fractionOf(const QTimeEdit* picker) const {
    const QTime t = picker->time();
    // For example, 14:30:45 becomes EncodeTime(14, 30, 0) at minute precision.
    return EncodeTime(t.hour(), t.minute(), m_precision == TimeOfDay::Seconds ? t.second() : 0);
}

QGroupBox* TScheduleDialog::createKindGroup(const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QStringLiteral("grpAlarmType"));
    // The button group is owned by the dialog and makes the seven radio buttons exclusive, so
    // SelectedType finds at most one of them checked.
    auto* kinds = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(group);
    const auto radio = [&](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, group);
        button->setObjectName(QString::fromLatin1(name));
        kinds->addButton(button);
        layout->addWidget(button);
        // Only the button that turns on reacts, so each switch of kind calls ChangeScheduleType
        // once even though the button turning off also emits toggled.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ChangeScheduleType();
        });
        return button;
    };
    rbOnce = radio("rbOnce", QStringLiteral("Once"));
    rbHourly = radio("rbHourly", QStringLiteral("Every hour"));
    rbDaily = radio("rbDaily", QStringLiteral("Every day"));
    rbWorkDaily = radio("rbWorkDaily", QStringLiteral("Every work day (Mo-Fr)"));
    rbWeekly = radio("rbWeekly", QStringLiteral("Every week"));
    rbMonthly = radio("rbMonthly", QStringLiteral("Every month"));
    rbYearly = radio("rbYearly", QStringLiteral("Every year"));
    layout->addStretch();
    return group;
}

QGroupBox* TScheduleDialog::createWhenGroup(const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QStringLiteral("grpWhen"));
    nbkWhen = new QStackedWidget(group);
    nbkWhen->setObjectName(QStringLiteral("nbkWhen"));
    // One page per kind, in the kinds' order, so that a kind is its page's index.
    const auto page = [this](const char* name) {
        auto* w = new QWidget(nbkWhen);
        w->setObjectName(QString::fromLatin1(name));
        nbkWhen->addWidget(w);
        auto* grid = new QGridLayout(w);
        // Column 1 and row 10 take the spare space, which keeps the pickers at the top left of
        // each page; the labels span both columns.
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(10, 1);
        return grid;
    };
    const QString atWhatTime = QStringLiteral("At what time should the alarm trigger :");
    const QString andAtTime = QStringLiteral("at what time:");

    QGridLayout* daily = page("Daily");
    dtpDailyTime = timePicker("dtpDailyTime");
    daily->addWidget(label(atWhatTime, nbkWhen), 0, 0, 1, 2);
    daily->addWidget(dtpDailyTime, 1, 0);

    QGridLayout* workDaily = page("WorkDaily");
    dtpWorkDailytime = timePicker("dtpWorkDailytime");
    workDaily->addWidget(label(atWhatTime, nbkWhen), 0, 0, 1, 2);
    workDaily->addWidget(dtpWorkDailytime, 1, 0);

    QGridLayout* weekly = page("Weekly");
    cbWeekday = dropDown(nbkWhen, "cbWeekday", names(WeekdayNames, 7));
    dtpWeeklyTime = timePicker("dtpWeeklyTime");
    weekly->addWidget(label(QStringLiteral("On which weekday :"), nbkWhen), 0, 0, 1, 2);
    weekly->addWidget(cbWeekday, 1, 0);
    weekly->addWidget(label(andAtTime, nbkWhen), 2, 0, 1, 2);
    weekly->addWidget(dtpWeeklyTime, 3, 0);

    QGridLayout* monthly = page("Monthly");
    cbMonthlyDay = dropDown(nbkWhen, "cbMonthlyDay", dayNumbers());
    dtpMonthlyTime = timePicker("dtpMonthlyTime");
    monthly->addWidget(label(QStringLiteral("On which day :"), nbkWhen), 0, 0, 1, 2);
    monthly->addWidget(cbMonthlyDay, 1, 0);
    monthly->addWidget(label(andAtTime, nbkWhen), 2, 0, 1, 2);
    monthly->addWidget(dtpMonthlyTime, 3, 0);

    QGridLayout* yearly = page("Yearly");
    cbYearlyDay = dropDown(nbkWhen, "cbYearlyDay", dayNumbers());
    cbYearlyMonth = dropDown(nbkWhen, "cbYearlyMonth", names(MonthNames, 12));
    dtpYearlyTime = timePicker("dtpYearlyTime");
    yearly->addWidget(label(QStringLiteral("On which day :"), nbkWhen), 0, 0, 1, 2);
    auto* dayAndMonth = new QHBoxLayout;
    dayAndMonth->addWidget(cbYearlyDay);
    dayAndMonth->addWidget(cbYearlyMonth);
    dayAndMonth->addStretch();
    yearly->addLayout(dayAndMonth, 1, 0, 1, 2);
    yearly->addWidget(label(andAtTime, nbkWhen), 2, 0, 1, 2);
    yearly->addWidget(dtpYearlyTime, 3, 0);

    QGridLayout* once = page("Once");
    dtpOnceDate = new QDateEdit(nbkWhen);
    dtpOnceDate->setObjectName(QStringLiteral("dtpOnceDate"));
    dtpOnceDate->setCalendarPopup(true);
    // Four-digit years, whatever the short format says.
    QString dateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    dtpOnceDate->setDisplayFormat(dateFormat);
    dtpOnceTime = timePicker("dtpOnceTime");
    once->addWidget(label(QStringLiteral("Please select the date for this alarm:"), nbkWhen), 0, 0,
                    1, 2);
    once->addWidget(dtpOnceDate, 1, 0);
    once->addWidget(label(QStringLiteral("and time:"), nbkWhen), 2, 0, 1, 2);
    once->addWidget(dtpOnceTime, 3, 0);

    QGridLayout* hourly = page("Hourly");
    sedtHourlyMinute = new QSpinBox(nbkWhen);
    sedtHourlyMinute->setObjectName(QStringLiteral("sedtHourlyMinute"));
    // This is the minute within the hour, which ApplySchedule stores as rule.Minute.
    sedtHourlyMinute->setRange(0, 59);
    hourly->addWidget(label(QStringLiteral("At what minute should the alarm trigger :"), nbkWhen),
                      0, 0, 1, 2);
    hourly->addWidget(sedtHourlyMinute, 1, 0);

    auto* layout = new QVBoxLayout(group);
    layout->addWidget(nbkWhen);
    return group;
}

void TScheduleDialog::ResetSchedule() {
    const QDateTime now = ToQDateTime(Clock::Now());
    // At minute precision the seconds are dropped, so the pickers start with a value that
    // fractionOf would store unchanged.
    const QTime time = m_precision == TimeOfDay::Seconds
                           ? now.time()
                           : QTime(now.time().hour(), now.time().minute());
    dtpOnceDate->setDate(now.date());
    for (QTimeEdit* picker : {dtpOnceTime, dtpDailyTime, dtpWorkDailytime, dtpWeeklyTime,
                              dtpMonthlyTime, dtpYearlyTime})
        picker->setTime(time);
    cbWeekday->setCurrentIndex(now.date().dayOfWeek() % 7); // Qt counts Monday as 1, Sunday 7
    // For example, the 15th selects index 14, which shows "15".
    cbMonthlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyMonth->setCurrentIndex(now.date().month() - 1);
    sedtHourlyMinute->setValue(0);
    rbOnce->setChecked(true);
    // If Once was already checked, setChecked emits no toggle, so this explicit call is what
    // brings the Once page to the front.
    ChangeScheduleType();
}

AlarmKind TScheduleDialog::SelectedType() const {
    // The order the buttons are tested in.
    const std::pair<const QRadioButton*, AlarmKind> buttons[] = {
        {rbDaily, Daily},   {rbWorkDaily, WorkDaily}, {rbWeekly, Weekly}, {rbMonthly, Monthly},
        {rbYearly, Yearly}, {rbHourly, Hourly},       {rbOnce, Once}};
    for (const auto& [button, kind] : buttons)
        if (button->isChecked())
            return kind;
    // This is reached only when no button is checked, as before ResetSchedule or FillSchedule has
    // run.
    return Once;
}

void TScheduleDialog::ChangeScheduleType() {
    nbkWhen->setCurrentIndex(int(SelectedType()));
}

void TScheduleDialog::FillSchedule(const ScheduleRule& rule) {
    // Only the pickers of the rule's kind are set; the others keep what ResetSchedule or an
    // earlier fill put there. A Type that matches no case leaves the checked button as it was.
    switch (rule.Type) {
    case Daily:
        rbDaily->setChecked(true);
        setFraction(dtpDailyTime, rule.Time);
        break;
    case WorkDaily:
        rbWorkDaily->setChecked(true);
        setFraction(dtpWorkDailytime, rule.Time);
        break;
    case Weekly:
        rbWeekly->setChecked(true);
        // WeekDay 1 is Sunday at index 0, and WeekDay 7 is Saturday at index 6.
        setIndex(cbWeekday, rule.WeekDay - 1);
        setFraction(dtpWeeklyTime, rule.Time);
        break;
    case Monthly:
        rbMonthly->setChecked(true);
        setIndex(cbMonthlyDay, rule.Day - 1);
        setFraction(dtpMonthlyTime, rule.Time);
        break;
    case Yearly:
        rbYearly->setChecked(true);
        setIndex(cbYearlyDay, rule.Day - 1);
        setIndex(cbYearlyMonth, rule.Month - 1);
        setFraction(dtpYearlyTime, rule.Time);
        break;
    case Hourly:
        rbHourly->setChecked(true);
        sedtHourlyMinute->setValue(rule.Minute);
        break;
    case Once: {
        rbOnce->setChecked(true);
        // An impossible date, such as day 31 of April or all-zero fields, is invalid and leaves
        // the picker's date unchanged; the time is still set.
        const QDate date(rule.Year, rule.Month, rule.Day);
        if (date.isValid())
            dtpOnceDate->setDate(date);
        setFraction(dtpOnceTime, rule.Time);
        break;
    }
    default:
        break;
    }
    // As in ResetSchedule, this call covers the case where the rule's kind was already checked and
    // so no toggle fired.
    ChangeScheduleType();
}

// Writes Type and only the fields of the selected kind; all other fields of the rule keep their
// earlier values.
void TScheduleDialog::ApplySchedule(ScheduleRule& rule) const {
    const AlarmKind kind = SelectedType();
    rule.Type = quint8(kind);
    switch (kind) {
    case Daily:
        rule.Time = fractionOf(dtpDailyTime);
        break;
    case WorkDaily:
        rule.Time = fractionOf(dtpWorkDailytime);
        break;
    case Weekly:
        // Index 0 (Sunday) gives WeekDay 1, the inverse of FillSchedule's mapping.
        rule.WeekDay = cbWeekday->currentIndex() + 1;
        rule.Time = fractionOf(dtpWeeklyTime);
        break;
    case Monthly:
        rule.Day = cbMonthlyDay->currentIndex() + 1;
        rule.Time = fractionOf(dtpMonthlyTime);
        break;
    case Yearly:
        rule.Day = cbYearlyDay->currentIndex() + 1;
        rule.Month = cbYearlyMonth->currentIndex() + 1;
        rule.Time = fractionOf(dtpYearlyTime);
        break;
    case Hourly:
        rule.Minute = sedtHourlyMinute->value();
        break;
    case Once: {
        const QDate date = dtpOnceDate->date();
        rule.Day = date.day();
        rule.Month = date.month();
        // Once is the only kind that stores a year, taken from the full date picked.
        rule.Year = date.year();
        rule.Time = fractionOf(dtpOnceTime);
        break;
    }
    }
}
