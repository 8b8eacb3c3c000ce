/*
 * Builds the alarm editor on top of the schedule dialog. The constructor adds three tabs to
 * pcMain: the description, the schedule (the base class's kind and when groups) and the actions.
 * It then runs FormCreate, which fills in a new alarm's defaults. FillFrom and ApplyTo copy data
 * between the widgets and a TAlarm, and hand the schedule fields to FillSchedule and
 * ApplySchedule. Each action check box enables its own edits through its toggled connection. The
 * browse buttons run a file dialog or the recipients chooser through DialogSeam and write the
 * result back into the matching edit.
 */
#include "alarms/ui/TfrmNewAlarm.h"

#include "alarms/AlarmTexts.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "storage/DataFolder.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A label that wraps long captions; the caller sets its buddy or object name where needed.
QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// A "..." tool button with an object name and a tooltip; its clicked signal is connected by
// createActionsTab.
QToolButton* browseButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

} // namespace

// Seconds precision with LongTimeFormat makes the base class's time pickers show and keep seconds.
// pcMain already exists when the tabs are added, because the base constructor creates it.
TfrmNewAlarm::TfrmNewAlarm(QWidget* parent)
    : TScheduleDialog(TimeOfDay::Seconds, LongTimeFormat(), parent) {
    setObjectName(QStringLiteral("frmNewAlarm"));
    setWindowTitle(QStringLiteral("Add a new alarm"));

    pcMain->addTab(createDescriptionTab(), QStringLiteral(" Description "));
    pcMain->addTab(createScheduleTab(), QStringLiteral(" Schedule "));
    pcMain->addTab(createActionsTab(), QStringLiteral(" Actions "));

    // The minimum size is a floor for the user's resizing, and the resize below opens the window
    // larger than that.
    setMinimumSize(388, 226);
    // Wide enough for the longest caption, the progress check box's.
    resize(sizeHint().expandedTo(QSize(460, 300)));

    // Must run after the three tabs are built, since it writes into every widget they create.
    FormCreate();
}

// The message edit takes the stretch, so extra height goes to it. setTabChangesFocus makes Tab
// move focus on instead of typing a tab character into the message.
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

// Only the when group gets stretch factor 1, so the kind group keeps its natural width and the
// pages take the rest.
QWidget* TfrmNewAlarm::createScheduleTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabSchedule"));
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(createKindGroup(QStringLiteral(" Alarm type "), tab));
    layout->addWidget(createWhenGroup(QStringLiteral(" When "), tab), 1);
    return tab;
}

// Builds the action rows with two small factories that parent every edit and check box to the
// group and give it its object name.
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

    // Row 0 is the popup box spanning all three columns. Rows 1 to 5 are check box (or label),
    // edit and browse button, and the progress box sits under the edit column. Column 1 stretches
    // to widen the edits, and the empty row 6 pushes the rows to the top.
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

    // toggled fires only when the state changes, which is why FormCreate also calls the three
    // handlers directly.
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

// Resets the form to a new alarm: first tab shown, enabled, popup and progress window on, schedule
// reset. The sound file is preset to Default.Wav in the data folder and the other option texts are
// emptied.
void TfrmNewAlarm::FormCreate() {
    pcMain->setCurrentIndex(0);
    cbActiveAlarm->setChecked(true);
    ebxName->clear();
    mmoDescription->clear();
    ResetSchedule();

    ebxSoundFilename->setText(DataFilePath(QStringLiteral("Default.Wav")));
    ebxEMailRecipients->clear();
    ebxEMailAttach->clear();
    ebxEXEFilename->clear();

    cbPopup->setChecked(true);
    cbShowMailWindow->setChecked(true);
    // Called directly because the sound, e-mail and run boxes start unchecked, so no toggled
    // signal would fire and their edits would stay enabled.
    cbSoundClick();
    cbEMailClick();
    cbEXEClick();
}

// Turns the stacked pages to the checked kind just before the window appears, so a kind checked by
// FillFrom or ResetSchedule shows its own page.
void TfrmNewAlarm::showEvent(QShowEvent* event) {
    ChangeScheduleType();
    QDialog::showEvent(event);
}

void TfrmNewAlarm::cbSoundClick() {
    const bool on = cbSound->isChecked();
    ebxSoundFilename->setEnabled(on);
    sbtnSoundFile->setEnabled(on);
}

// Every e-mail control follows the box: recipients, attachment edit and button, progress check box
// and recipients button.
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

// Pages of kinds other than the alarm's keep whatever ResetSchedule or an earlier fill put there.
void TfrmNewAlarm::FillFrom(const TAlarm& alarm) {
    ebxName->setText(alarm.Name);
    // The record stores lines separated by CR LF, and the editor wants LF; for example "a\r\nb"
    // shows as two lines. ApplyTo reverses this.
    mmoDescription->setPlainText(
        QString(alarm.Description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    cbActiveAlarm->setChecked(alarm.Active);

    FillSchedule(alarm);

    ebxSoundFilename->setText(alarm.SoundOption);
    ebxEMailRecipients->setText(alarm.EMailOption);
    ebxEMailAttach->setText(alarm.EMailAttach);
    cbShowMailWindow->setChecked(alarm.EMailProgress);
    ebxEXEFilename->setText(alarm.EXEOption);
    // Each check box is set from its own bit of the Methods mask; a set bit gives a nonzero value
    // and so checks the box.
    cbPopup->setChecked(alarm.Methods & MethodPopup);
    cbSound->setChecked(alarm.Methods & MethodSound);
    cbEMail->setChecked(alarm.Methods & MethodEMail);
    cbEXE->setChecked(alarm.Methods & MethodRun);
}

// Only fields shown in the dialog are written; anything else in alarm keeps its value.
void TfrmNewAlarm::ApplyTo(TAlarm& alarm) const {
    alarm.Name = ebxName->text();
    // The record keeps its lines separated by CR LF, as the data file has always had them.
    alarm.Description = mmoDescription->toPlainText().replace(u'\n', QLatin1String("\r\n"));
    alarm.Active = cbActiveAlarm->isChecked();

    ApplySchedule(alarm);

    // The editor has no field for the popup option, so it is always written empty.
    alarm.PopupOption.clear();
    alarm.SoundOption = ebxSoundFilename->text();
    alarm.EMailOption = ebxEMailRecipients->text();
    alarm.EMailAttach = ebxEMailAttach->text();
    alarm.EMailProgress = cbShowMailWindow->isChecked();
    alarm.EXEOption = ebxEXEFilename->text();
    // The mask is rebuilt from zero, so an unchecked action drops its bit; popup and sound checked
    // give MethodPopup | MethodSound.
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

// Only an existing file can be chosen. A cancelled dialog, or one that returns no file, leaves the
// edit unchanged.
void TfrmNewAlarm::browse(QLineEdit* edit, const QString& title, const QStringList& filters,
                          const QString& defaultSuffix, bool executablesOnly) {
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("dlgBrowse"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    // For programs the dialog lists directories and files with execute permission, skipping the
    // "." and ".." entries.
    if (executablesOnly)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    // The program edit holds a command line: its program is the file to start from.
    const QString current =
        executablesOnly ? QProcess::splitCommand(edit->text()).value(0) : edit->text().trimmed();
    // For example, the command line "\"/opt/my tools/run\" --fast" starts the dialog at run in
    // /opt/my tools. The file name is preselected even when its folder is gone and the dialog
    // keeps its own start folder.
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        dialog.selectFile(info.fileName());
    }
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    // value(0) yields an empty string when the dialog returned no file, which the next check
    // catches.
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    // A program path with blanks is quoted, or running it would split it into words.
    if (executablesOnly && chosen.contains(QRegularExpression(QStringLiteral("\\s"))))
        edit->setText(u'"' + QDir::toNativeSeparators(chosen) + u'"');
    else
        edit->setText(QDir::toNativeSeparators(chosen));
}

// The wav default suffix is added to a typed name that has no suffix.
void TfrmNewAlarm::sbtnSoundFileClick() {
    browse(ebxSoundFilename, QStringLiteral("Choose sound file (Wave or Midi)"),
           {QStringLiteral("All sounds (*.wav *.mid)"), QStringLiteral("Wave files (*.wav)"),
            QStringLiteral("MIDI files (*.mid)"), QStringLiteral("All files (*)")},
           QStringLiteral("wav"), false);
}

// executablesOnly makes browse read the edit as a command line and quote a chosen path that has
// blanks.
void TfrmNewAlarm::sbtnEXEFilenameClick() {
    // Programs here carry no ".exe": every executable file is offered.
    browse(ebxEXEFilename, QStringLiteral("Choose filename to run on alarm"),
           {QStringLiteral("All executables (*)")}, QString(), true);
}

// Any file may be attached; the edit's trimmed text is the file the dialog starts from.
void TfrmNewAlarm::sbtnEMailAttachClick() {
    browse(ebxEMailAttach, QStringLiteral("Choose filename to attach to e-mail"),
           {QStringLiteral("All files (*)")}, QString(), false);
}

// Preselects the current recipients text in the chooser, matching it case-insensitively. When it
// is not in the list, it is added at the top first. Whatever the chooser's outcome, a non-empty
// Recipients() replaces the field and an empty one keeps it.
void TfrmNewAlarm::sbtnSelectEMailClick() {
    TfrmChooseEMail chooser(this);
    // Centers the chooser over this dialog. For example, a center of (500, 400) and a 200 by 100
    // chooser put its corner at (400, 350).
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
