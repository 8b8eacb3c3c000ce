#pragma once

#include "mail/MailSettings.h"
#include "printing/PrintSettings.h"
#include "shell/OptionValues.h"
#include "storage/DateTimeValue.h"
#include "storage/PreferenceStore.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

// The organizer's preferences, typed: every value the program keeps in its settings file is read
// and written here and nowhere else, with its stored name, its default and its range. Nothing is
// cached: each call reads or writes the file, so that another process (or a test) sees a change
// at once and this one sees theirs. A setter that changes a value announces it with changed().
//
// The program has one (Instance()), used from the main thread; the Options dialog and the wizard
// write it, the main window, the pages, the alarm actions, the mail job and printing read it.
class Settings : public QObject {
    Q_OBJECT
public:
    // What changed() names.
    enum class Value {
        NavBarPicture,    // "ToolbarBackground"
        ListColours,      // "LViewBG", "LViewFG"
        SoundProcesses,   // "UseSoundThreads"
        AutoDeleteAlarms, // "Alarms\AutoDeleteOnceAlarms"
        AutoDeleteAppointments,
        DayTimes,        // "Appointments\StartTimeHour" and the three others
        DeleteQuestions, // "Confirmations\"
        Mail,            // "EMail\"
        Printing,        // "Printing\", "Printing\Header,Footer\"
        NavBar,
        StatusBar,
        ToolbarMode,
        ToolbarPositions, // "Toolbars\"
        StartPage,        // "StartPage", "StartPageChoice"
        TipsAtStart,      // "ShowTips"
        FirstRunWizard,   // "ConfWizard-100"
        ListView,         // a list page's sort column, column widths, split, check boxes
        Sync,             // "Sync\"
        Notifications,    // "Alarms\DesktopNotifications", "Alarms\SnoozeChoice"
    };
    Q_ENUM(Value)

    // The list pages whose view the settings keep, each under its own key.
    enum ListPage { TaskList, AppointmentList, AlarmList, NoteList };
    // The kinds a deletion question is asked for (the confirmation dialog's numbers).
    enum DeleteKind {
        DeleteTaskKind = 1,
        DeleteAlarmKind = 2,
        DeleteAppointmentKind = 3,
        DeleteNoteKind = 5
    };
    // The data files whose place may be set ("TaskFilename" and so on).
    enum DataFile { TaskFile, AppointmentFile, NoteFile, AlarmFile, NewsFile, EMailHistoryFile };
    // The page toolbars' looks (View > Toolbars).
    enum ToolbarDisplay { TextAndGraphics, TextOnly, GraphicsOnly };

    static Settings& Instance();
    explicit Settings(QObject* parent = nullptr);

    // --- Options
    int ToolbarBackground() const; // navigation bar picture, 0..12
    void SetToolbarBackground(int index);
    QColor ListBackground() const; // the four item lists
    QColor ListText() const;
    void SetListColours(const QColor& background, const QColor& text);
    bool UseSoundThreads() const; // sounds play through a player program
    void SetUseSoundThreads(bool on);
    bool AutoDeleteOnceAlarms() const;
    void SetAutoDeleteOnceAlarms(bool on);
    bool AutoDeleteOnceAppointments() const;
    void SetAutoDeleteOnceAppointments(bool on);
    // The working day: start and end as hours and minutes (seconds 0).
    int StartTimeHour() const;
    int StartTimeMinute() const;
    int EndTimeHour() const;
    int EndTimeMinute() const;
    TDateTime DayStartTime() const;
    TDateTime DayEndTime() const;
    void SetDayTimes(int startHour, int startMinute, int endHour, int endMinute);
    // True: delete that kind without asking.
    bool DoNotAskBeforeDeleting(int kind) const;
    void SetDoNotAskBeforeDeleting(int kind, bool doNotAsk);
    // Server, the user's name and address, and the login for servers that want one.
    MailSettings Mail() const;
    void SetMail(const MailSettings& mail);
    // Server and sender only (the Options dialog and the wizard; the login has its own panel).
    void SetMailSender(const QString& server, const QString& name, const QString& address);
    PrintSettings Printing() const;
    void SetPrinting(const PrintSettings& printing);
    // Everything the Options dialog keeps, read or written in one go (in its order).
    OptionValues Options() const;
    void SetOptions(const OptionValues& options);

    // --- The main window's view
    bool NavBarShown() const;
    void SetNavBarShown(bool shown);
    bool StatusBarShown() const;
    void SetStatusBarShown(bool shown);
    // Stored as one switch per View > Toolbars item; current is what the menu shows now, the
    // default of each switch.
    ToolbarDisplay ToolbarDisplayMode(ToolbarDisplay current) const;
    void SetToolbarDisplayMode(ToolbarDisplay mode);
    // A page dock's toolbar positions (QMainWindow::saveState), empty when none are kept.
    QByteArray ToolbarPositions(const QString& dock) const;
    void SetToolbarPositions(const QString& dock, const QByteArray& state);
    int StartPageChoice() const; // 1 Home, 2 the last page used
    void SetStartPageChoice(int choice);
    QString StartPage() const; // the page showing when the program last ended
    void SetStartPage(const QString& page);
    bool ShowTips() const;
    void SetShowTips(bool show);
    bool ConfigWizardDue() const; // the first-run wizard has not been opened yet
    void SetConfigWizardSeen();
    bool ShowSplash() const;

    // --- The list pages' views; def is what the page shows now
    int SortColumn(ListPage page) const; // signed 1-based column, 0 unsorted
    void SetSortColumn(ListPage page, int column);
    int ColumnWidth(ListPage page, int column, int def) const;
    void SetColumnWidth(ListPage page, int column, int width);
    int Split(ListPage page, int def) const;
    void SetSplit(ListPage page, int height);
    bool AllAppointments(bool def) const;
    void SetAllAppointments(bool all);

    // --- Alarms beyond the popup
    bool DesktopNotifications() const; // each popup also posts a desktop notification
    void SetDesktopNotifications(bool on);
    int SnoozeChoice() const; // the popup's last snooze choice, an index 0..5
    void SetSnoozeChoice(int choice);

    // --- CalDAV sync of appointments and tasks ("[Sync]"); the password is in the keyring
    QString SyncUrl() const;  // the collection or server address; empty: no sync
    QString SyncUser() const; // empty: no login
    void SetSyncAccount(const QString& url, const QString& user);
    int SyncIntervalMinutes() const; // 0: on demand only
    void SetSyncIntervalMinutes(int minutes);

    // --- Where a data file lives: the stored path, empty when none is stored. The program
    // never writes these.
    QString DataFilePathSetting(DataFile file) const;

signals:
    void changed(Settings::Value value);

private:
    PreferenceStore& at(const QString& subKey = QString()) const;
    int readInRange(const QString& subKey, const QString& name, int def, int low, int high) const;
    template <class V>
    void write(Value what, const QString& subKey, const QString& name, const V& value);

    mutable PreferenceStore m_store;
};
