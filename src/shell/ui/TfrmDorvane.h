#pragma once

#include "alarms/ui/DesktopAlarmFrontEnd.h"
#include "pages/ui/PageHost.h"
#include "search/ui/TSearchBox.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "shell/ui/OptionsTarget.h"
#include "shell/ui/TfrmOptions.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class AlarmScheduler;
class AutoSave;
class PreferenceStore;
class QAction;
class QMenu;
class QStackedWidget;
class QToolBar;
class TfrmAbout;
class TfrmConfirmation;
class THelpWindow;
class TNavigationBar;
class TStatusLine;
class TWallpaper;

// The organizer's main window: the frame around the seven pages (navigation bar, page book,
// menus, status bar, view preferences). It keeps the organizer's data and the alarm scheduler
// for the whole run and is the pages' host; the pages themselves come from the page list
// (PageList.cpp) and talk to it only through PageHost. Closing or minimizing it only hides it;
// the resident form ends the program.
class TfrmDorvane : public QMainWindow, public OptionsTarget {
    Q_OBJECT
public:
    using Page = PageHost::Page;
    enum DisplayMode { TextAndGraphics, TextOnly, GraphicsOnly };

    // Creation: the window position and the start page, then the data files (load errors are
    // shown once, together), the scheduler and the pages.
    explicit TfrmDorvane(PreferenceStore& store, QWidget* parent = nullptr);
    ~TfrmDorvane() override;

    OrganizerData& Data() { return m_data; }

    // File > Import and File > Export: an iCalendar file into the lists (through their stores,
    // with a progress window on large files and the report of what had no equal afterwards),
    // or every item out into one. Errors are shown; the lists change only on success.
    void ImportICalendar(const QString& path);
    void ExportICalendar(const QString& path);
    // The files --import-ics left for this copy (SingleInstance::ImportICalendar), each imported
    // and removed.
    void ImportPendingICalendar();
    const QStringList& LoadErrors() const { return m_loadErrors; }
    // The once-a-minute alarm check; the resident form starts it once the window is up.
    AlarmScheduler& Scheduler() { return *m_scheduler; }
    // What the pages see of the window.
    PageHost& Host();
    // A page's own part, or nullptr for a page that has none yet.
    HostedPage* PageContents(Page page) const { return m_pageContents[page].get(); }

    // The end of the run: stops the alarm scheduler, writes "StartPage", saves every data file
    // in the shut-down order and the window position. Runs once; returns the save errors.
    QStringList FormDestroy();

    void LoadViewSettings();
    void SaveViewSettings();
    void LoadWindowPosition();
    void SaveWindowPosition();

    // Page commands (navigation bar, Go menu, the bar's pop-up menu).
    static QString PageName(Page page) { return PageHost::PageName(page); }
    void ShowPage(Page page);
    void btnHomeClick() { ShowPage(PageHost::Home); }
    void btnTasksClick() { ShowPage(PageHost::Tasks); }
    void btnAlarmsClick() { ShowPage(PageHost::Alarms); }
    void btnAppointmentsClick() { ShowPage(PageHost::Appointments); }
    void btnCalendarClick() { ShowPage(PageHost::Calendar); }
    void btnNotesClick() { ShowPage(PageHost::Notes); }
    void btnNewsClick() { ShowPage(PageHost::News); }
    Page CurrentPage() const;
    TDorvanePage* PageWidget(Page page) const { return m_pages[page]; }

    // The new-item commands of the Notes, Appointments, Tasks and Alarms pages; the tray menu
    // and the launchers' messages run them even while the window is hidden. Each page installs
    // its editor with SetNewItemCommand.
    void btnNewNoteClick();
    void btnNewAppointmentClick();
    void btnNewTaskClick();
    void btnNewAlarmClick();
    void SetNewItemCommand(PageHost::NewItem item, std::function<void()> command);
    // A page's menu goes between Go and Help, the pages' menus in page order.
    void PlaceMenu(Page page, QMenu* menu, int helpContext);
    // A page's dialog over the middle of the pages.
    void CentreOverPages(QWidget* dialog) const;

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
    const QList<QPixmap>& ListImages(PageHost::ListImageSet set) const { return m_listImages[set]; }
    QColor ListBackground() const { return m_listBackground; }
    QColor ListText() const { return m_listText; }

    // Commands of the menus.
    void itmPrinterSetupClick();
    void itmImportClick();
    void itmExportClick();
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

    const QPixmap& NavBarPicture() const;
    bool StatusBarVisible() const;
    void SetStatusBarVisible(bool visible);

    // Fields other parts of the program read.
    int ToolbarButtonHeight = 46;
    bool FirstActivationPending = true;

signals:
    // File > Terminate: the resident form ends the program.
    void TerminateRequested();
    // Minimizing: the resident form hides the window as its tray command does.
    void HideRequested();
    // A new-item command ran (its message number), for the tray and launchers to follow.
    void NewItemCommandRun(int message);
    // View > Sync now and View > Sync settings.
    void SyncNowRequested();
    void SyncSettingsRequested();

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
    void createSearchBox();
    void connectPrintWindow();
    void createNavigationBar();
    void createMenus();
    void createStatusBar();
    void readStartPage();
    void firstActivation();
    void updateClockTimer();
    void toolBarVisibilityChanged(QToolBar* toolBar, bool visible);
    void setToolbarItemVisible(int item, bool visible);
    void showToolBarMenu(const QPoint& globalPos);
    void centreOnThis(QWidget* dialog) const;
    void settingChanged(Settings::Value value);
    void runNewItemCommand(PageHost::NewItem item, int message);

    PreferenceStore& m_store;
    QStringList m_loadErrors;
    bool m_destroyed = false;
    int m_startPageChoice = 1;
    DisplayMode m_displayMode = TextAndGraphics;
    QColor m_listBackground = Qt::white;
    QColor m_listText = Qt::black;

    TNavigationBar* m_navBar = nullptr;
    TWallpaper* m_binder = nullptr;
    QStackedWidget* m_book = nullptr;
    std::array<TDorvanePage*, PageHost::PageCount> m_pages{};
    QMenu* m_popToolBar = nullptr;
    QMenu* m_mnuHelp = nullptr;
    std::array<QMenu*, PageHost::PageCount> m_pageMenus{};
    TStatusLine* m_statusLine = nullptr;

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

    // The data first and the pages last, so that the pages go first: their rows point at the
    // records.
    OrganizerData m_data;
    TSearchBox* m_searchBox = nullptr;
    DesktopAlarmFrontEnd m_alarmFrontEnd;
    std::unique_ptr<AlarmScheduler> m_scheduler;
    std::unique_ptr<AutoSave> m_autoSave;
    std::unique_ptr<PageHost> m_host;
    std::array<std::unique_ptr<HostedPage>, PageHost::PageCount> m_pageContents;
};
