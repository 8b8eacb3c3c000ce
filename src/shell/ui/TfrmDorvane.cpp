/*
 * The organizer's main window: a stack of page frames, the navigation bar, menus, toolbars, a
 * status line and a search box, around the loaded OrganizerData. The constructor's order matters.
 * The data starts loading first, then the page frames, navigation bar, menus and status bar are
 * built, the start page is chosen, and the files finish loading. Only after that are the alarm
 * scheduler, auto-save and the per-page contents made by PageFactories through MainWindowHost.
 * Showing the window loads the view settings. Closing or minimizing it saves them, and FormDestroy
 * stops the scheduler and writes the changed data files. The deletion question and the help window
 * are created on first use and then reused.
 */
#include "shell/ui/TfrmDorvane.h"

#include "alarms/AlarmScheduler.h"
#include "ical/ICalImport.h"
#include "ical/ICalWriter.h"
#include "pages/ui/Artwork.h"
#include "printing/ui/SystemPrinter.h"
#include "printing/ui/TfrmPrint.h"
#include "shell/AutoSave.h"
#include "shell/ProgramCommands.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "shell/UpdaterCommand.h"
#include "shell/WindowPosition.h"
#include "shell/ui/HelpContext.h"
#include "shell/ui/MainWindowHost.h"
#include "shell/ui/PageList.h"
#include "shell/ui/THelpWindow.h"
#include "shell/ui/TNavigationBar.h"
#include "shell/ui/TStatusLine.h"
#include "shell/ui/TWallpaper.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmConfigWizard.h"
#include "shell/ui/TfrmConfirmation.h"
#include "shell/ui/TfrmTips.h"
#include "storage/Clock.h"
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProgressDialog>
#include <QSaveFile>

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order in which the pages read and write their view settings: the list pages first, as
// the settings have always been written.
constexpr PageHost::Page ViewOrder[] = {PageHost::Tasks, PageHost::Appointments, PageHost::Alarms,
                                        PageHost::Notes, PageHost::Home,         PageHost::Calendar,
                                        PageHost::News};

// Indexed by the DisplayMode value 0 to 2, in the same order as modeCaptions and the styles and
// heights in ApplyToolbarDisplayMode.
const char* const DisplayModeNames[] = {"itmViewToolbarTextandGraphics", "itmViewToolbarTextOnly",
                                        "itmViewToolbarGraphicsOnly"};

// View > Toolbars items and the page each belongs to.
struct ToolbarItem {
    const char* name;
    const char* caption;
    PageHost::Page page;
};
// An item's index here is also its index in m_toolbarItems, and the loops bound by 5 walk this
// table. Index 4, News, is handled on its own in LoadViewSettings because that page has two
// toolbars.
constexpr ToolbarItem ToolbarItems[] = {
    {"itmViewTasksToolbar", "Tasks toolbar", PageHost::Tasks},
    {"itmViewAlarmsToolbar", "Alarms toolbar", PageHost::Alarms},
    {"itmViewAppointmentsToolbar", "Appointments toolbar", PageHost::Appointments},
    {"itmViewNotesBar", "Notes toolbar", PageHost::Notes},
    {"itmViewNewsToolbar", "News toolbar", PageHost::News},
};

// Turns the tables' Latin-1 C strings into QString.
QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// Adds an item and gives it an object name, so that it can be found by name later.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(text(name));
    return action;
}

} // namespace

TfrmDorvane::TfrmDorvane(PreferenceStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store) {
    // The data files load while the window is built; nothing below reads the lists before
    // LoadAll().
    m_data.ReadSettings(Settings::Instance());
    m_data.StartLoading();
    setObjectName(QStringLiteral("frmDorvane"));
    setWindowTitle(QStringLiteral("Dorvane 98"));
    setWindowIcon(Artwork::ProgramIcon());
    HelpContext::Set(this, 10);
    // The default size. LoadWindowPosition replaces it whenever a position is stored.
    resize(662, 521);
    // The sound mode, the mail settings and the day's times are read from the settings where
    // they are used.
    m_host = std::make_unique<MainWindowHost>(*this);

    // createPages must run first, because createNavigationBar puts m_book into the client layout
    // and ShowPage needs both.
    createPages();
    createNavigationBar();
    createMenus();
    createStatusBar();

    // 3. The page toolbars' buttons are 46 pixels high with text and picture.
    ToolbarButtonHeight = 46;
    // 4. NewUniqueID draws from Qt's generator, which seeds itself.
    // 5. Window position.
    LoadWindowPosition();
    // 7. Start page.
    readStartPage();
    // 9.
    FirstActivationPending = true;
    // 14.
    m_statusLine->updateDateTime();

    // 16. The data files, in the start-up order. A file that fails keeps what was read and is
    // protected from being overwritten (OrganizerData); the user hears of every failure once.
    // They began to load when the window began (above).
    m_loadErrors = m_data.LoadAll();
    // Every failure goes into one box, separated by blank lines.
    if (!m_loadErrors.isEmpty())
        ShowInfoBox(ApplicationTitle(), m_loadErrors.join(QStringLiteral("\n\n")));

    // The alarms fire from here on once the resident form starts the scheduler.
    m_scheduler = std::make_unique<AlarmScheduler>(m_data.AlarmItems, Settings::Instance());
    // Alarms that fall due are passed to m_alarmFrontEnd.
    m_scheduler->SetFrontEnd(&m_alarmFrontEnd);
    // Every change is on disk at once; a failing save is told from the event loop, not from
    // inside the save.
    m_autoSave = std::make_unique<AutoSave>(m_data);
    connect(
        m_autoSave.get(), &AutoSave::SaveFailed, this,
        [](const QString& text) { ShowInfoBox(ApplicationTitle(), text); }, Qt::QueuedConnection);

    // The factories need the loaded lists and the host, so they run after LoadAll.
    createPageContents();
    createSearchBox();
    // Draws the list pictures in the current colours and announces them now that the page contents
    // exist.
    RebuildListImages();
    connectPrintWindow();
    // What the wizard or another dialog stores shows at once.
    connect(&Settings::Instance(), &Settings::changed, this, &TfrmDorvane::settingChanged);
    // An application-wide filter, so F1 is seen in every window. The destructor removes it.
    qApp->installEventFilter(this);
}

// The pages' lists, detail panels, toolbar buttons and commands, each built by its own
// subsystem once the data files are loaded.
void TfrmDorvane::createPageContents() {
    // A page without a factory keeps a null entry, which ShowPage, LoadViewSettings and
    // SaveViewSettings all check for.
    for (const PageFactory& factory : PageFactories())
        m_pageContents[factory.page] = factory.make(*m_host);
}

// The search box at the right of a toolbar of its own; Ctrl+F reaches it from any page.
void TfrmDorvane::createSearchBox() {
    m_searchBox = new TSearchBox(m_data, this);
    m_searchBox->setFixedWidth(260);
    QToolBar* bar = addToolBar(QStringLiteral("Search"));
    bar->setObjectName(QStringLiteral("tbSearch"));
    bar->setMovable(false);
    // An expanding spacer pushes the search box to the right end of its toolbar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addWidget(m_searchBox);
    connect(m_searchBox, &TSearchBox::ItemChosen, this,
            [this](Page page, const OrganizerItem& item) {
                ShowPage(page);
                if (HostedPage* contents = PageContents(page))
                    contents->SelectItem(item);
            });
    auto* find = new QAction(QStringLiteral("&Find..."), this);
    find->setObjectName(QStringLiteral("itmFind"));
    find->setShortcut(QKeySequence::Find);
    // Added to the window rather than a menu, so the shortcut works wherever the focus is.
    addAction(find);
    connect(find, &QAction::triggered, m_searchBox, &TSearchBox::Activate);
}

// The print windows open the Options dialog on its printing tabs and report to the status bar.
void TfrmDorvane::connectPrintWindow() {
    // Opens the same dialog as View > Options, but parented to the print window. Settings are
    // applied and saved only on OK.
    TfrmPrint::ShowOptions = [this](QWidget* parent, TfrmPrint::OptionsPage page) {
        TfrmOptions dialog(*this, parent);
        dialog.LoadOptions();
        // Any page other than HeadersFooters opens the Printing tab.
        dialog.ShowTab(page == TfrmPrint::OptionsPage::HeadersFooters ? TfrmOptions::HeadersFooters
                                                                      : TfrmOptions::Printing);
        if (DialogSeam::Exec(dialog) == QDialog::Accepted) {
            dialog.ApplyOptions();
            dialog.SaveOptions();
        }
    };
    TfrmPrint::ShowMainStatus = [this](const QString& text) { SetStatusMessage(text); };
}

TfrmDorvane::~TfrmDorvane() {
    // Removed before FormDestroy. FormDestroy does nothing when it has already run.
    qApp->removeEventFilter(this);
    FormDestroy();
}

PageHost& TfrmDorvane::Host() {
    return *m_host;
}

// ------------------------------------------------------------------------------------------------
// Building the frame

void TfrmDorvane::createPages() {
    m_book = new QStackedWidget;
    m_book->setObjectName(QStringLiteral("nbkMain"));
    for (int i = 0; i < PageHost::PageCount; ++i) {
        // Page i is added as stack index i, and CurrentPage casts the index straight back to a
        // Page, so the order must stay the same.
        TDorvanePage* page = MakePageFrame(Page(i), m_book);
        m_pages[std::size_t(i)] = page;
        m_book->addWidget(page);
        connect(page, &TDorvanePage::ToolBarVisibilityChanged, this,
                &TfrmDorvane::toolBarVisibilityChanged);
        connect(page, &TDorvanePage::ToolBarMenuRequested, this,
                [this](QToolBar*, const QPoint& at) { showToolBarMenu(at); });
    }
}

void TfrmDorvane::createNavigationBar() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlMainClient"));
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);

    m_navBar = new TNavigationBar(client);
    connect(m_navBar, &TNavigationBar::PageChosen, this, &TfrmDorvane::ShowPage);
    // The navigation bar's request for a background picture opens the Options dialog on its NavBar
    // tab.
    connect(m_navBar, &TNavigationBar::BackgroundPictureAsked, this,
            [this] { itmViewOptionsClick(TfrmOptions::NavBar); });

    m_binder = new TWallpaper(client);
    m_binder->setObjectName(QStringLiteral("wppBinder"));
    m_binder->SetPicture(Artwork::BinderStrip());
    // The binder strip is exactly as wide as its picture.
    m_binder->setFixedWidth(Artwork::BinderStrip().width());

    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navBar);
    layout->addWidget(m_binder);
    layout->addSpacing(10);
    // The stack of pages takes all the width left over.
    layout->addWidget(m_book, 1);
    setCentralWidget(client);
}

void TfrmDorvane::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    HelpContext::Set(file, 180);
    connect(menuItem(file, "itmImport", QStringLiteral("&Import...")), &QAction::triggered, this,
            &TfrmDorvane::itmImportClick);
    connect(menuItem(file, "itmExport", QStringLiteral("&Export...")), &QAction::triggered, this,
            &TfrmDorvane::itmExportClick);
    file->addSeparator();
    connect(menuItem(file, "itmPrinterSetup", QStringLiteral("&Printer setup")),
            &QAction::triggered, this, &TfrmDorvane::itmPrinterSetupClick);
    file->addSeparator();
    QAction* close = menuItem(file, "itmCloseWindow", QStringLiteral("&Close the window"));
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    connect(close, &QAction::triggered, this, &TfrmDorvane::itmCloseWindowClick);
    // Only emitted here. Ending the program is left to whoever connects the signal.
    connect(menuItem(file, "itmTerminateDorvane98", QStringLiteral("&Terminate Dorvane 98")),
            &QAction::triggered, this, &TfrmDorvane::TerminateRequested);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    HelpContext::Set(view, 190);
    // The check state is the stored truth: NavBarVisible and SaveViewSettings read it back.
    m_itmViewNavbar = menuItem(view, "itmViewNavbar", QStringLiteral("Na&vBar"));
    m_itmViewNavbar->setCheckable(true);
    m_itmViewNavbar->setChecked(true);
    connect(m_itmViewNavbar, &QAction::triggered, this,
            [this](bool checked) { SetNavBarVisible(checked); });
    m_itmViewStatusBar = menuItem(view, "itmViewStatusBar", QStringLiteral("Status bar"));
    m_itmViewStatusBar->setCheckable(true);
    m_itmViewStatusBar->setChecked(true);
    connect(m_itmViewStatusBar, &QAction::triggered, this,
            [this](bool checked) { SetStatusBarVisible(checked); });

    QMenu* toolbars = view->addMenu(QStringLiteral("Toolbars"));
    toolbars->setObjectName(QStringLiteral("mnuViewToolbars"));
    m_popToolBar = new QMenu(this);
    m_popToolBar->setObjectName(QStringLiteral("popToolBar"));
    // A doubled && shows a literal ampersand in a menu caption.
    const QString modeCaptions[] = {QStringLiteral("Text && Graphics"), QStringLiteral("Text only"),
                                    QStringLiteral("Graphics only")};
    // Each group keeps one mode checked within its own menu. SetToolbarDisplayMode checks the item
    // in both menus so they stay in step.
    auto* modeGroup = new QActionGroup(this);
    auto* popGroup = new QActionGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        QAction* item = menuItem(toolbars, DisplayModeNames[mode], modeCaptions[mode]);
        QAction* twin = menuItem(m_popToolBar, DisplayModeNames[mode], modeCaptions[mode]);
        // For example, the pop-up twin of itmViewToolbarTextOnly becomes
        // itmViewToolbarTextOnlyPop.
        twin->setObjectName(twin->objectName() + QStringLiteral("Pop"));
        for (QAction* a : {item, twin}) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, mode] {
                SetToolbarDisplayMode(DisplayMode(mode));
                ApplyToolbarDisplayMode();
            });
        }
        modeGroup->addAction(item);
        popGroup->addAction(twin);
        m_modeItems[std::size_t(mode)] = item;
        m_modePopItems[std::size_t(mode)] = twin;
    }
    // Text and graphics stay checked until LoadViewSettings reads the stored mode.
    m_modeItems[0]->setChecked(true);
    m_modePopItems[0]->setChecked(true);
    toolbars->addSeparator();
    // The same QAction objects are added to the pop-up menu below, so both menus share one check
    // state.
    for (int i = 0; i < 5; ++i) {
        QAction* item = menuItem(toolbars, ToolbarItems[i].name, text(ToolbarItems[i].caption));
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this,
                [this, i](bool checked) { setToolbarItemVisible(i, checked); });
        m_toolbarItems[std::size_t(i)] = item;
    }
    // The Calendar page has no toolbar; its item stays hidden.
    QAction* calendarBar =
        menuItem(toolbars, "itmViewCalendarToolbar", QStringLiteral("Calendar toolbar"));
    calendarBar->setVisible(false);
    // The toolbars' own pop-up menu also closes them.
    m_popToolBar->addSeparator();
    // Adding an action does not move it, so each item shows in View > Toolbars and in the pop-up.
    for (QAction* item : m_toolbarItems)
        m_popToolBar->addAction(item);

    view->addSeparator();
    // The sync itself belongs to the resident form, which also runs it from the tray.
    QAction* syncNow = menuItem(view, "itmViewSyncNow", QStringLiteral("S&ync now"));
    connect(syncNow, &QAction::triggered, this, &TfrmDorvane::SyncNowRequested);
    connect(menuItem(view, "itmViewSyncSettings", QStringLiteral("Sync settings...")),
            &QAction::triggered, this, &TfrmDorvane::SyncSettingsRequested);
    connect(menuItem(view, "itmViewOptions", QStringLiteral("Options")), &QAction::triggered, this,
            [this] { itmViewOptionsClick(); });

    QMenu* go = bar->addMenu(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("mnuGo"));
    HelpContext::Set(go, 200);
    const std::tuple<const char*, const char*, Page> goItems[] = {
        {"itmGoDorvane98Home", "Dorvane 98 Home", PageHost::Home},
        {"itmGoTasks", "&Tasks", PageHost::Tasks},
        {"itmGoAlarms", "&Alarms", PageHost::Alarms},
        {"itmGoAppointments", "A&ppointments", PageHost::Appointments},
        {"itmGoNotes", "&Notes", PageHost::Notes},
        {"itmGoCalendar", "&Calendar", PageHost::Calendar},
        {"itmGoNews", "Ne&ws", PageHost::News}};
    // Each item captures its page by value for its lambda.
    for (const auto& [name, caption, page] : goItems)
        connect(menuItem(go, name, text(caption)), &QAction::triggered, this,
                [this, page] { ShowPage(page); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Kept as the insertion point for PlaceMenu.
    m_mnuHelp = help;
    HelpContext::Set(help, 260);
    connect(menuItem(help, "itmHelpContents", QStringLiteral("&Help Contents")),
            &QAction::triggered, this, &TfrmDorvane::itmHelpContentsClick);
    connect(menuItem(help, "itmHelpIndex", QStringLiteral("&Keyword Search")), &QAction::triggered,
            this, &TfrmDorvane::itmHelpIndexClick);
    help->addSeparator();
    connect(menuItem(help, "itmTipOfDay", QStringLiteral("&Tip of the day")), &QAction::triggered,
            this, &TfrmDorvane::itmTipOfDayClick);
    connect(menuItem(help, "itmConfigurationWizard", QStringLiteral("&Configuration Wizard")),
            &QAction::triggered, this, &TfrmDorvane::itmConfigurationWizardClick);
    connect(menuItem(help, "itmHelpUpdate", QStringLiteral("&Update Dorvane 98")),
            &QAction::triggered, this, &TfrmDorvane::itmHelpUpdateClick);
    help->addSeparator();
    connect(menuItem(help, "itmAbout", QStringLiteral("&About")), &QAction::triggered, this,
            &TfrmDorvane::itmAboutClick);
}

void TfrmDorvane::createStatusBar() {
    m_statusLine = new TStatusLine(statusBar());
}

void TfrmDorvane::readStartPage() {
    const Settings& settings = Settings::Instance();
    // Choice 1 always opens Home. Any other value looks up the stored name, without regard to
    // case, among the page names, and News stays when no name matches.
    m_startPageChoice = settings.StartPageChoice();
    // A start page name that is no page leaves the book where the form left it: on News.
    Page start = PageHost::News;
    if (m_startPageChoice != 1) {
        const QString name = settings.StartPage();
        for (int i = 0; i < PageHost::PageCount; ++i)
            if (name.compare(PageName(Page(i)), Qt::CaseInsensitive) == 0)
                start = Page(i);
    } else {
        start = PageHost::Home;
    }
    ShowPage(start);
}

// ------------------------------------------------------------------------------------------------
// Pages

TfrmDorvane::Page TfrmDorvane::CurrentPage() const {
    // Valid only because stack index and Page value match, as set up in createPages.
    return Page(m_book->currentIndex());
}

void TfrmDorvane::ShowPage(Page page) {
    TDorvanePage* widget = m_pages[page];
    m_book->setCurrentWidget(widget);
    m_navBar->SetCurrentPage(page);
    widget->show();
    // While the window is still hidden, as during construction, the focus is left alone.
    if (isVisible())
        widget->setFocus();
    // Home and Calendar build the day's schedule afresh.
    if (HostedPage* contents = m_pageContents[page].get())
        contents->PageShown();
}

// For example, a menu for page 2 that arrives after page 4's menu is placed goes before page 4's.
// If no later page has a menu yet, it goes just before Help.
void TfrmDorvane::PlaceMenu(Page page, QMenu* menu, int helpContext) {
    // The pages' menus stand in page order between Go and Help, whichever page comes first.
    menu->setParent(this, menu->windowFlags());
    HelpContext::Set(menu, helpContext);
    m_pageMenus[page] = menu;
    QAction* before = m_mnuHelp->menuAction();
    for (int later = page + 1; later < PageHost::PageCount; ++later)
        if (m_pageMenus[std::size_t(later)]) {
            before = m_pageMenus[std::size_t(later)]->menuAction();
            break;
        }
    menuBar()->insertMenu(before, menu);
}

// ------------------------------------------------------------------------------------------------
// New items and deletions

void TfrmDorvane::SetNewItemCommand(PageHost::NewItem item, std::function<void()> command) {
    // An empty command is allowed: runNewItemCommand then runs nothing but still emits its signal.
    m_newItemCommands[std::size_t(item)] = std::move(command);
}

void TfrmDorvane::runNewItemCommand(PageHost::NewItem item, int message) {
    // A copy: the editor may run for a while, and its page may go meanwhile.
    const std::function<void()> command = m_newItemCommands[std::size_t(item)];
    if (command)
        command();
    // Emitted whether or not a command was set.
    emit NewItemCommandRun(message);
}

void TfrmDorvane::btnNewNoteClick() {
    runNewItemCommand(PageHost::NewNote, SingleInstance::NewNote);
}

void TfrmDorvane::btnNewAppointmentClick() {
    runNewItemCommand(PageHost::NewAppointment, SingleInstance::NewAppointment);
}

void TfrmDorvane::btnNewTaskClick() {
    runNewItemCommand(PageHost::NewTask, SingleInstance::NewTask);
}

void TfrmDorvane::btnNewAlarmClick() {
    runNewItemCommand(PageHost::NewAlarm, SingleInstance::NewAlarm);
}

int TfrmDorvane::AskDeleteConfirmation(int kind, const QString& name) {
    // Created on the first deletion and kept. Its do-not-ask state lives in the settings, not in
    // the dialog.
    if (!m_confirmation)
        m_confirmation = new TfrmConfirmation(this);
    return m_confirmation->AskDeleteConfirmation(kind, name);
}

// ------------------------------------------------------------------------------------------------
// Status bar

void TfrmDorvane::SetStatusMessage(const QString& message) {
    m_statusLine->SetMessage(message);
}

QString TfrmDorvane::StatusMessage() const {
    return m_statusLine->Message();
}

bool TfrmDorvane::ClockRunning() const {
    return m_statusLine->ClockRunning();
}

bool TfrmDorvane::StatusBarVisible() const {
    return m_itmViewStatusBar->isChecked();
}

void TfrmDorvane::SetStatusBarVisible(bool visible) {
    m_itmViewStatusBar->setChecked(visible);
    statusBar()->setVisible(visible);
    // Showing or hiding the status bar starts or stops the clock with it.
    updateClockTimer();
}

void TfrmDorvane::updateClockTimer() {
    // The clock ticks only where someone can see it.
    m_statusLine->SetClockRunning(m_itmViewStatusBar->isChecked() && isVisible());
}

// ------------------------------------------------------------------------------------------------
// Toolbars

QList<QToolBar*> TfrmDorvane::PageToolBars() const {
    // Six toolbars, News giving two. Only ApplyToolbarDisplayMode walks this list.
    return {m_pages[PageHost::Appointments]->ToolBar(0), m_pages[PageHost::Notes]->ToolBar(0),
            m_pages[PageHost::Alarms]->ToolBar(0),       m_pages[PageHost::Tasks]->ToolBar(0),
            m_pages[PageHost::News]->ToolBar(0),         m_pages[PageHost::News]->ToolBar(1)};
}

void TfrmDorvane::SetToolbarDisplayMode(DisplayMode mode) {
    m_displayMode = mode;
    m_modeItems[mode]->setChecked(true);
    m_modePopItems[mode]->setChecked(true);
}

void TfrmDorvane::ApplyToolbarDisplayMode() {
    static constexpr Qt::ToolButtonStyle styles[] = {
        Qt::ToolButtonTextUnderIcon, Qt::ToolButtonTextOnly, Qt::ToolButtonIconOnly};
    // With ToolbarButtonHeight at 46, the heights are 46, 18 and 28 for text and graphics, text
    // only and graphics only.
    const int heights[] = {ToolbarButtonHeight, ToolbarButtonHeight - 28, 28};
    for (QToolBar* toolBar : PageToolBars()) {
        toolBar->setToolButtonStyle(styles[m_displayMode]);
        for (QAction* action : toolBar->actions()) {
            // Only plain tool buttons are restyled. Actions that hold other widgets give no
            // QToolButton and are skipped.
            auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
            // The News page's "..." button keeps its own look.
            if (!button || button->objectName() == QLatin1String("btnNewsOrganise"))
                continue;
            button->setToolButtonStyle(styles[m_displayMode]);
            button->setFixedHeight(heights[m_displayMode]);
        }
    }
}

void TfrmDorvane::setToolbarItemVisible(int item, bool visible) {
    m_toolbarItems[std::size_t(item)]->setChecked(visible);
    // All of the page's toolbars follow the item, so News hides or shows both of its toolbars.
    TDorvanePage* page = m_pages[ToolbarItems[item].page];
    for (int i = 0; i < page->ToolBarCount(); ++i)
        page->ToolBar(i)->setVisible(visible);
}

// Finds the item that owns a toolbar that was closed or shown by other means. Hiding one News
// toolbar hides both through setToolbarItemVisible. Showing one only checks the item.
void TfrmDorvane::toolBarVisibilityChanged(QToolBar* toolBar, bool visible) {
    for (int i = 0; i < 5; ++i) {
        TDorvanePage* page = m_pages[ToolbarItems[i].page];
        for (int t = 0; t < page->ToolBarCount(); ++t) {
            if (page->ToolBar(t) != toolBar)
                continue;
            // Closing the News or the Browser toolbar hides both of them.
            if (!visible)
                setToolbarItemVisible(i, false);
            else
                m_toolbarItems[std::size_t(i)]->setChecked(true);
            // Each toolbar belongs to one page, so the first match ends the search.
            return;
        }
    }
}

void TfrmDorvane::showToolBarMenu(const QPoint& globalPos) {
    m_popToolBar->popup(globalPos);
}

// ------------------------------------------------------------------------------------------------
// Options and view settings

bool TfrmDorvane::NavBarVisible() const {
    return m_itmViewNavbar->isChecked();
}

void TfrmDorvane::SetNavBarVisible(bool visible) {
    m_itmViewNavbar->setChecked(visible);
    m_navBar->setVisible(visible);
}

const QPixmap& TfrmDorvane::NavBarPicture() const {
    return m_navBar->Picture();
}

// The index picks one of the artwork backgrounds.
void TfrmDorvane::ShowNavBarPicture(int index) {
    m_navBar->SetPicture(Artwork::NavBarBackground(index));
}

void TfrmDorvane::ApplyOptionValues(const OptionValues& values) {
    ShowNavBarPicture(values.ToolbarBackground);
    // Stored colours are 0xBBGGRR.
    const auto colour = [](int bgr) {
        // For example, 0x0000FF gives red 255, green 0, blue 0.
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    };
    m_listBackground = colour(values.LViewBG);
    m_listText = colour(values.LViewFG);
    RebuildListImages();
}

void TfrmDorvane::settingChanged(Settings::Value value) {
    const Settings& settings = Settings::Instance();
    // Only these two settings changes are acted on here. Any other value is ignored.
    if (value == Settings::Value::NavBarPicture) {
        ShowNavBarPicture(settings.ToolbarBackground());
    } else if (value == Settings::Value::ListColours) {
        m_listBackground = settings.ListBackground();
        m_listText = settings.ListText();
        RebuildListImages();
    }
}

void TfrmDorvane::RebuildListImages() {
    // Five picture sets, each drawn on the current list background.
    for (int set = 0; set < 5; ++set)
        m_listImages[set] = Artwork::ListPictureSet(set, m_listBackground);
    emit m_host->ListImagesRebuilt();
}

void TfrmDorvane::LoadViewSettings() {
    const PreferenceBatch batch;
    Settings& settings = Settings::Instance();
    // 1. The stored options, as the Options dialog would apply them.
    ApplyOptionValues(settings.Options());

    // 2. Toolbar positions, one value per page dock.
    for (TDorvanePage* page : m_pages) {
        // Pages without toolbars have no stored dock state.
        if (page->ToolBarCount() == 0)
            continue;
        const QByteArray state = settings.ToolbarPositions(page->objectName());
        // An empty value means nothing was stored, so the page keeps its default layout.
        if (!state.isEmpty())
            page->restoreState(state);
    }

    // 3. Navigation bar, status bar, display mode.
    SetNavBarVisible(settings.NavBarShown());
    SetStatusBarVisible(settings.StatusBarShown());
    SetToolbarDisplayMode(
        DisplayMode(settings.ToolbarDisplayMode(Settings::ToolbarDisplay(m_displayMode))));
    ApplyToolbarDisplayMode();

    // 4. What each page keeps: the list pages' sort column, column widths and split.
    for (Page page : ViewOrder)
        if (HostedPage* contents = m_pageContents[page].get())
            contents->LoadView();
    // Read after the pages have restored their state. isHidden is used rather than isVisible,
    // because toolbars on pages not in front of the stack are never visible even when shown.
    for (int i = 0; i < 4; ++i) {
        QToolBar* toolBar = m_pages[ToolbarItems[i].page]->ToolBar(0);
        m_toolbarItems[std::size_t(i)]->setChecked(!toolBar->isHidden());
    }

    // 5. The Browser toolbar follows the News toolbar.
    QToolBar* news = m_pages[PageHost::News]->ToolBar(0);
    m_toolbarItems[4]->setChecked(!news->isHidden());
    // The second News toolbar copies the first one's visibility.
    m_pages[PageHost::News]->ToolBar(1)->setVisible(!news->isHidden());
}

void TfrmDorvane::SaveViewSettings() {
    const PreferenceBatch batch;
    Settings& settings = Settings::Instance();
    // Every option is written back, with its default where it was missing.
    settings.SetOptions(settings.Options());

    settings.SetStartPageChoice(m_startPageChoice);
    for (TDorvanePage* page : m_pages)
        if (page->ToolBarCount() > 0)
            settings.SetToolbarPositions(page->objectName(), page->saveState());
    // The menu check states hold what is shown, so they are what gets stored.
    settings.SetNavBarShown(m_itmViewNavbar->isChecked());
    settings.SetStatusBarShown(m_itmViewStatusBar->isChecked());
    settings.SetToolbarDisplayMode(Settings::ToolbarDisplay(m_displayMode));
    for (Page page : ViewOrder)
        if (HostedPage* contents = m_pageContents[page].get())
            contents->SaveView();
}

void TfrmDorvane::LoadWindowPosition() {
    const WindowPosition position = WindowPosition::Load(m_store);
    // The whole frame where it was, title bar and all; Qt keeps it on a screen that exists.
    if (!position.Geometry.isEmpty() && restoreGeometry(position.Geometry))
        return;
    if (position.HasBounds) {
        // An older version's values: the frame's corner and the inner size.
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        // The older bounds are fitted to the screens' available areas before they are applied.
        const QRect kept = WindowPosition::KeptOnScreen(position.Bounds, screens);
        move(kept.topLeft());
        resize(kept.size());
    }
    // Nothing stored (the first run): the window manager places the window.
    if (position.Maximized)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void TfrmDorvane::SaveWindowPosition() {
    // A window never shown nor placed has no position yet; storing one would pin the next
    // start's window to the corner instead of letting the window manager place it.
    if (!testAttribute(Qt::WA_WState_Created) && !testAttribute(Qt::WA_Moved))
        return;
    WindowPosition position;
    position.Geometry = saveGeometry();
    position.Maximized = isMaximized();
    // The older form is stored next to the geometry.
    position.Bounds = QRect(pos(), size());
    position.Save(m_store);
}

// ------------------------------------------------------------------------------------------------
// Window events

void TfrmDorvane::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show that comes from the window system, such as restoring from minimized, reloads nothing.
    // Only a show made by the program does.
    if (event->spontaneous())
        return;
    // View settings first, then the window position, so the restored toolbars and bars are in
    // place before the frame is sized.
    LoadViewSettings();
    LoadWindowPosition();
    updateClockTimer();
}

void TfrmDorvane::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    updateClockTimer();
}

void TfrmDorvane::closeEvent(QCloseEvent* event) {
    // After FormDestroy the settings were already handled there, so closing stores nothing again.
    if (!m_destroyed) {
        SaveViewSettings();
        SaveWindowPosition();
    }
    event->accept();
}

void TfrmDorvane::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only a state change into minimized is handled.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Minimizing sends the organizer to the tray; the resident form decides, as without a tray
    // the window stays minimized on the task bar.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized())
            return;
        SaveViewSettings();
        SaveWindowPosition();
        emit HideRequested();
    });
}

bool TfrmDorvane::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && FirstActivationPending) {
        FirstActivationPending = false;
        // Deferred so that activation finishes before the tips or the wizard open their own
        // windows.
        QTimer::singleShot(0, this, &TfrmDorvane::firstActivation);
    }
    return QMainWindow::event(event);
}

bool TfrmDorvane::eventFilter(QObject* watched, QEvent* event) {
    // F1 anywhere in the program opens the help topic of what has the focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // A negative context means the key is left alone. Zero means no specific topic, which
        // opens topic 10, the window's own.
        const int context = HelpContext::OfKeyPress(watched);
        if (context >= 0) {
            ShowHelpTopic(context > 0 ? context : 10);
            // Consumed, so the focused widget never sees the F1 press.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmDorvane::firstActivation() {
    if (Settings::Instance().ShowTips())
        itmTipOfDayClick();
    if (TfrmConfigWizard::IsDue())
        itmConfigurationWizardClick();
}

QStringList TfrmDorvane::FormDestroy() {
    // Makes a second call, for example from the destructor after an explicit one, return no errors
    // and do nothing.
    if (m_destroyed)
        return {};
    m_destroyed = true;
    if (m_help)
        m_help->close();
    // No alarm may fire while the lists are being saved.
    m_scheduler->Stop();
    // Stores the page in front, which readStartPage reads back when the start choice is not 1.
    Settings::Instance().SetStartPage(PageName(CurrentPage()));
    // Every change is in its file now; an unchanged file is left as it is.
    const QStringList errors = m_data.SaveChanged();
    SaveWindowPosition();
    return errors;
}

// ------------------------------------------------------------------------------------------------
// Menu commands

void TfrmDorvane::centreOnThis(QWidget* dialog) const {
    // Sizes the dialog first so that its real width and height are used for centring.
    dialog->adjustSize();
    QPoint topLeft = frameGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    // Clamped at 0. For example, with the window's centre at x 110 and a dialog 400 wide, x would
    // be -90 and becomes 0.
    dialog->move(qMax(0, topLeft.x()), qMax(0, topLeft.y()));
}

// The middle of the client panel, where the pages are.
void TfrmDorvane::CentreOverPages(QWidget* dialog) const {
    const QWidget* panel = centralWidget() ? centralWidget() : this;
    const QPoint centre = panel->mapToGlobal(panel->rect().center());
    // Neither resized nor clamped, so the caller must size the dialog before calling this.
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void TfrmDorvane::itmPrinterSetupClick() {
    // The one printer the print windows use, so that the set-up carries over to them.
    RunPrinterSetup(this);
}

void TfrmDorvane::itmCloseWindowClick() {
    close();
}

void TfrmDorvane::itmViewOptionsClick(TfrmOptions::Tab tab) {
    TfrmOptions dialog(*this, this);
    // Centred before the options are loaded, at the dialog's size before loading.
    centreOnThis(&dialog);
    dialog.LoadOptions();
    dialog.ShowTab(tab);
    if (DialogSeam::Exec(dialog) == QDialog::Accepted) {
        dialog.ApplyOptions();
        dialog.SaveOptions();
    }
    update();
}

THelpWindow* TfrmDorvane::HelpWindow() {
    // Made on first use. FormDestroy closes it only when it exists.
    if (!m_help)
        m_help = new THelpWindow(this);
    return m_help;
}

void TfrmDorvane::ShowHelpTopic(int context) {
    HelpWindow()->ShowTopic(context);
}

void TfrmDorvane::itmHelpContentsClick() {
    HelpWindow()->ShowContents();
}

void TfrmDorvane::itmHelpIndexClick() {
    HelpWindow()->ShowSearch();
}

void TfrmDorvane::itmTipOfDayClick() {
    Settings& settings = Settings::Instance();
    const int count = 24;
    // bounded(24) picks a tip from 0 to 23. The stored "show at start" flag sets the dialog's
    // check box.
    TfrmTips tips(int(QRandomGenerator::global()->bounded(count)), settings.ShowTips(), this);
    centreOnThis(&tips);
    DialogSeam::Exec(tips);
    // Whatever the box shows when the dialog closes becomes the setting read by firstActivation.
    settings.SetShowTips(tips.ShowAtStart());
}

void TfrmDorvane::itmConfigurationWizardClick() {
    // It marks itself as seen, places and shows itself at the window's lower right corner and
    // frees itself on close.
    new TfrmConfigWizard(*this, this);
}

void TfrmDorvane::itmHelpUpdateClick() {
    QStringList arguments =
        QProcess::splitCommand(UpdaterCommandLine(QCoreApplication::applicationFilePath()));
    // An empty command line starts nothing and says nothing.
    if (arguments.isEmpty())
        return;
    // The first word is the program, and the rest are its arguments.
    const QString program = arguments.takeFirst();
    // Without a word the command would seem to do nothing at all.
    if (!QFileInfo(program).isExecutable()) {
        ShowInfoBox(ApplicationTitle(),
                    QStringLiteral("No updater is installed with Dorvane 98, so it cannot be "
                                   "updated from here.\n\nThe updater would be:\n%1")
                        .arg(QDir::toNativeSeparators(program)));
    } else if (!QProcess::startDetached(program, arguments)) {
        ShowInfoBox(ApplicationTitle(), QStringLiteral("The updater %1 could not be started.")
                                            .arg(QDir::toNativeSeparators(program)));
    }
}

void TfrmDorvane::itmAboutClick() {
    // When an About dialog is already up, it is brought to the front instead of a second one
    // opening.
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    TfrmAbout about(this);
    m_about = &about;
    centreOnThis(&about);
    DialogSeam::Exec(about);
    update();
}

// ------------------------------------------------------------------------------------------------
// iCalendar import and export

namespace {

const QString kICalFilter = QStringLiteral("iCalendar files (*.ics *.ical *.ifb);;All files (*)");

// What an import did, with every line of what could only be taken in part: a list that can be
// long, so it scrolls.
void showImportReport(QWidget* parent, const QString& fileName, const ICalImportReport& report) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmImportReport"));
    dialog.setWindowTitle(QStringLiteral("Import - %1").arg(fileName));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("txtImportReport"));
    text->setReadOnly(true);
    text->setPlainText(report.Summary());
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // A report with notes gets more height for its list.
    dialog.resize(560, report.notes.isEmpty() ? 160 : 360);
    DialogSeam::Exec(dialog);
}

} // namespace

void TfrmDorvane::itmImportClick() {
    QFileDialog dialog(this, QStringLiteral("Import"), QString(), kICalFilter);
    dialog.setObjectName(QStringLiteral("dlgImport"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancel, or no file chosen, imports nothing.
    if (DialogSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportICalendar(dialog.selectedFiles().constFirst());
}

void TfrmDorvane::itmExportClick() {
    // Offers Dorvane98.ics as the name, and the default suffix adds .ics when the typed name has
    // none.
    QFileDialog dialog(this, QStringLiteral("Export"), QStringLiteral("Dorvane98.ics"),
                       kICalFilter);
    dialog.setObjectName(QStringLiteral("dlgExport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ics"));
    if (DialogSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportICalendar(dialog.selectedFiles().constFirst());
}

void TfrmDorvane::ImportICalendar(const QString& path) {
    // An empty cancel text gives no cancel button. The progress only appears if the import takes
    // over 500 ms.
    QProgressDialog progress(QStringLiteral("Importing %1...").arg(QFileInfo(path).fileName()),
                             QString(), 0, 100, this);
    progress.setObjectName(QStringLiteral("dlgImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(true);
    QString error;
    const ICalImportReport report =
        ::ImportICalendarFile(m_data, path, error, [&progress](int done, int total) {
            // The total may be known only once importing has begun, so the maximum is set again on
            // each report.
            progress.setMaximum(total);
            progress.setValue(done);
        });
    // Closes the progress before any message box opens.
    progress.reset();
    // A failed import shows only its error, with no report.
    if (!error.isEmpty()) {
        DialogSeam::Message(QMessageBox::Warning, QStringLiteral("Import"), error, QMessageBox::Ok);
        return;
    }
    showImportReport(this, QFileInfo(path).fileName(), report);
}

void TfrmDorvane::ExportICalendar(const QString& path) {
    QStringList skipped;
    const QByteArray bytes = ::ExportICalendar(m_data, &skipped);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        DialogSeam::Message(QMessageBox::Warning, QStringLiteral("Export"),
                            QStringLiteral("Cannot write \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()),
                            QMessageBox::Ok);
        return;
    }
    // The file was written all the same. This only lists what it lacks.
    if (!skipped.isEmpty())
        DialogSeam::Message(QMessageBox::Warning, QStringLiteral("Export"),
                            QStringLiteral("These items could not be exported:\n") +
                                skipped.join(u'\n'),
                            QMessageBox::Ok);
}

void TfrmDorvane::ImportPendingICalendar() {
    const QDir folder(ICalImportDropFolder());
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files) {
        ImportICalendar(file.absoluteFilePath());
        // Each file is removed after its import, whether or not the import reported an error.
        QFile::remove(file.absoluteFilePath());
    }
}
