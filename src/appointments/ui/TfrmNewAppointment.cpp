/*
 * Builds the dialog for adding or editing an appointment: a description tab with name, companions,
 * place, length and notes, and a schedule tab holding the kind and date groups from
 * TScheduleDialog plus a reminder setting. FillFrom loads a record into the widgets and ApplyTo
 * writes them back into a record. btnOkClick refuses an hourly appointment of an hour or more,
 * then moves the typed companion and place to the front of the shared recent-name lists before
 * accepting. The constructor builds both tabs before calling FormCreate, because FormCreate uses
 * the alarm widgets and the tab widget's pages.
 */
#include "appointments/ui/TfrmNewAppointment.h"

#include "appointments/AppointmentTexts.h"
#include "shell/ui/HelpContext.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The longest a recent-name list may grow; KeepRecentName cuts each list to this size.
constexpr int kMaxNames = 50;
// A reminder more than a year ahead of its appointment is refused by the spin box.
constexpr int kMaxMinutesBefore = 365 * 1440;

// An editable combo offering recent names. NoInsert keeps typed text out of the list, empty
// entries are skipped, and completion is inline and case-insensitive.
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
    // Clearing the index and then the edit text makes the box start empty instead of showing its
    // first name.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

QSpinBox* spin(QWidget* parent, const char* name, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

} // namespace

// Returns the list with text at its front, cut to kMaxNames. A match keeps its stored spelling:
// names ["Bob", "ann"] with text "Ann" become ["ann", "Bob"]. A new name is prepended, so in a
// full list of 50 the last one drops off.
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
    : TScheduleDialog(TimeOfDay::Minutes, AppointmentTimeFormat(), parent), m_names(names) {
    setObjectName(QStringLiteral("frmNewAppointment"));
    setWindowTitle(QStringLiteral("Add a new appointment / event"));
    HelpContext::Set(this, 330);

    pcMain->addTab(createDescriptionTab(), QStringLiteral(" Description "));
    pcMain->addTab(createScheduleTab(), QStringLiteral(" Schedule "));

    // Grows the dialog to at least 420 by 300 when the layout asks for less.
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
    // A Tab key press types a tab into the note rather than leaving the field.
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

    auto* alarm = new QGroupBox(QStringLiteral(" Alarm for this appointment "), tab);
    cbSetAnAlarm = new QCheckBox(QStringLiteral("Set an alarm for this appointment :"), alarm);
    cbSetAnAlarm->setObjectName(QStringLiteral("cbSetAnAlarm"));
    sedtMinBefore = spin(alarm, "sedtMinBefore", 0, kMaxMinutesBefore);
    lblMinBefore = new QLabel(QStringLiteral("min. before"), alarm);
    lblMinBefore->setObjectName(QStringLiteral("lblMinBefore"));
    // Each toggle of the check box enables or disables the minutes box and its label.
    connect(cbSetAnAlarm, &QCheckBox::toggled, this, &TfrmNewAppointment::cbSetAnAlarmClick);
    auto* alarmLayout = new QHBoxLayout(alarm);
    alarmLayout->addWidget(cbSetAnAlarm);
    alarmLayout->addWidget(sedtMinBefore);
    alarmLayout->addWidget(lblMinBefore);
    alarmLayout->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(createKindGroup(QStringLiteral(" Appointment type "), tab));
    top->addWidget(createWhenGroup(QStringLiteral(" When will that appointment be held "), tab), 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top, 1);
    layout->addWidget(alarm);
    return tab;
}

// Sets the defaults for a new appointment: a reminder 5 minutes ahead, with the description tab
// shown. The explicit cbSetAnAlarmClick call keeps the enabled state right even when setChecked
// changes nothing and so emits no toggled signal.
void TfrmNewAppointment::FormCreate() {
    ResetSchedule();
    cbSetAnAlarm->setChecked(true);
    sedtMinBefore->setValue(5);
    cbSetAnAlarmClick();
    pcMain->setCurrentIndex(0);
}

bool TfrmNewAppointment::ReminderWanted() const {
    return cbSetAnAlarm->isChecked();
}

int TfrmNewAppointment::MinutesBefore() const {
    return sedtMinBefore->value();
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
    // Notes are kept with CRLF line ends and shown with LF; ApplyTo turns them back. The copy is
    // needed because replace works in place on a const field.
    mmoDescription->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A kind out of range is shown as Once, and a hand-edited day past its month's end as the
    // month's last day; a month or year out of range leaves today.
    ScheduleRule rule = ScheduleRule::Of(a);
    if (rule.Type > Hourly)
        rule.Type = Once;
    const int days = DaysInMonth(rule.Month, rule.Year);
    // For example, day 31 of a Once rule in a 30-day month becomes 30, and day 0 becomes 1.
    if (rule.Type == Once && days > 0 && rule.Year >= 1 && rule.Year <= 9999)
        rule.Day = qBound(1, rule.Day, days);
    FillSchedule(rule);

    cbSetAnAlarm->setChecked(hasReminder);
    sedtMinBefore->setValue(a.MinBefore);
    // Called again because setChecked emits nothing when the state is already the one asked for.
    cbSetAnAlarmClick();

    int hours = 0;
    int minutes = 0;
    // Splits the stored length, a fraction of a day, into the two spin boxes.
    AppointmentLengthParts(a.Length, hours, minutes);
    sedtLenHour->setValue(hours);
    sedtLenMin->setValue(minutes);
}

void TfrmNewAppointment::ApplyTo(TAppointment& a) const {
    a.Name = ebxName->text();
    a.Description = mmoDescription->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    a.WithWho = cbWithWho->currentText();
    a.Where = cbWhere->currentText();
    ApplySchedule(a);
    // Length is kept as a fraction of a day: 1 hour 30 minutes gives 1/24 + 30/1440 = 0.0625.
    a.Length = sedtLenHour->value() / 24.0 + sedtLenMin->value() / 1440.0;
    // The minutes are stored even when no reminder is wanted; callers read ReminderWanted to
    // decide.
    a.MinBefore = sedtMinBefore->value();
}

void TfrmNewAppointment::btnOkClick() {
    // An hourly appointment repeats every hour, so it must be shorter than 60 minutes; returning
    // here leaves the dialog open with every field as typed.
    if (rbHourly->isChecked() && sedtLenHour->value() >= 1) {
        DialogSeam::Message(QMessageBox::Information, ApplicationTitle(),
                            QStringLiteral("You can't have an hourly appointment that lasts more "
                                           "than 59 minutes."),
                            QMessageBox::Ok);
        return;
    }
    // The shared name lists change only on OK, so a cancelled dialog leaves them as they were.
    m_names.WithWhoNames = KeepRecentName(m_names.WithWhoNames, cbWithWho->currentText());
    m_names.WhereNames = KeepRecentName(m_names.WhereNames, cbWhere->currentText());
    accept();
}
