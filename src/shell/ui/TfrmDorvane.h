#pragma once

#include "shell/OrganizerData.h"
#include "shell/ui/OptionsTarget.h"
#include "shell/ui/TfrmOptions.h"
#include "storage/DateTimeValue.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class PreferenceStore;
class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TAlarmsPage;
class TDorvanePage;
class TNotesPage;
class TfrmAbout;
class TfrmConfirmation;
class THelpWindow;
class TWallpaper;

// The organizer's main window: the navigation bar, the seven pages, the menus, the status bar and
// the view preferences, and the item lists of every kind for the whole run. Closing or minimizing
// it only hides it; the resident form ends the program.
class TfrmDorvane : public QMainWindow, public OptionsTarget {
    Q_OBJECT
public:
    // The pages in book order; the name of each is what "StartPage" stores.
    enum Page { Home, Tasks, Alarms, Appointments, Calendar, Notes, News, PageCount };
    enum DisplayMode { TextAndGraphics, TextOnly, GraphicsOnly };
    // The item lists' picture sets, as RebuildListImages fills them.
    enum ListImageSet { NoteImages, AlarmImages, TaskImages, AlarmStateImages, TaskTreeImages };

    // Creation: reads the mail settings, the window position and the start page, then loads the
    // data files; load errors are shown once, together.
    explicit TfrmDorvane(PreferenceStore& store, QWidget* parent = nullptr);
    ~TfrmDorvane() override;

    OrganizerData& Data() { return m_data; }
    const QStringList& LoadErrors() const { return m_loadErrors; }

    // The end of the run: stops the alarm timer, writes "StartPage", saves every data file in
    // the shut-down order and the window position. Runs once; returns the save errors.
    QStringList FormDestroy();

    void LoadViewSettings();
    void SaveViewSettings();
    void LoadWindowPosition();
    void SaveWindowPosition();

    // Page commands (navigation bar, Go menu, the bar's pop-up menu).
    static QString PageName(Page page);
    void ShowPage(Page page);
    void btnHomeClick() { ShowPage(Home); }
    void btnTasksClick() { ShowPage(Tasks); }
    void btnAlarmsClick() { ShowPage(Alarms); }
    void btnAppointmentsClick() { ShowPage(Appointments); }
    void btnCalendarClick() { ShowPage(Calendar); }
    void btnNotesClick() { ShowPage(Notes); }
    void btnNewsClick() { ShowPage(News); }
    Page CurrentPage() const;
    TDorvanePage* PageWidget(Page page) const { return m_pages[page]; }
    // Runs after a page command for Home and Calendar, where the day schedule is rebuilt.
    std::function<void(Page)> RebuildSchedule;

    // The new-item commands of the Notes, Appointments, Tasks and Alarms pages; the tray menu
    // and the launchers' messages run them even while the window is hidden. Each page installs
    // its editor with SetNewItemCommand (keyed by its message number, 5024 to 5027).
    void btnNewNoteClick();
    void btnNewAppointmentClick();
    void btnNewTaskClick();
    void btnNewAlarmClick();
    void SetNewItemCommand(int message, std::function<void()> command);

    // The one deletion question of the program (1: delete, 2: keep).
    int AskDeleteConfirmation(int kind, const QString& name);
    void SetConfirmationDialog(TfrmConfirmation* dialog) { m_confirmation = dialog; }

    // Status bar panel 0, where pages put short texts such as "Sorting...".
    void SetStatusMessage(const QString& text);
    QString StatusMessage() const;
    bool ClockRunning() const;

    DisplayMode ToolbarDisplayMode() const { return m_displayMode; }
    void SetToolbarDisplayMode(DisplayMode mode);
    void ApplyToolbarDisplayMode();
    // The page toolbars the display mode applies to (Appointments, Notes, Alarms, Tasks, News,
    // Browser).
    QList<QToolBar*> PageToolBars() const;

    // Reloads the item lists' pictures on the lists' background colour.
    void RebuildListImages();
    const QList<QPixmap>& ListImages(ListImageSet set) const { return m_listImages[set]; }

    // Commands of the menus.
    void itmPrinterSetupClick();
    void itmCloseWindowClick();
    void itmViewOptionsClick(TfrmOptions::Tab tab = TfrmOptions::General);
    void itmHelpContentsClick();
    void itmHelpIndexClick();
    void itmTipOfDayClick();
    void itmConfigurationWizardClick();
    void itmHelpUpdateClick();
    void itmAboutClick();
    void ShowHelpTopic(int context);
    THelpWindow* HelpWindow();

    // OptionsTarget
    bool NavBarVisible() const override;
    void SetNavBarVisible(bool visible) override;
    int StartPageChoice() const override { return m_startPageChoice; }
    void SetStartPageChoice(int choice) override { m_startPageChoice = choice; }
    void ApplyOptionValues(const OptionValues& values) override;
    void ShowNavBarPicture(int index) override;
    void SetMailSettings(const QString& server, const QString& name,
                         const QString& address) override;
    void SetDayTimes(int startHour, int startMinute, int endHour, int endMinute) override;

    const QPixmap& NavBarPicture() const;
    bool StatusBarVisible() const;
    void SetStatusBarVisible(bool visible);

    // Fields other parts of the program read.
    int ToolbarButtonHeight = 46;
    bool FirstActivationPending = true;
    TDateTime DayStartTime = 0.25;      // 06:00
    TDateTime DayEndTime = 20.0 / 24.0; // 20:00
    bool UseSoundThreads = false;
    QString SMTPServer;
    QString EMailName;
    QString EMailAddr;
    QColor ListBackground = Qt::white;
    QColor ListText = Qt::black;
    int TaskSortColumn = 1;
    int AppointmentSortColumn = 1;
    int AlarmSortColumn = 1;
    int NoteSortColumn = 1;

    // The one-minute alarm timer; its pass belongs to the alarms.
    QTimer* tmrAlarms = nullptr;
    void tmrAlarmsTimer();

signals:
    // File > Terminate: the resident form ends the program.
    void TerminateRequested();
    // Minimizing: the resident form hides the window as its tray command does.
    void HideRequested();
    // A new-item command ran (its message number), for the tray and launchers to follow.
    void NewItemCommandRun(int message);
    void ListImagesRebuilt();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPages();
    void createPageContents();
    void connectPrintWindow();
    void createNavigationBar();
    void createMenus();
    void createStatusBar();
    void readStartPage();
    void firstActivation();
    void updateDateTime();
    void updateClockTimer();
    void toolBarVisibilityChanged(QToolBar* toolBar, bool visible);
    void setToolbarItemVisible(int item, bool visible);
    void showToolBarMenu(const QPoint& globalPos);
    void centreOnThis(QWidget* dialog) const;

    PreferenceStore& m_store;
    OrganizerData m_data;
    QStringList m_loadErrors;
    bool m_destroyed = false;
    int m_startPageChoice = 1;
    DisplayMode m_displayMode = TextAndGraphics;

    TWallpaper* m_navBar = nullptr;
    TWallpaper* m_binder = nullptr;
    QButtonGroup* m_navButtons = nullptr;
    QStackedWidget* m_book = nullptr;
    std::array<TDorvanePage*, PageCount> m_pages{};
    QMenu* m_popNavBar = nullptr;
    QMenu* m_popToolBar = nullptr;
    QLabel* m_statusMessage = nullptr;
    QLabel* m_statusDate = nullptr;
    QLabel* m_statusTime = nullptr;
    QTimer* m_tmrUpdateDateTime = nullptr;

    QAction* m_itmViewNavbar = nullptr;
    QAction* m_itmViewStatusBar = nullptr;
    std::array<QAction*, 3> m_modeItems{};    // View > Toolbars
    std::array<QAction*, 3> m_modePopItems{}; // the toolbars' pop-up menu
    // View > Toolbars: Tasks, Alarms, Appointments, Notes, News.
    std::array<QAction*, 5> m_toolbarItems{};

    std::array<std::function<void()>, 4> m_newItemCommands;
    QList<QPixmap> m_listImages[5];
    TfrmConfirmation* m_confirmation = nullptr;
    QPointer<TfrmAbout> m_about;
    QPointer<THelpWindow> m_help;

public:
    // The Notes page's list, detail view and commands. Declared after the item lists, so that
    // it goes before them: its rows point at the note records.
    std::unique_ptr<TNotesPage> NotesPage;
    // The Alarms page's list, detail panel and commands, and the alarm pass; after the item
    // lists too, as its rows point at the alarm records.
    std::unique_ptr<TAlarmsPage> AlarmsPage;
};
