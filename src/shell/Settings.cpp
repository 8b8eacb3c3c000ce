/*
 * Gives typed preferences over one shared PreferenceStore. Each getter points the store at a
 * sub-key with at() and reads a named value with its default. Each setter goes through write(),
 * which always writes and emits changed() only when the stored text differs. Sub-keys end in a
 * backslash, and the empty string stands for the top level. Setters that touch several values hold
 * a PreferenceBatch across their writes. Options() and SetOptions() gather or spread the whole
 * Options dialog by calling the single getters and setters.
 */
#include "shell/Settings.h"

#include <array>

namespace {

// The empty sub-key, the same as at()'s default, for values kept at the top level.
const QString kRoot;
const QString kAlarms = QStringLiteral("Alarms\\");
const QString kAppointments = QStringLiteral("Appointments\\");
const QString kConfirmations = QStringLiteral("Confirmations\\");
const QString kEMail = QStringLiteral("EMail\\");
const QString kToolbars = QStringLiteral("Toolbars\\");
const QString kSync = QStringLiteral("Sync\\");
// The Options' defaults.
const OptionValues kDefaults;

// Stored colours are 0xBBGGRR.
QColor fromColorRef(int bgr) {
    // Example: 0x804020 gives red 0x20, green 0x40, blue 0x80; bits above the lowest 24 are
    // ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
int toColorRef(const QColor& colour) {
    // The inverse of fromColorRef; the alpha channel is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The text a value is expected to have in the file, used by write() to tell whether a write
// changes anything; a bool compares as "1" or "0".
QString storedText(const QString& value) {
    return value;
}
QString storedText(int value) {
    return QString::number(value);
}
QString storedText(bool value) {
    return QString::number(value ? 1 : 0);
}

// Where each list page keeps its view, and the name of its sort column.
struct ListPageKeys {
    const char* subKey;
    const char* sortValue;
};
// Indexed by ListPage, so the rows must stay in the enum's order: TaskList, AppointmentList,
// AlarmList, NoteList.
constexpr ListPageKeys ListPages[] = {
    {"Tasks\\", "TaskSortCol"},
    {"Appointments\\", "AppointmentsSortCol"},
    {"Alarms\\", "AlarmsSortCol"},
    {"Notes\\", "NotesSortCol"},
};
QString subKeyOf(Settings::ListPage page) {
    return QString::fromLatin1(ListPages[page].subKey);
}

// The deletion questions' switches, by the dialog's kind number.
const char* deleteValueName(int kind) {
    // The kinds are 1, 2, 3 and 5; any other number, 4 included, gives nullptr, which the callers
    // take as "no such switch".
    switch (kind) {
    case Settings::DeleteTaskKind:
        return "DeleteTask";
    case Settings::DeleteAlarmKind:
        return "DeleteAlarm";
    case Settings::DeleteAppointmentKind:
        return "DeleteAppointment";
    case Settings::DeleteNoteKind:
        return "DeleteNote";
    default:
        return nullptr;
    }
}

// Indexed by ToolbarDisplay, so the order must stay TextAndGraphics, TextOnly, GraphicsOnly.
constexpr std::array<const char*, 3> DisplayModeNames = {
    "itmViewToolbarTextandGraphics", "itmViewToolbarTextOnly", "itmViewToolbarGraphicsOnly"};

} // namespace

Settings& Settings::Instance() {
    // Created once on first use and never deleted, so it lives until the program ends.
    static Settings* instance = new Settings;
    return *instance;
}

Settings::Settings(QObject* parent) : QObject(parent) {}

PreferenceStore& Settings::at(const QString& subKey) const {
    // Moves the one shared store to subKey and returns it. Every read or write must therefore
    // follow its own at() call, because a later at() elsewhere redirects the same store. The
    // member is mutable so that const getters can do this.
    m_store.SetProgramKey(subKey);
    return m_store;
}

// A hand-edited value outside its range falls back to the default instead of reaching a control
// that cannot show it.
int Settings::readInRange(const QString& subKey, const QString& name, int def, int low,
                          int high) const {
    // Example: SnoozeChoice stored as 7 against the range 0..5 returns the default 0.
    const int value = at(subKey).ReadValue(name, def);
    return value < low || value > high ? def : value;
}

// Writes through and announces the change, if it is one. The value is written even when it is
// the same, so that it exists in the file afterwards.
template <class V>
void Settings::write(Value what, const QString& subKey, const QString& name, const V& value) {
    PreferenceStore& store = at(subKey);
    // Compared as text before writing. Writing 5 over a stored "5" emits nothing, while writing it
    // where the name is missing emits.
    const bool same = store.Exists(name) && store.ReadValue(name, QString()) == storedText(value);
    store.WriteValue(name, value);
    if (!same)
        emit changed(what);
}

// ------------------------------------------------------------------------------------------------
// Options

int Settings::ToolbarBackground() const {
    // Allowed range 0..12; anything outside it reads as the default.
    return readInRange(kRoot, QStringLiteral("ToolbarBackground"), kDefaults.ToolbarBackground, 0,
                       12);
}

void Settings::SetToolbarBackground(int index) {
    write(Value::NavBarPicture, kRoot, QStringLiteral("ToolbarBackground"), index);
}

// Anything but a 0xBBGGRR colour (a system colour code, say) reads as the default.
QColor Settings::ListBackground() const {
    // Example: 0x1000000 is above 0xFFFFFF, and any negative number is below 0, so both read as
    // the default colour.
    return fromColorRef(
        readInRange(kRoot, QStringLiteral("LViewBG"), kDefaults.LViewBG, 0, 0xFFFFFF));
}

QColor Settings::ListText() const {
    return fromColorRef(
        readInRange(kRoot, QStringLiteral("LViewFG"), kDefaults.LViewFG, 0, 0xFFFFFF));
}

void Settings::SetListColours(const QColor& background, const QColor& text) {
    // Each of the two writes emits changed(ListColours) on its own, so a listener may hear it
    // twice when both colours change.
    const PreferenceBatch batch;
    write(Value::ListColours, kRoot, QStringLiteral("LViewBG"), toColorRef(background));
    write(Value::ListColours, kRoot, QStringLiteral("LViewFG"), toColorRef(text));
}

bool Settings::UseSoundThreads() const {
    // at() with no argument reads at the top level.
    return at().ReadValue(QStringLiteral("UseSoundThreads"), kDefaults.UseSoundThreads);
}

void Settings::SetUseSoundThreads(bool on) {
    write(Value::SoundProcesses, kRoot, QStringLiteral("UseSoundThreads"), on);
}

bool Settings::AutoDeleteOnceAlarms() const {
    return at(kAlarms).ReadValue(QStringLiteral("AutoDeleteOnceAlarms"),
                                 kDefaults.AutoDeleteOnceAlarms);
}

void Settings::SetAutoDeleteOnceAlarms(bool on) {
    write(Value::AutoDeleteAlarms, kAlarms, QStringLiteral("AutoDeleteOnceAlarms"), on);
}

bool Settings::AutoDeleteOnceAppointments() const {
    return at(kAppointments)
        .ReadValue(QStringLiteral("AutoDeleteOnceAppointments"),
                   kDefaults.AutoDeleteOnceAppointments);
}

void Settings::SetAutoDeleteOnceAppointments(bool on) {
    write(Value::AutoDeleteAppointments, kAppointments,
          QStringLiteral("AutoDeleteOnceAppointments"), on);
}

int Settings::StartTimeHour() const {
    return readInRange(kAppointments, QStringLiteral("StartTimeHour"), kDefaults.StartTimeHour, 0,
                       23);
}

int Settings::StartTimeMinute() const {
    return readInRange(kAppointments, QStringLiteral("StartTimeMinute"), kDefaults.StartTimeMinute,
                       0, 59);
}

int Settings::EndTimeHour() const {
    return readInRange(kAppointments, QStringLiteral("EndTimeHour"), kDefaults.EndTimeHour, 0, 23);
}

int Settings::EndTimeMinute() const {
    return readInRange(kAppointments, QStringLiteral("EndTimeMinute"), kDefaults.EndTimeMinute, 0,
                       59);
}

TDateTime Settings::DayStartTime() const {
    return EncodeTime(StartTimeHour(), StartTimeMinute());
}

TDateTime Settings::DayEndTime() const {
    return EncodeTime(EndTimeHour(), EndTimeMinute());
}

void Settings::SetDayTimes(int startHour, int startMinute, int endHour, int endMinute) {
    // Each of the four values that differs emits its own changed(DayTimes).
    const PreferenceBatch batch;
    write(Value::DayTimes, kAppointments, QStringLiteral("StartTimeHour"), startHour);
    write(Value::DayTimes, kAppointments, QStringLiteral("StartTimeMinute"), startMinute);
    write(Value::DayTimes, kAppointments, QStringLiteral("EndTimeHour"), endHour);
    write(Value::DayTimes, kAppointments, QStringLiteral("EndTimeMinute"), endMinute);
}

// A value that cannot be read counts as false: the question is asked.
bool Settings::DoNotAskBeforeDeleting(int kind) const {
    const char* name = deleteValueName(kind);
    // An unknown kind returns false without reading, so the question is asked.
    return name && at(kConfirmations).ReadValue(QLatin1String(name), false);
}

void Settings::SetDoNotAskBeforeDeleting(int kind, bool doNotAsk) {
    // An unknown kind writes nothing and emits nothing.
    if (const char* name = deleteValueName(kind))
        write(Value::DeleteQuestions, kConfirmations, QLatin1String(name), doNotAsk);
}

MailSettings Settings::Mail() const {
    const PreferenceBatch batch;
    // The store is pointed at the mail sub-key once, and all four reads below use it.
    PreferenceStore& store = at(kEMail);
    MailSettings mail;
    mail.SMTPServer = store.ReadValue(QStringLiteral("SMTPServer"), QString());
    mail.EMailName = store.ReadValue(QStringLiteral("EMailName"), QString());
    mail.EMailAddr = store.ReadValue(QStringLiteral("EMailAddr"), QString());
    mail.SMTPUser = store.ReadValue(QStringLiteral("SMTPUser"), QString());
    return mail;
}

void Settings::SetMail(const MailSettings& mail) {
    const PreferenceBatch batch;
    write(Value::Mail, kEMail, QStringLiteral("SMTPServer"), mail.SMTPServer);
    write(Value::Mail, kEMail, QStringLiteral("EMailName"), mail.EMailName);
    write(Value::Mail, kEMail, QStringLiteral("EMailAddr"), mail.EMailAddr);
    write(Value::Mail, kEMail, QStringLiteral("SMTPUser"), mail.SMTPUser);
}

// The wizard's order: server, address, name.
void Settings::SetMailSender(const QString& server, const QString& name, const QString& address) {
    // SMTPUser is left as it is; only the server and sender are written.
    const PreferenceBatch batch;
    write(Value::Mail, kEMail, QStringLiteral("SMTPServer"), server);
    write(Value::Mail, kEMail, QStringLiteral("EMailAddr"), address);
    write(Value::Mail, kEMail, QStringLiteral("EMailName"), name);
}

PrintSettings Settings::Printing() const {
    const PreferenceBatch batch;
    // Load is handed the store itself, so the key is reset afterwards rather than left wherever
    // Load put it.
    const PrintSettings printing = PrintSettings::Load(m_store);
    m_store.SetProgramKey();
    return printing;
}

void Settings::SetPrinting(const PrintSettings& printing) {
    const PreferenceBatch batch;
    // The whole settings are read back and compared first, so at most one changed(Printing) is
    // emitted, however many values differ.
    const bool same = Printing() == printing;
    printing.Save(m_store);
    m_store.SetProgramKey();
    if (!same)
        emit changed(Value::Printing);
}

OptionValues Settings::Options() const {
    const PreferenceBatch batch;
    OptionValues v;
    v.ToolbarBackground = ToolbarBackground();
    // The colours go back to 0xBBGGRR numbers; an out-of-range stored value comes back as its
    // default.
    v.LViewBG = toColorRef(ListBackground());
    v.LViewFG = toColorRef(ListText());
    v.UseSoundThreads = UseSoundThreads();
    v.AutoDeleteOnceAlarms = AutoDeleteOnceAlarms();
    v.AutoDeleteOnceAppointments = AutoDeleteOnceAppointments();
    v.StartTimeHour = StartTimeHour();
    v.StartTimeMinute = StartTimeMinute();
    v.EndTimeHour = EndTimeHour();
    v.EndTimeMinute = EndTimeMinute();
    v.DeleteTask = DoNotAskBeforeDeleting(DeleteTaskKind);
    v.DeleteAlarm = DoNotAskBeforeDeleting(DeleteAlarmKind);
    v.DeleteAppointment = DoNotAskBeforeDeleting(DeleteAppointmentKind);
    v.DeleteNote = DoNotAskBeforeDeleting(DeleteNoteKind);
    // SMTPUser is read here but has no place in OptionValues, so it is dropped.
    const MailSettings mail = Mail();
    v.SMTPServer = mail.SMTPServer;
    v.EMailName = mail.EMailName;
    v.EMailAddr = mail.EMailAddr;
    v.Printing = Printing();
    return v;
}

// The Options dialog's order: picture, alarms, appointments, confirmations, colours, mail,
// printing, sounds.
void Settings::SetOptions(const OptionValues& v) {
    // The setters below each emit their own changed() value for each stored value they actually
    // change.
    const PreferenceBatch batch;
    SetToolbarBackground(v.ToolbarBackground);
    SetAutoDeleteOnceAlarms(v.AutoDeleteOnceAlarms);
    SetAutoDeleteOnceAppointments(v.AutoDeleteOnceAppointments);
    SetDayTimes(v.StartTimeHour, v.StartTimeMinute, v.EndTimeHour, v.EndTimeMinute);
    SetDoNotAskBeforeDeleting(DeleteTaskKind, v.DeleteTask);
    SetDoNotAskBeforeDeleting(DeleteAlarmKind, v.DeleteAlarm);
    SetDoNotAskBeforeDeleting(DeleteAppointmentKind, v.DeleteAppointment);
    SetDoNotAskBeforeDeleting(DeleteNoteKind, v.DeleteNote);
    SetListColours(fromColorRef(v.LViewBG), fromColorRef(v.LViewFG));
    // Only these three mail values are written, so the stored SMTPUser stays untouched.
    write(Value::Mail, kEMail, QStringLiteral("SMTPServer"), v.SMTPServer);
    write(Value::Mail, kEMail, QStringLiteral("EMailName"), v.EMailName);
    write(Value::Mail, kEMail, QStringLiteral("EMailAddr"), v.EMailAddr);
    SetPrinting(v.Printing);
    SetUseSoundThreads(v.UseSoundThreads);
}

// ------------------------------------------------------------------------------------------------
// The main window's view

bool Settings::NavBarShown() const {
    return at().ReadValue(QStringLiteral("NavBar"), true);
}

void Settings::SetNavBarShown(bool shown) {
    write(Value::NavBar, kRoot, QStringLiteral("NavBar"), shown);
}

bool Settings::StatusBarShown() const {
    return at().ReadValue(QStringLiteral("StatusBar"), true);
}

void Settings::SetStatusBarShown(bool shown) {
    write(Value::StatusBar, kRoot, QStringLiteral("StatusBar"), shown);
}

// Each of the three switches, in order: true checks its item (and unchecks the others), false
// unchecks it. With none left checked, text and graphics is what the buttons show.
Settings::ToolbarDisplay Settings::ToolbarDisplayMode(ToolbarDisplay current) const {
    const PreferenceBatch batch;
    PreferenceStore& store = at();
    // The menu's current mode supplies each switch's default, and a later switch wins. With
    // TextOnly current and nothing stored, the result stays TextOnly. With switches 0 and 2 both
    // stored true, switch 0 first gives {T,F,F}, then switch 2 gives {F,F,T}, so the result is
    // GraphicsOnly. A checked item also changes the defaults the later switches are read with.
    std::array<bool, 3> checked = {current == TextAndGraphics, current == TextOnly,
                                   current == GraphicsOnly};
    for (std::size_t mode = 0; mode < 3; ++mode) {
        if (store.ReadValue(QLatin1String(DisplayModeNames[mode]), checked[mode])) {
            checked = {false, false, false};
            checked[mode] = true;
        } else {
            checked[mode] = false;
        }
    }
    // After the first loop at most one entry is true; when none is, TextAndGraphics stands.
    ToolbarDisplay mode = TextAndGraphics;
    for (std::size_t m = 0; m < 3; ++m)
        if (checked[m])
            mode = ToolbarDisplay(m);
    return mode;
}

void Settings::SetToolbarDisplayMode(ToolbarDisplay mode) {
    const PreferenceBatch batch;
    // All three switches are written, with exactly one of them true; each switch that flips emits
    // changed(ToolbarMode).
    for (std::size_t m = 0; m < 3; ++m)
        write(Value::ToolbarMode, kRoot, QLatin1String(DisplayModeNames[m]),
              m == std::size_t(mode));
}

QByteArray Settings::ToolbarPositions(const QString& dock) const {
    // Kept as Base64 text. A missing name reads as an empty string, which decodes to an empty
    // array.
    return QByteArray::fromBase64(at(kToolbars).ReadValue(dock, QString()).toLatin1());
}

void Settings::SetToolbarPositions(const QString& dock, const QByteArray& state) {
    write(Value::ToolbarPositions, kToolbars, dock, QString::fromLatin1(state.toBase64()));
}

int Settings::StartPageChoice() const {
    // Defaults to 1, Home.
    return at().ReadValue(QStringLiteral("StartPageChoice"), 1);
}

void Settings::SetStartPageChoice(int choice) {
    write(Value::StartPage, kRoot, QStringLiteral("StartPageChoice"), choice);
}

QString Settings::StartPage() const {
    return at().ReadValue(QStringLiteral("StartPage"), QStringLiteral("Home"));
}

void Settings::SetStartPage(const QString& page) {
    write(Value::StartPage, kRoot, QStringLiteral("StartPage"), page);
}

bool Settings::ShowTips() const {
    return at().ReadValue(QStringLiteral("ShowTips"), true);
}

void Settings::SetShowTips(bool show) {
    write(Value::TipsAtStart, kRoot, QStringLiteral("ShowTips"), show);
}

bool Settings::ConfigWizardDue() const {
    // The stored true means the wizard was seen, so a missing value makes it due.
    return !at().ReadValue(QStringLiteral("ConfWizard-100"), false);
}

void Settings::SetConfigWizardSeen() {
    write(Value::FirstRunWizard, kRoot, QStringLiteral("ConfWizard-100"), true);
}

bool Settings::ShowSplash() const {
    return at().ReadValue(QStringLiteral("ShowSplash"), true);
}

// ------------------------------------------------------------------------------------------------
// The list pages

int Settings::SortColumn(ListPage page) const {
    // Defaults to 1, the first column ascending.
    return at(subKeyOf(page)).ReadValue(QLatin1String(ListPages[page].sortValue), 1);
}

void Settings::SetSortColumn(ListPage page, int column) {
    write(Value::ListView, subKeyOf(page), QLatin1String(ListPages[page].sortValue), column);
}

int Settings::ColumnWidth(ListPage page, int column, int def) const {
    // The names are numbered per column; column 3, for example, is "ColWidth3".
    return at(subKeyOf(page)).ReadValue(QStringLiteral("ColWidth") + QString::number(column), def);
}

void Settings::SetColumnWidth(ListPage page, int column, int width) {
    write(Value::ListView, subKeyOf(page), QStringLiteral("ColWidth") + QString::number(column),
          width);
}

int Settings::Split(ListPage page, int def) const {
    return at(subKeyOf(page)).ReadValue(QStringLiteral("Split"), def);
}

void Settings::SetSplit(ListPage page, int height) {
    write(Value::ListView, subKeyOf(page), QStringLiteral("Split"), height);
}

bool Settings::AllAppointments(bool def) const {
    return at(kAppointments).ReadValue(QStringLiteral("AllAppointments"), def);
}

void Settings::SetAllAppointments(bool all) {
    write(Value::ListView, kAppointments, QStringLiteral("AllAppointments"), all);
}

// ------------------------------------------------------------------------------------------------
// Alarms beyond the popup

bool Settings::DesktopNotifications() const {
    return at(kAlarms).ReadValue(QStringLiteral("DesktopNotifications"), true);
}

void Settings::SetDesktopNotifications(bool on) {
    write(Value::Notifications, kAlarms, QStringLiteral("DesktopNotifications"), on);
}

int Settings::SnoozeChoice() const {
    // Anything outside 0..5 reads as choice 0.
    return readInRange(kAlarms, QStringLiteral("SnoozeChoice"), 0, 0, 5);
}

void Settings::SetSnoozeChoice(int choice) {
    write(Value::Notifications, kAlarms, QStringLiteral("SnoozeChoice"), choice);
}

// ------------------------------------------------------------------------------------------------
// Sync

QString Settings::SyncUrl() const {
    return at(kSync).ReadValue(QStringLiteral("Url"), QString());
}

QString Settings::SyncUser() const {
    return at(kSync).ReadValue(QStringLiteral("User"), QString());
}

void Settings::SetSyncAccount(const QString& url, const QString& user) {
    // There is no batch here: the URL and the user are written separately, and each one that
    // changes emits changed(Sync).
    write(Value::Sync, kSync, QStringLiteral("Url"), url);
    write(Value::Sync, kSync, QStringLiteral("User"), user);
}

int Settings::SyncIntervalMinutes() const {
    // The range is 0 to 1440, one day. A larger or negative value reads as 0, which means sync on
    // demand only.
    return readInRange(kSync, QStringLiteral("IntervalMinutes"), 0, 0, 24 * 60);
}

void Settings::SetSyncIntervalMinutes(int minutes) {
    write(Value::Sync, kSync, QStringLiteral("IntervalMinutes"), minutes);
}

// ------------------------------------------------------------------------------------------------
// Data files

QString Settings::DataFilePathSetting(DataFile file) const {
    // Indexed by DataFile, so the names must stay in that enum's order.
    static const char* const names[] = {"TaskFilename",  "AppointmentsFilename", "NoteFilename",
                                        "AlarmFilename", "NewsFilename",         "EMailFilename"};
    return at().ReadValue(QLatin1String(names[file]), QString());
}
