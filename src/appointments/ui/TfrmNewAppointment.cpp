#include "appointments/ui/TfrmNewAppointment.h"

#include "appointments/AppointmentTexts.h"
#include "shell/ui/HelpContext.h"
#include "storage/Clock.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr int kMaxNames = 50;
// A reminder more than a year ahead of its appointment is refused by the spin box.
constexpr int kMaxMinutesBefore = 365 * 1440;

const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

// The notebook's pages, one per kind, in AlarmKind order.
enum WhenPage {
    PageDaily,
    PageWorkDaily,
    PageWeekly,
    PageMonthly,
    PageYearly,
    PageOnce,
    PageHourly
};

QTimeEdit* timePicker(QWidget* parent, const char* name) {
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(AppointmentTimeFormat());
    return picker;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setMaxVisibleItems(12);
    return box;
}

QComboBox* nameList(QWidget* parent, const char* name, const QStringList& names) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& entry : names)
        if (!entry.isEmpty())
            box->addItem(entry);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

QStringList list(const char* const* names, int count) {
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromLatin1(names[i]);
    return result;
}

QStringList dayNumbers() {
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    return days;
}

QSpinBox* spin(QWidget* parent, const char* name, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

// The time of day as the record keeps it: hours and minutes, as a fraction of a day.
double fractionOf(const QTimeEdit* picker) {
    const QTime t = picker->time();
    return EncodeTime(t.hour(), t.minute());
}

void setFraction(QTimeEdit* picker, double time) {
    picker->setTime(ToQTime(FractionOf(time)));
}

// A stored value shown in a drop-down list; one outside the list leaves the default.
void setIndex(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

QWidget* page(QStackedWidget* book, const char* name) {
    auto* widget = new QWidget(book);
    widget->setObjectName(QString::fromLatin1(name));
    book->addWidget(widget);
    return widget;
}

} // namespace

QStringList KeepRecentName(QStringList names, const QString& text) {
    // An empty field is no name to offer again.
    if (text.isEmpty())
        return names.mid(0, kMaxNames);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(text, Qt::CaseInsensitive) == 0) {
            names.move(i, 0);
            return names.mid(0, kMaxNames);
        }
    }
    names.prepend(text);
    return names.mid(0, kMaxNames);
}

TfrmNewAppointment::TfrmNewAppointment(AppointmentNames& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_names(names) {
    setObjectName(QStringLiteral("frmNewAppointment"));
    setWindowTitle(QStringLiteral("Add a new appointment / event"));
    HelpContext::Set(this, 330);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addTab(createDescriptionTab(), QStringLiteral(" Description "));
    pcMain->addTab(createScheduleTab(), QStringLiteral(" Schedule "));

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmNewAppointment::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
    resize(sizeHint().expandedTo(QSize(420, 300)));

    FormCreate();
}

QWidget* TfrmNewAppointment::createDescriptionTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabDescription"));
    auto* group = new QGroupBox(QStringLiteral(" Appointment / Event "), tab);
    auto* grid = new QGridLayout(group);

    ebxName = new QLineEdit(group);
    ebxName->setObjectName(QStringLiteral("ebxName"));
    cbWithWho = nameList(group, "cbWithWho", m_names.WithWhoNames);
    cbWhere = nameList(group, "cbWhere", m_names.WhereNames);
    // An appointment lasts less than a day: a whole day would be stored as none.
    sedtLenHour = spin(group, "sedtLenHour", 0, 23);
    sedtLenMin = spin(group, "sedtLenMin", 0, 59);
    mmoDescription = new QPlainTextEdit(group);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setTabChangesFocus(false);
    mmoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* length = new QHBoxLayout;
    length->addWidget(sedtLenHour);
    length->addWidget(new QLabel(QStringLiteral("hours"), group));
    length->addWidget(sedtLenMin);
    length->addWidget(new QLabel(QStringLiteral("minutes"), group));
    length->addStretch();

    grid->addWidget(new QLabel(QStringLiteral("Name:"), group), 0, 0);
    grid->addWidget(ebxName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("With:"), group), 1, 0);
    grid->addWidget(cbWithWho, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Where:"), group), 2, 0);
    grid->addWidget(cbWhere, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Length:"), group), 3, 0);
    grid->addLayout(length, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Note:"), group), 4, 0, Qt::AlignTop);
    grid->addWidget(mmoDescription, 4, 1);
    grid->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    return tab;
}

QWidget* TfrmNewAppointment::createScheduleTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabSchedule"));

    auto* types = new QGroupBox(QStringLiteral(" Appointment type "), tab);
    auto* typeLayout = new QVBoxLayout(types);
    const auto radio = [&](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, types);
        button->setObjectName(QString::fromLatin1(name));
        typeLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbChangeTypeClick();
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
    typeLayout->addStretch();

    auto* when = new QGroupBox(QStringLiteral(" When will that appointment be held "), tab);
    nbkWhen = new QStackedWidget(when);
    nbkWhen->setObjectName(QStringLiteral("nbkWhen"));
    const QString atTime = QStringLiteral("At what time should the alarm trigger :");
    const QString atWhatTime = QStringLiteral("at what time:");
    {
        QWidget* p = page(nbkWhen, "Daily");
        dtpDailyTime = timePicker(p, "dtpDailyTime");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(atTime, p));
        l->addWidget(dtpDailyTime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "WorkDaily");
        dtpWorkDailytime = timePicker(p, "dtpWorkDailytime");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(atTime, p));
        l->addWidget(dtpWorkDailytime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "Weekly");
        cbWeekday = dropDown(p, "cbWeekday", list(WeekdayNames, 7));
        dtpWeeklyTime = timePicker(p, "dtpWeeklyTime");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("On which weekday :"), p));
        l->addWidget(cbWeekday);
        l->addWidget(new QLabel(atWhatTime, p));
        l->addWidget(dtpWeeklyTime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "Monthly");
        cbMonthlyDay = dropDown(p, "cbMonthlyDay", dayNumbers());
        dtpMonthlyTime = timePicker(p, "dtpMonthlyTime");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("On which day :"), p));
        l->addWidget(cbMonthlyDay);
        l->addWidget(new QLabel(atWhatTime, p));
        l->addWidget(dtpMonthlyTime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "Yearly");
        cbYearlyDay = dropDown(p, "cbYearlyDay", dayNumbers());
        cbYearlyMonth = dropDown(p, "cbYearlyMonth", list(MonthNames, 12));
        dtpYearlyTime = timePicker(p, "dtpYearlyTime");
        auto* day = new QHBoxLayout;
        day->addWidget(cbYearlyDay);
        day->addWidget(cbYearlyMonth);
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("On which day :"), p));
        l->addLayout(day);
        l->addWidget(new QLabel(atWhatTime, p));
        l->addWidget(dtpYearlyTime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "Once");
        dtpOnceDate = new QDateEdit(p);
        dtpOnceDate->setObjectName(QStringLiteral("dtpOnceDate"));
        dtpOnceDate->setCalendarPopup(true);
        dtpOnceTime = timePicker(p, "dtpOnceTime");
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("Please select the date for this alarm:"), p));
        l->addWidget(dtpOnceDate);
        l->addWidget(new QLabel(QStringLiteral("and time:"), p));
        l->addWidget(dtpOnceTime);
        l->addStretch();
    }
    {
        QWidget* p = page(nbkWhen, "Hourly");
        sedtHourlyMinute = spin(p, "sedtHourlyMinute", 0, 59);
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("At what minute should the alarm trigger :"), p));
        l->addWidget(sedtHourlyMinute);
        l->addStretch();
    }
    auto* whenLayout = new QVBoxLayout(when);
    whenLayout->addWidget(nbkWhen);

    auto* alarm = new QGroupBox(QStringLiteral(" Alarm for this appointment "), tab);
    cbSetAnAlarm = new QCheckBox(QStringLiteral("Set an alarm for this appointment :"), alarm);
    cbSetAnAlarm->setObjectName(QStringLiteral("cbSetAnAlarm"));
    sedtMinBefore = spin(alarm, "sedtMinBefore", 0, kMaxMinutesBefore);
    lblMinBefore = new QLabel(QStringLiteral("min. before"), alarm);
    lblMinBefore->setObjectName(QStringLiteral("lblMinBefore"));
    connect(cbSetAnAlarm, &QCheckBox::toggled, this, &TfrmNewAppointment::cbSetAnAlarmClick);
    auto* alarmLayout = new QHBoxLayout(alarm);
    alarmLayout->addWidget(cbSetAnAlarm);
    alarmLayout->addWidget(sedtMinBefore);
    alarmLayout->addWidget(lblMinBefore);
    alarmLayout->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(types);
    top->addWidget(when, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top, 1);
    layout->addWidget(alarm);
    return tab;
}

void TfrmNewAppointment::FormCreate() {
    const QDateTime now = ToQDateTime(Clock::Now());
    const QTime time(now.time().hour(), now.time().minute());
    for (QTimeEdit* picker : {dtpOnceTime, dtpDailyTime, dtpWorkDailytime, dtpWeeklyTime,
                              dtpMonthlyTime, dtpYearlyTime})
        picker->setTime(time);
    dtpOnceDate->setDate(now.date());
    cbWeekday->setCurrentIndex(now.date().dayOfWeek() % 7); // Qt counts Monday as 1
    cbMonthlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyMonth->setCurrentIndex(now.date().month() - 1);
    sedtHourlyMinute->setValue(0);
    rbOnce->setChecked(true);
    cbSetAnAlarm->setChecked(true);
    sedtMinBefore->setValue(5);
    rbChangeTypeClick();
    cbSetAnAlarmClick();
    pcMain->setCurrentIndex(0);
}

AlarmKind TfrmNewAppointment::SelectedType() const {
    // The order the buttons are tested in.
    if (rbDaily->isChecked())
        return Daily;
    if (rbWorkDaily->isChecked())
        return WorkDaily;
    if (rbWeekly->isChecked())
        return Weekly;
    if (rbMonthly->isChecked())
        return Monthly;
    if (rbYearly->isChecked())
        return Yearly;
    if (rbHourly->isChecked())
        return Hourly;
    return Once;
}

bool TfrmNewAppointment::ReminderWanted() const {
    return cbSetAnAlarm->isChecked();
}

int TfrmNewAppointment::MinutesBefore() const {
    return sedtMinBefore->value();
}

void TfrmNewAppointment::rbChangeTypeClick() {
    nbkWhen->setCurrentIndex(int(SelectedType()));
}

void TfrmNewAppointment::cbSetAnAlarmClick() {
    sedtMinBefore->setEnabled(cbSetAnAlarm->isChecked());
    lblMinBefore->setEnabled(cbSetAnAlarm->isChecked());
}

void TfrmNewAppointment::FillFrom(const TAppointment& a, bool hasReminder) {
    ebxName->setText(a.Name);
    cbWithWho->setEditText(a.WithWho);
    cbWhere->setEditText(a.Where);
    QString notes = a.Description;
    mmoDescription->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    switch (a.Type) {
    case Daily:
        rbDaily->setChecked(true);
        setFraction(dtpDailyTime, a.Time);
        break;
    case WorkDaily:
        rbWorkDaily->setChecked(true);
        setFraction(dtpWorkDailytime, a.Time);
        break;
    case Weekly:
        rbWeekly->setChecked(true);
        setIndex(cbWeekday, a.WeekDay - 1);
        setFraction(dtpWeeklyTime, a.Time);
        break;
    case Monthly:
        rbMonthly->setChecked(true);
        setIndex(cbMonthlyDay, a.Day - 1);
        setFraction(dtpMonthlyTime, a.Time);
        break;
    case Yearly:
        rbYearly->setChecked(true);
        setIndex(cbYearlyDay, a.Day - 1);
        setIndex(cbYearlyMonth, a.Month - 1);
        setFraction(dtpYearlyTime, a.Time);
        break;
    case Hourly:
        rbHourly->setChecked(true);
        sedtHourlyMinute->setValue(a.Minute);
        break;
    case Once:
    default: {
        rbOnce->setChecked(true);
        // A hand-edited date that cannot be formed: the day is brought into its month, and a
        // month or year out of range leaves today.
        const int days = DaysInMonth(a.Month, a.Year);
        if (days > 0 && a.Year >= 1 && a.Year <= 9999)
            dtpOnceDate->setDate(QDate(a.Year, a.Month, qBound(1, a.Day, days)));
        setFraction(dtpOnceTime, a.Time);
        break;
    }
    }
    rbChangeTypeClick();

    cbSetAnAlarm->setChecked(hasReminder);
    sedtMinBefore->setValue(a.MinBefore);
    cbSetAnAlarmClick();

    int hours = 0;
    int minutes = 0;
    AppointmentLengthParts(a.Length, hours, minutes);
    sedtLenHour->setValue(hours);
    sedtLenMin->setValue(minutes);
}

void TfrmNewAppointment::ApplyTo(TAppointment& a) const {
    a.Name = ebxName->text();
    a.Description = mmoDescription->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    a.WithWho = cbWithWho->currentText();
    a.Where = cbWhere->currentText();
    a.Type = quint8(SelectedType());
    switch (SelectedType()) {
    case Daily:
        a.Time = fractionOf(dtpDailyTime);
        break;
    case WorkDaily:
        a.Time = fractionOf(dtpWorkDailytime);
        break;
    case Weekly:
        a.WeekDay = cbWeekday->currentIndex() + 1;
        a.Time = fractionOf(dtpWeeklyTime);
        break;
    case Monthly:
        a.Day = cbMonthlyDay->currentIndex() + 1;
        a.Time = fractionOf(dtpMonthlyTime);
        break;
    case Yearly:
        a.Day = cbYearlyDay->currentIndex() + 1;
        a.Month = cbYearlyMonth->currentIndex() + 1;
        a.Time = fractionOf(dtpYearlyTime);
        break;
    case Hourly:
        a.Minute = sedtHourlyMinute->value();
        break;
    case Once:
    default: {
        const QDate date = dtpOnceDate->date();
        a.Day = date.day();
        a.Month = date.month();
        a.Year = date.year();
        a.Time = fractionOf(dtpOnceTime);
        break;
    }
    }
    a.Length = sedtLenHour->value() / 24.0 + sedtLenMin->value() / 1440.0;
    a.MinBefore = sedtMinBefore->value();
}

void TfrmNewAppointment::btnOkClick() {
    if (rbHourly->isChecked() && sedtLenHour->value() >= 1) {
        DialogSeam::Message(QMessageBox::Information, ApplicationTitle(),
                            QStringLiteral("You can't have an hourly appointment that lasts more "
                                           "than 59 minutes."),
                            QMessageBox::Ok);
        return;
    }
    m_names.WithWhoNames = KeepRecentName(m_names.WithWhoNames, cbWithWho->currentText());
    m_names.WhereNames = KeepRecentName(m_names.WhereNames, cbWhere->currentText());
    accept();
}
