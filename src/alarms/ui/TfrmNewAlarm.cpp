#include "alarms/ui/TfrmNewAlarm.h"

#include "alarms/AlarmTexts.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "storage/Clock.h"
#include "storage/DataFolder.h"
#include "storage/ui/DialogSeam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

// The kinds in the order their radio buttons are tested.
constexpr AlarmKind TestOrder[] = {Daily, WorkDaily, Weekly, Monthly, Yearly, Hourly, Once};

QTimeEdit* timePicker(QWidget* parent, const char* name) {
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(LongTimeFormat());
    return picker;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setMaxVisibleItems(12);
    return box;
}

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

// A time of day as the record keeps it: hours, minutes and seconds as a fraction of a day.
double fractionOf(const QTimeEdit* picker) {
    const QTime t = picker->time();
    return EncodeTime(t.hour(), t.minute(), t.second());
}

void setFraction(QTimeEdit* picker, double time) {
    picker->setTime(ToQTime(FractionOf(time)));
}

// A value of a record shown in a drop-down list; one outside the list leaves the default.
void setIndex(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QToolButton* browseButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

} // namespace

TfrmNewAlarm::TfrmNewAlarm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmNewAlarm"));
    setWindowTitle(QStringLiteral("Add a new alarm"));

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addTab(createDescriptionTab(), QStringLiteral(" Description "));
    pcMain->addTab(createScheduleTab(), QStringLiteral(" Schedule "));
    pcMain->addTab(createActionsTab(), QStringLiteral(" Actions "));

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
    setMinimumSize(388, 226);
    // Wide enough for the longest caption, the progress check box's.
    resize(sizeHint().expandedTo(QSize(460, 300)));

    FormCreate();
}

QWidget* TfrmNewAlarm::createDescriptionTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabDescription"));
    auto* group = new QGroupBox(QStringLiteral(" Description "), tab);
    ebxName = new QLineEdit(group);
    ebxName->setObjectName(QStringLiteral("ebxName"));
    auto* message = label(QStringLiteral("Message:"), group);
    mmoDescription = new QPlainTextEdit(group);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoDescription->setTabChangesFocus(true);
    message->setBuddy(mmoDescription);
    cbActiveAlarm = new QCheckBox(QStringLiteral("Alarm is enabled"), group);
    cbActiveAlarm->setObjectName(QStringLiteral("cbActiveAlarm"));

    auto* inner = new QVBoxLayout(group);
    inner->addWidget(ebxName);
    inner->addWidget(message);
    inner->addWidget(mmoDescription, 1);
    inner->addWidget(cbActiveAlarm);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    return tab;
}

QWidget* TfrmNewAlarm::createScheduleTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabSchedule"));

    auto* typeGroup = new QGroupBox(QStringLiteral(" Alarm type "), tab);
    typeGroup->setObjectName(QStringLiteral("grpAlarmType"));
    auto* kinds = new QButtonGroup(this);
    const auto radio = [&](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, typeGroup);
        button->setObjectName(QString::fromLatin1(name));
        kinds->addButton(button);
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ChangeAlarmType();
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
    auto* typeLayout = new QVBoxLayout(typeGroup);
    for (QRadioButton* button :
         {rbOnce, rbHourly, rbDaily, rbWorkDaily, rbWeekly, rbMonthly, rbYearly})
        typeLayout->addWidget(button);
    typeLayout->addStretch();

    auto* whenGroup = new QGroupBox(QStringLiteral(" When "), tab);
    whenGroup->setObjectName(QStringLiteral("grpWhen"));
    nbkWhen = new QStackedWidget(whenGroup);
    nbkWhen->setObjectName(QStringLiteral("nbkWhen"));
    const auto page = [this](const char* name) {
        auto* w = new QWidget(nbkWhen);
        w->setObjectName(QString::fromLatin1(name));
        nbkWhen->addWidget(w);
        auto* grid = new QGridLayout(w);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(10, 1);
        return grid;
    };
    const QString atWhatTime = QStringLiteral("At what time should the alarm trigger :");

    QGridLayout* once = page("Once");
    dtpOnceDate = new QDateEdit(nbkWhen);
    dtpOnceDate->setObjectName(QStringLiteral("dtpOnceDate"));
    dtpOnceDate->setCalendarPopup(true);
    // Four-digit years, whatever the short format says.
    QString dateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    dtpOnceDate->setDisplayFormat(dateFormat);
    dtpOnceTime = timePicker(nbkWhen, "dtpOnceTime");
    once->addWidget(label(QStringLiteral("Please select the date for this alarm:"), nbkWhen), 0, 0,
                    1, 2);
    once->addWidget(dtpOnceDate, 1, 0);
    once->addWidget(label(QStringLiteral("and time:"), nbkWhen), 2, 0, 1, 2);
    once->addWidget(dtpOnceTime, 3, 0);

    QGridLayout* hourly = page("Hourly");
    sedtHourlyMinute = new QSpinBox(nbkWhen);
    sedtHourlyMinute->setObjectName(QStringLiteral("sedtHourlyMinute"));
    sedtHourlyMinute->setRange(0, 59);
    hourly->addWidget(label(QStringLiteral("At what minute should the alarm trigger :"), nbkWhen),
                      0, 0, 1, 2);
    hourly->addWidget(sedtHourlyMinute, 1, 0);

    QGridLayout* daily = page("Daily");
    dtpDailyTime = timePicker(nbkWhen, "dtpDailyTime");
    daily->addWidget(label(atWhatTime, nbkWhen), 0, 0, 1, 2);
    daily->addWidget(dtpDailyTime, 1, 0);

    QGridLayout* workDaily = page("WorkDaily");
    dtpWorkDailytime = timePicker(nbkWhen, "dtpWorkDailytime");
    workDaily->addWidget(label(atWhatTime, nbkWhen), 0, 0, 1, 2);
    workDaily->addWidget(dtpWorkDailytime, 1, 0);

    QGridLayout* weekly = page("Weekly");
    cbWeekday = dropDown(nbkWhen, "cbWeekday", names(WeekdayNames, 7));
    dtpWeeklyTime = timePicker(nbkWhen, "dtpWeeklyTime");
    weekly->addWidget(label(QStringLiteral("On which weekday :"), nbkWhen), 0, 0, 1, 2);
    weekly->addWidget(cbWeekday, 1, 0);
    weekly->addWidget(label(QStringLiteral("at what time:"), nbkWhen), 2, 0, 1, 2);
    weekly->addWidget(dtpWeeklyTime, 3, 0);

    QGridLayout* monthly = page("Monthly");
    cbMonthlyDay = dropDown(nbkWhen, "cbMonthlyDay", dayNumbers());
    dtpMonthlyTime = timePicker(nbkWhen, "dtpMonthlyTime");
    monthly->addWidget(label(QStringLiteral("On which day :"), nbkWhen), 0, 0, 1, 2);
    monthly->addWidget(cbMonthlyDay, 1, 0);
    monthly->addWidget(label(QStringLiteral("at what time:"), nbkWhen), 2, 0, 1, 2);
    monthly->addWidget(dtpMonthlyTime, 3, 0);

    QGridLayout* yearly = page("Yearly");
    cbYearlyDay = dropDown(nbkWhen, "cbYearlyDay", dayNumbers());
    cbYearlyMonth = dropDown(nbkWhen, "cbYearlyMonth", names(MonthNames, 12));
    dtpYearlyTime = timePicker(nbkWhen, "dtpYearlyTime");
    yearly->addWidget(label(QStringLiteral("On which day :"), nbkWhen), 0, 0, 1, 2);
    auto* dayAndMonth = new QHBoxLayout;
    dayAndMonth->addWidget(cbYearlyDay);
    dayAndMonth->addWidget(cbYearlyMonth);
    dayAndMonth->addStretch();
    yearly->addLayout(dayAndMonth, 1, 0, 1, 2);
    yearly->addWidget(label(QStringLiteral("at what time:"), nbkWhen), 2, 0, 1, 2);
    yearly->addWidget(dtpYearlyTime, 3, 0);

    auto* whenLayout = new QVBoxLayout(whenGroup);
    whenLayout->addWidget(nbkWhen);
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(typeGroup);
    layout->addWidget(whenGroup, 1);
    return tab;
}

QWidget* TfrmNewAlarm::createActionsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabActions"));
    auto* group = new QGroupBox(QStringLiteral(" Actions "), tab);
    const auto edit = [group](const char* name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const auto check = [group](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, group);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };

    cbPopup = check("cbPopup", QStringLiteral("Popup Message"));
    cbSound = check("cbSound", QStringLiteral("Sound"));
    ebxSoundFilename = edit("ebxSoundFilename");
    sbtnSoundFile =
        browseButton(group, "sbtnSoundFile", QStringLiteral("Click here to browse sound file"));
    cbEMail = check("cbEMail", QStringLiteral("E-Mail to:"));
    ebxEMailRecipients = edit("ebxEMailRecipients");
    sbtnSelectEMail =
        browseButton(group, "sbtnSelectEMail", QStringLiteral("Click here to select recipients"));
    auto* attachment = label(QStringLiteral("Attachment:"), group);
    attachment->setObjectName(QStringLiteral("lblEMailAttach"));
    ebxEMailAttach = edit("ebxEMailAttach");
    attachment->setBuddy(ebxEMailAttach);
    sbtnEMailAttach =
        browseButton(group, "sbtnEMailAttach", QStringLiteral("Click here to select attachment"));
    cbShowMailWindow =
        check("cbShowMailWindow",
              QStringLiteral("Show E-Mail progress window on screen while sending message"));
    cbEXE = check("cbEXE", QStringLiteral("Run app."));
    ebxEXEFilename = edit("ebxEXEFilename");
    sbtnEXEFilename = browseButton(group, "sbtnEXEFilename",
                                   QStringLiteral("Click here to select filename to run"));

    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->addWidget(cbPopup, 0, 0, 1, 3);
    grid->addWidget(cbSound, 1, 0);
    grid->addWidget(ebxSoundFilename, 1, 1);
    grid->addWidget(sbtnSoundFile, 1, 2);
    grid->addWidget(cbEMail, 2, 0);
    grid->addWidget(ebxEMailRecipients, 2, 1);
    grid->addWidget(sbtnSelectEMail, 2, 2);
    grid->addWidget(attachment, 3, 0, Qt::AlignRight);
    grid->addWidget(ebxEMailAttach, 3, 1);
    grid->addWidget(sbtnEMailAttach, 3, 2);
    grid->addWidget(cbShowMailWindow, 4, 1, 1, 2);
    grid->addWidget(cbEXE, 5, 0);
    grid->addWidget(ebxEXEFilename, 5, 1);
    grid->addWidget(sbtnEXEFilename, 5, 2);
    grid->setRowStretch(6, 1);

    connect(cbSound, &QCheckBox::toggled, this, &TfrmNewAlarm::cbSoundClick);
    connect(cbEMail, &QCheckBox::toggled, this, &TfrmNewAlarm::cbEMailClick);
    connect(cbEXE, &QCheckBox::toggled, this, &TfrmNewAlarm::cbEXEClick);
    connect(sbtnSoundFile, &QToolButton::clicked, this, &TfrmNewAlarm::sbtnSoundFileClick);
    connect(sbtnSelectEMail, &QToolButton::clicked, this, &TfrmNewAlarm::sbtnSelectEMailClick);
    connect(sbtnEMailAttach, &QToolButton::clicked, this, &TfrmNewAlarm::sbtnEMailAttachClick);
    connect(sbtnEXEFilename, &QToolButton::clicked, this, &TfrmNewAlarm::sbtnEXEFilenameClick);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    return tab;
}

void TfrmNewAlarm::FormCreate() {
    pcMain->setCurrentIndex(0);
    cbActiveAlarm->setChecked(true);
    ebxName->clear();
    mmoDescription->clear();

    const QDateTime now = ToQDateTime(Clock::Now());
    dtpOnceDate->setDate(now.date());
    for (QTimeEdit* picker : {dtpOnceTime, dtpDailyTime, dtpWorkDailytime, dtpWeeklyTime,
                              dtpMonthlyTime, dtpYearlyTime})
        picker->setTime(now.time());
    cbWeekday->setCurrentIndex(now.date().dayOfWeek() % 7); // Qt counts Monday as 1, Sunday 7
    cbMonthlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyDay->setCurrentIndex(now.date().day() - 1);
    cbYearlyMonth->setCurrentIndex(now.date().month() - 1);

    ebxSoundFilename->setText(DataFilePath(QStringLiteral("Default.Wav")));
    ebxEMailRecipients->clear();
    ebxEMailAttach->clear();
    ebxEXEFilename->clear();

    cbPopup->setChecked(true);
    cbShowMailWindow->setChecked(true);
    cbSoundClick();
    cbEMailClick();
    cbEXEClick();
    rbOnce->setChecked(true);
}

void TfrmNewAlarm::showEvent(QShowEvent* event) {
    ChangeAlarmType();
    QDialog::showEvent(event);
}

AlarmKind TfrmNewAlarm::SelectedType() const {
    const QRadioButton* buttons[] = {rbDaily,  rbWorkDaily, rbWeekly, rbMonthly,
                                     rbYearly, rbHourly,    rbOnce};
    for (int i = 0; i < 7; ++i)
        if (buttons[i]->isChecked())
            return TestOrder[i];
    return Once;
}

void TfrmNewAlarm::ChangeAlarmType() {
    static const char* const pageOf[] = {"Daily",  "WorkDaily", "Weekly", "Monthly",
                                         "Yearly", "Once",      "Hourly"};
    if (auto* page = nbkWhen->findChild<QWidget*>(QString::fromLatin1(pageOf[SelectedType()]),
                                                  Qt::FindDirectChildrenOnly))
        nbkWhen->setCurrentWidget(page);
}

void TfrmNewAlarm::cbSoundClick() {
    const bool on = cbSound->isChecked();
    ebxSoundFilename->setEnabled(on);
    sbtnSoundFile->setEnabled(on);
}

void TfrmNewAlarm::cbEMailClick() {
    const bool on = cbEMail->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ebxEMailRecipients, ebxEMailAttach, sbtnEMailAttach,
                                         cbShowMailWindow, sbtnSelectEMail})
        w->setEnabled(on);
}

void TfrmNewAlarm::cbEXEClick() {
    const bool on = cbEXE->isChecked();
    ebxEXEFilename->setEnabled(on);
    sbtnEXEFilename->setEnabled(on);
}

void TfrmNewAlarm::FillFrom(const TAlarm& alarm) {
    ebxName->setText(alarm.Name);
    mmoDescription->setPlainText(
        QString(alarm.Description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    cbActiveAlarm->setChecked(alarm.Active);

    switch (alarm.Type) {
    case Daily:
        rbDaily->setChecked(true);
        setFraction(dtpDailyTime, alarm.Time);
        break;
    case WorkDaily:
        rbWorkDaily->setChecked(true);
        setFraction(dtpWorkDailytime, alarm.Time);
        break;
    case Weekly:
        rbWeekly->setChecked(true);
        setIndex(cbWeekday, alarm.WeekDay - 1);
        setFraction(dtpWeeklyTime, alarm.Time);
        break;
    case Monthly:
        rbMonthly->setChecked(true);
        setIndex(cbMonthlyDay, alarm.Day - 1);
        setFraction(dtpMonthlyTime, alarm.Time);
        break;
    case Yearly:
        rbYearly->setChecked(true);
        setIndex(cbYearlyDay, alarm.Day - 1);
        setIndex(cbYearlyMonth, alarm.Month - 1);
        setFraction(dtpYearlyTime, alarm.Time);
        break;
    case Hourly:
        rbHourly->setChecked(true);
        sedtHourlyMinute->setValue(alarm.Minute);
        break;
    case Once: {
        rbOnce->setChecked(true);
        // A hand-edited date that is no date keeps today's.
        const QDate date(alarm.Year, alarm.Month, alarm.Day);
        if (date.isValid())
            dtpOnceDate->setDate(date);
        setFraction(dtpOnceTime, alarm.Time);
        break;
    }
    default:
        break;
    }
    ChangeAlarmType();

    ebxSoundFilename->setText(alarm.SoundOption);
    ebxEMailRecipients->setText(alarm.EMailOption);
    ebxEMailAttach->setText(alarm.EMailAttach);
    cbShowMailWindow->setChecked(alarm.EMailProgress);
    ebxEXEFilename->setText(alarm.EXEOption);
    cbPopup->setChecked(alarm.Methods & MethodPopup);
    cbSound->setChecked(alarm.Methods & MethodSound);
    cbEMail->setChecked(alarm.Methods & MethodEMail);
    cbEXE->setChecked(alarm.Methods & MethodRun);
}

void TfrmNewAlarm::ApplyTo(TAlarm& alarm) const {
    alarm.Name = ebxName->text();
    // The record keeps its lines separated by CR LF, as the data file has always had them.
    alarm.Description = mmoDescription->toPlainText().replace(u'\n', QLatin1String("\r\n"));
    alarm.Active = cbActiveAlarm->isChecked();

    const AlarmKind kind = SelectedType();
    alarm.Type = kind;
    switch (kind) {
    case Daily:
        alarm.Time = fractionOf(dtpDailyTime);
        break;
    case WorkDaily:
        alarm.Time = fractionOf(dtpWorkDailytime);
        break;
    case Weekly:
        alarm.WeekDay = cbWeekday->currentIndex() + 1;
        alarm.Time = fractionOf(dtpWeeklyTime);
        break;
    case Monthly:
        alarm.Day = cbMonthlyDay->currentIndex() + 1;
        alarm.Time = fractionOf(dtpMonthlyTime);
        break;
    case Yearly:
        alarm.Day = cbYearlyDay->currentIndex() + 1;
        alarm.Month = cbYearlyMonth->currentIndex() + 1;
        alarm.Time = fractionOf(dtpYearlyTime);
        break;
    case Hourly:
        alarm.Minute = sedtHourlyMinute->value();
        break;
    case Once: {
        const QDate date = dtpOnceDate->date();
        alarm.Day = date.day();
        alarm.Month = date.month();
        alarm.Year = date.year();
        alarm.Time = fractionOf(dtpOnceTime);
        break;
    }
    }

    alarm.PopupOption.clear();
    alarm.SoundOption = ebxSoundFilename->text();
    alarm.EMailOption = ebxEMailRecipients->text();
    alarm.EMailAttach = ebxEMailAttach->text();
    alarm.EMailProgress = cbShowMailWindow->isChecked();
    alarm.EXEOption = ebxEXEFilename->text();
    quint8 methods = 0;
    if (cbPopup->isChecked())
        methods |= MethodPopup;
    if (cbSound->isChecked())
        methods |= MethodSound;
    if (cbEMail->isChecked())
        methods |= MethodEMail;
    if (cbEXE->isChecked())
        methods |= MethodRun;
    alarm.Methods = methods;
}

void TfrmNewAlarm::browse(QLineEdit* edit, const QString& title, const QStringList& filters,
                          const QString& defaultSuffix, bool executablesOnly) {
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("dlgBrowse"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (executablesOnly)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    // The program edit holds a command line: its program is the file to start from.
    const QString current =
        executablesOnly ? QProcess::splitCommand(edit->text()).value(0) : edit->text().trimmed();
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        dialog.selectFile(info.fileName());
    }
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    // A program path with blanks is quoted, or running it would split it into words.
    if (executablesOnly && chosen.contains(QRegularExpression(QStringLiteral("\\s"))))
        edit->setText(u'"' + QDir::toNativeSeparators(chosen) + u'"');
    else
        edit->setText(QDir::toNativeSeparators(chosen));
}

void TfrmNewAlarm::sbtnSoundFileClick() {
    browse(ebxSoundFilename, QStringLiteral("Choose sound file (Wave or Midi)"),
           {QStringLiteral("All sounds (*.wav *.mid)"), QStringLiteral("Wave files (*.wav)"),
            QStringLiteral("MIDI files (*.mid)"), QStringLiteral("All files (*)")},
           QStringLiteral("wav"), false);
}

void TfrmNewAlarm::sbtnEXEFilenameClick() {
    // Programs here carry no ".exe": every executable file is offered.
    browse(ebxEXEFilename, QStringLiteral("Choose filename to run on alarm"),
           {QStringLiteral("All executables (*)")}, QString(), true);
}

void TfrmNewAlarm::sbtnEMailAttachClick() {
    browse(ebxEMailAttach, QStringLiteral("Choose filename to attach to e-mail"),
           {QStringLiteral("All files (*)")}, QString(), false);
}

void TfrmNewAlarm::sbtnSelectEMailClick() {
    TfrmChooseEMail chooser(this);
    chooser.move(frameGeometry().center() - QPoint(chooser.width() / 2, chooser.height() / 2));
    const QString current = ebxEMailRecipients->text();
    if (!current.isEmpty()) {
        int found = chooser.cbEMails->findText(current, Qt::MatchFixedString);
        if (found < 0) {
            chooser.cbEMails->insertItem(0, current);
            found = 0;
        }
        chooser.cbEMails->setCurrentIndex(found);
    }
    DialogSeam::Exec(chooser);
    const QString chosen = chooser.Recipients();
    if (!chosen.isEmpty())
        ebxEMailRecipients->setText(chosen);
}
