#include "shell/ui/TfrmDorvane.h"

#include "alarms/ui/TAlarmsPage.h"
#include "notes/ui/TNotesPage.h"
#include "printing/ui/SystemPrinter.h"
#include "printing/ui/TfrmPrint.h"
#include "shell/SingleInstance.h"
#include "shell/UpdaterCommand.h"
#include "shell/WindowPosition.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpContext.h"
#include "shell/ui/TDorvanePage.h"
#include "shell/ui/THelpWindow.h"
#include "shell/ui/TWallpaper.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmConfigWizard.h"
#include "shell/ui/TfrmConfirmation.h"
#include "shell/ui/TfrmTips.h"
#include "storage/Clock.h"
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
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

struct PageInfo {
    const char* name;
    const char* title;
    const char* dock;
    int helpContext;
    const char* button;
    const char* hint;
    int artwork; // Artwork::NavigationButtonPicture index
};

// Book order. The navigation bar shows them in its own order (NavBarOrder).
constexpr PageInfo Pages[] = {
    {"Home", "Dorvane 98 Home ", "dck97Home", 40, "btnHome", "Dorvane 98 Home", 0},
    {"Tasks", "Tasks ", "dck97Tasks", 50, "btnTasks", "Tasks", 2},
    {"Alarms", "Alarms ", "dck97Alarms", 70, "btnAlarms", "Alarms", 3},
    {"Appointments", "Appointments and Events ", "dck97Appointments", 90, "btnAppointments",
     "Appointments and Events", 4},
    {"Calendar", "Calendar ", "dck97Calendar", 140, "btnCalendar", "Calendar", 1},
    {"Notes", "Notes ", "dck97Notes", 110, "btnNotes", "Notes", 5},
    {"News", "News ", "dck97News", 150, "btnNews", "News", 6},
};

constexpr TfrmDorvane::Page NavBarOrder[] = {
    TfrmDorvane::Home,  TfrmDorvane::Tasks,    TfrmDorvane::Alarms, TfrmDorvane::Appointments,
    TfrmDorvane::Notes, TfrmDorvane::Calendar, TfrmDorvane::News};

const char* const DisplayModeNames[] = {"itmViewToolbarTextandGraphics", "itmViewToolbarTextOnly",
                                        "itmViewToolbarGraphicsOnly"};

// View > Toolbars items and the page each belongs to.
struct ToolbarItem {
    const char* name;
    const char* caption;
    TfrmDorvane::Page page;
};
constexpr ToolbarItem ToolbarItems[] = {
    {"itmViewTasksToolbar", "Tasks toolbar", TfrmDorvane::Tasks},
    {"itmViewAlarmsToolbar", "Alarms toolbar", TfrmDorvane::Alarms},
    {"itmViewAppointmentsToolbar", "Appointments toolbar", TfrmDorvane::Appointments},
    {"itmViewNotesBar", "Notes toolbar", TfrmDorvane::Notes},
    {"itmViewNewsToolbar", "News toolbar", TfrmDorvane::News},
};

// The list pages' sort columns: key under the program key, value name.
struct SortSetting {
    const char* subKey;
    const char* value;
    int TfrmDorvane::*field;
};
constexpr SortSetting SortSettings[] = {
    {"Tasks\\", "TaskSortCol", &TfrmDorvane::TaskSortColumn},
    {"Appointments\\", "AppointmentsSortCol", &TfrmDorvane::AppointmentSortColumn},
    {"Alarms\\", "AlarmsSortCol", &TfrmDorvane::AlarmSortColumn},
    {"Notes\\", "NotesSortCol", &TfrmDorvane::NoteSortColumn},
};
constexpr TfrmDorvane::Page SortPages[] = {TfrmDorvane::Tasks, TfrmDorvane::Appointments,
                                           TfrmDorvane::Alarms, TfrmDorvane::Notes};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(text(name));
    return action;
}

} // namespace

TfrmDorvane::TfrmDorvane(PreferenceStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store) {
    setObjectName(QStringLiteral("frmDorvane"));
    setWindowTitle(QStringLiteral("Dorvane 98"));
    setWindowIcon(Artwork::ProgramIcon());
    HelpContext::Set(this, 10);
    resize(662, 521);

    // 1. Sounds play in-process until the options say otherwise.
    UseSoundThreads = false;
    // 2. Mail settings.
    m_store.SetProgramKey(QStringLiteral("EMail\\"));
    SMTPServer = m_store.ReadValue(QStringLiteral("SMTPServer"), QString());
    EMailName = m_store.ReadValue(QStringLiteral("EMailName"), QString());
    EMailAddr = m_store.ReadValue(QStringLiteral("EMailAddr"), QString());
    m_store.SetProgramKey();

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
    // 14.-15.
    updateDateTime();
    DayStartTime = EncodeTime(6, 0);
    DayEndTime = EncodeTime(20, 0);

    tmrAlarms = new QTimer(this);
    tmrAlarms->setObjectName(QStringLiteral("tmrAlarms"));
    tmrAlarms->setInterval(60000);
    tmrAlarms->setSingleShot(true);
    connect(tmrAlarms, &QTimer::timeout, this, &TfrmDorvane::tmrAlarmsTimer);

    // 16. The data files, in the start-up order. A file that fails keeps what was read and is
    // protected from being overwritten (OrganizerData); the user hears of every failure once.
    m_data.ReadSettings(m_store);
    m_store.SetProgramKey();
    m_loadErrors = m_data.LoadAll();
    if (!m_loadErrors.isEmpty())
        ShowInfoBox(ApplicationTitle(), m_loadErrors.join(QStringLiteral("\n\n")));

    createPageContents();
    RebuildListImages();
    connectPrintWindow();
    qApp->installEventFilter(this);
}

// The pages' lists, detail panels, toolbar buttons and commands, each built by its own
// subsystem once the data files are loaded.
void TfrmDorvane::createPageContents() {
    AlarmsPage = std::make_unique<TAlarmsPage>(*this);
    NotesPage = std::make_unique<TNotesPage>(*this);
}

// The print windows open the Options dialog on its printing tabs and report to the status bar.
void TfrmDorvane::connectPrintWindow() {
    TfrmPrint::ShowOptions = [this](QWidget* parent, TfrmPrint::OptionsPage page) {
        TfrmOptions dialog(*this, parent);
        dialog.LoadOptions();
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
    qApp->removeEventFilter(this);
    FormDestroy();
}

// ------------------------------------------------------------------------------------------------
// Building the frame

void TfrmDorvane::createPages() {
    m_book = new QStackedWidget;
    m_book->setObjectName(QStringLiteral("nbkMain"));
    for (int i = 0; i < PageCount; ++i) {
        const PageInfo& info = Pages[i];
        auto* page = new TDorvanePage(text(info.name), text(info.title), text(info.dock),
                                      info.helpContext, m_book);
        m_pages[std::size_t(i)] = page;
        m_book->addWidget(page);
        connect(page, &TDorvanePage::ToolBarVisibilityChanged, this,
                &TfrmDorvane::toolBarVisibilityChanged);
        connect(page, &TDorvanePage::ToolBarMenuRequested, this,
                [this](QToolBar*, const QPoint& at) { showToolBarMenu(at); });
    }
    m_pages[Tasks]->AddToolBar(QStringLiteral("tb97Tasks"), QStringLiteral("Tasks"));
    m_pages[Alarms]->AddToolBar(QStringLiteral("tb97Alarms"), QStringLiteral("Alarms"));
    m_pages[Appointments]->AddToolBar(QStringLiteral("tb97Appointments"),
                                      QStringLiteral("Appointments and events"));
    m_pages[Notes]->AddToolBar(QStringLiteral("tb97Notes"), QStringLiteral("Notes"));
    m_pages[News]->AddToolBar(QStringLiteral("tb97News1"), QStringLiteral("News"));
    m_pages[News]->AddToolBar(QStringLiteral("tb97News2"), QStringLiteral("Browser"));
}

void TfrmDorvane::createNavigationBar() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlMainClient"));
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);

    m_navBar = new TWallpaper(client);
    m_navBar->setObjectName(QStringLiteral("wppLeft"));
    HelpContext::Set(m_navBar, 30);
    // Twice the buttons' left offset plus their width plus 3.
    constexpr int buttonLeft = 2, buttonWidth = 51;
    m_navBar->setFixedWidth(2 * buttonLeft + buttonWidth + 3);
    m_navBar->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* navLayout = new QVBoxLayout(m_navBar);
    navLayout->setContentsMargins(buttonLeft, 4, buttonLeft + 3, 4);
    navLayout->setSpacing(2);
    m_navButtons = new QButtonGroup(this);
    m_navButtons->setExclusive(true);
    for (Page page : NavBarOrder) {
        const PageInfo& info = Pages[page];
        auto* button = new QToolButton(m_navBar);
        button->setObjectName(text(info.button));
        button->setToolTip(text(info.hint));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(buttonWidth, 50);
        button->setIcon(Artwork::NavigationButtonPicture(info.artwork));
        button->setIconSize(QSize(40, 40));
        m_navButtons->addButton(button, page);
        navLayout->addWidget(button);
    }
    navLayout->addStretch();
    connect(m_navButtons, &QButtonGroup::idClicked, this,
            [this](int page) { ShowPage(Page(page)); });

    m_popNavBar = new QMenu(this);
    m_popNavBar->setObjectName(QStringLiteral("popNavBar"));
    const std::pair<Page, const char*> navItems[] = {
        {Home, "&Home"},     {Tasks, "&Tasks"},
        {Alarms, "&Alarms"}, {Appointments, "A&ppointments"},
        {Notes, "&Notes"},   {Calendar, "&Calendar"},
        {News, "Ne&ws"}};
    for (const auto& [page, caption] : navItems)
        m_popNavBar->addAction(text(caption), this, [this, page] { ShowPage(page); });
    m_popNavBar->addSeparator();
    QAction* background = m_popNavBar->addAction(QStringLiteral("Change &background picture"));
    background->setObjectName(QStringLiteral("itmChangeBackground"));
    connect(background, &QAction::triggered, this,
            [this] { itmViewOptionsClick(TfrmOptions::NavBar); });
    connect(m_navBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popNavBar->popup(m_navBar->mapToGlobal(at)); });

    m_binder = new TWallpaper(client);
    m_binder->setObjectName(QStringLiteral("wppBinder"));
    m_binder->SetPicture(Artwork::BinderStrip());
    m_binder->setFixedWidth(Artwork::BinderStrip().width());

    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navBar);
    layout->addWidget(m_binder);
    layout->addSpacing(10);
    layout->addWidget(m_book, 1);
    setCentralWidget(client);
}

void TfrmDorvane::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    HelpContext::Set(file, 180);
    connect(menuItem(file, "itmPrinterSetup", QStringLiteral("&Printer setup")),
            &QAction::triggered, this, &TfrmDorvane::itmPrinterSetupClick);
    file->addSeparator();
    QAction* close = menuItem(file, "itmCloseWindow", QStringLiteral("&Close the window"));
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    connect(close, &QAction::triggered, this, &TfrmDorvane::itmCloseWindowClick);
    connect(menuItem(file, "itmTerminateDorvane98", QStringLiteral("&Terminate Dorvane 98")),
            &QAction::triggered, this, &TfrmDorvane::TerminateRequested);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    HelpContext::Set(view, 190);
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
    const QString modeCaptions[] = {QStringLiteral("Text && Graphics"), QStringLiteral("Text only"),
                                    QStringLiteral("Graphics only")};
    auto* modeGroup = new QActionGroup(this);
    auto* popGroup = new QActionGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        QAction* item = menuItem(toolbars, DisplayModeNames[mode], modeCaptions[mode]);
        QAction* twin = menuItem(m_popToolBar, DisplayModeNames[mode], modeCaptions[mode]);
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
    m_modeItems[0]->setChecked(true);
    m_modePopItems[0]->setChecked(true);
    toolbars->addSeparator();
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
    for (QAction* item : m_toolbarItems)
        m_popToolBar->addAction(item);

    view->addSeparator();
    connect(menuItem(view, "itmViewOptions", QStringLiteral("Options")), &QAction::triggered, this,
            [this] { itmViewOptionsClick(); });

    QMenu* go = bar->addMenu(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("mnuGo"));
    HelpContext::Set(go, 200);
    const std::tuple<const char*, const char*, Page> goItems[] = {
        {"itmGoDorvane98Home", "Dorvane 98 Home", Home},
        {"itmGoTasks", "&Tasks", Tasks},
        {"itmGoAlarms", "&Alarms", Alarms},
        {"itmGoAppointments", "A&ppointments", Appointments},
        {"itmGoNotes", "&Notes", Notes},
        {"itmGoCalendar", "&Calendar", Calendar},
        {"itmGoNews", "Ne&ws", News}};
    for (const auto& [name, caption, page] : goItems)
        connect(menuItem(go, name, text(caption)), &QAction::triggered, this,
                [this, page] { ShowPage(page); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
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
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    HelpContext::Set(bar, 20);
    m_statusMessage = new QLabel(bar);
    m_statusMessage->setObjectName(QStringLiteral("sbMainMessage"));
    m_statusMessage->setTextFormat(Qt::PlainText);
    m_statusDate = new QLabel(bar);
    m_statusDate->setObjectName(QStringLiteral("sbMainDate"));
    m_statusDate->setAlignment(Qt::AlignCenter);
    m_statusDate->setFixedWidth(105);
    m_statusDate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusTime = new QLabel(bar);
    m_statusTime->setObjectName(QStringLiteral("sbMainTime"));
    m_statusTime->setAlignment(Qt::AlignCenter);
    m_statusTime->setFixedWidth(95);
    m_statusTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(m_statusMessage, 1);
    bar->addPermanentWidget(m_statusDate);
    bar->addPermanentWidget(m_statusTime);

    m_tmrUpdateDateTime = new QTimer(this);
    m_tmrUpdateDateTime->setObjectName(QStringLiteral("tmrUpdateDateTime"));
    m_tmrUpdateDateTime->setInterval(1000);
    connect(m_tmrUpdateDateTime, &QTimer::timeout, this, &TfrmDorvane::updateDateTime);
}

void TfrmDorvane::readStartPage() {
    m_store.SetProgramKey();
    m_startPageChoice = m_store.ReadValue(QStringLiteral("StartPageChoice"), 1);
    // A start page name that is no page leaves the book where the form left it: on News.
    Page start = News;
    if (m_startPageChoice != 1) {
        const QString name = m_store.ReadValue(QStringLiteral("StartPage"), QStringLiteral("Home"));
        for (int i = 0; i < PageCount; ++i)
            if (name.compare(PageName(Page(i)), Qt::CaseInsensitive) == 0)
                start = Page(i);
    } else {
        start = Home;
    }
    ShowPage(start);
}

// ------------------------------------------------------------------------------------------------
// Pages

QString TfrmDorvane::PageName(Page page) {
    return text(Pages[page].name);
}

TfrmDorvane::Page TfrmDorvane::CurrentPage() const {
    return Page(m_book->currentIndex());
}

void TfrmDorvane::ShowPage(Page page) {
    TDorvanePage* widget = m_pages[page];
    m_book->setCurrentWidget(widget);
    if (QAbstractButton* button = m_navButtons->button(page))
        button->setChecked(true);
    widget->show();
    if (isVisible())
        widget->setFocus();
    if ((page == Home || page == Calendar) && RebuildSchedule)
        RebuildSchedule(page);
}

// ------------------------------------------------------------------------------------------------
// New items and deletions

void TfrmDorvane::SetNewItemCommand(int message, std::function<void()> command) {
    const int index = message - SingleInstance::NewNote;
    if (index >= 0 && index < 4)
        m_newItemCommands[std::size_t(index)] = std::move(command);
}

void TfrmDorvane::btnNewNoteClick() {
    if (m_newItemCommands[0])
        m_newItemCommands[0]();
    emit NewItemCommandRun(SingleInstance::NewNote);
}

void TfrmDorvane::btnNewAppointmentClick() {
    if (m_newItemCommands[1])
        m_newItemCommands[1]();
    emit NewItemCommandRun(SingleInstance::NewAppointment);
}

void TfrmDorvane::btnNewTaskClick() {
    if (m_newItemCommands[2])
        m_newItemCommands[2]();
    emit NewItemCommandRun(SingleInstance::NewTask);
}

void TfrmDorvane::btnNewAlarmClick() {
    if (m_newItemCommands[3])
        m_newItemCommands[3]();
    emit NewItemCommandRun(SingleInstance::NewAlarm);
}

int TfrmDorvane::AskDeleteConfirmation(int kind, const QString& name) {
    if (!m_confirmation)
        m_confirmation = new TfrmConfirmation(this);
    return m_confirmation->AskDeleteConfirmation(kind, name);
}

// ------------------------------------------------------------------------------------------------
// Status bar

void TfrmDorvane::SetStatusMessage(const QString& message) {
    m_statusMessage->setText(message);
}

QString TfrmDorvane::StatusMessage() const {
    return m_statusMessage->text();
}

bool TfrmDorvane::ClockRunning() const {
    return m_tmrUpdateDateTime->isActive();
}

bool TfrmDorvane::StatusBarVisible() const {
    return m_itmViewStatusBar->isChecked();
}

void TfrmDorvane::SetStatusBarVisible(bool visible) {
    m_itmViewStatusBar->setChecked(visible);
    statusBar()->setVisible(visible);
    updateClockTimer();
}

void TfrmDorvane::updateClockTimer() {
    // The clock ticks only where someone can see it.
    const bool run = m_itmViewStatusBar->isChecked() && isVisible();
    if (run && !m_tmrUpdateDateTime->isActive()) {
        updateDateTime();
        m_tmrUpdateDateTime->start();
    } else if (!run) {
        m_tmrUpdateDateTime->stop();
    }
}

void TfrmDorvane::updateDateTime() {
    const QDateTime now = ToQDateTime(Clock::Now());
    const QLocale locale = QLocale::system();
    m_statusDate->setText(locale.toString(now.date(), QLocale::ShortFormat));
    // The long time format without the zone name, which a status panel has no room for.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    m_statusTime->setText(locale.toString(now.time(), format.trimmed()));
}

// ------------------------------------------------------------------------------------------------
// Toolbars

QList<QToolBar*> TfrmDorvane::PageToolBars() const {
    return {m_pages[Appointments]->ToolBar(0), m_pages[Notes]->ToolBar(0),
            m_pages[Alarms]->ToolBar(0),       m_pages[Tasks]->ToolBar(0),
            m_pages[News]->ToolBar(0),         m_pages[News]->ToolBar(1)};
}

void TfrmDorvane::SetToolbarDisplayMode(DisplayMode mode) {
    m_displayMode = mode;
    m_modeItems[mode]->setChecked(true);
    m_modePopItems[mode]->setChecked(true);
}

void TfrmDorvane::ApplyToolbarDisplayMode() {
    static constexpr Qt::ToolButtonStyle styles[] = {
        Qt::ToolButtonTextUnderIcon, Qt::ToolButtonTextOnly, Qt::ToolButtonIconOnly};
    const int heights[] = {ToolbarButtonHeight, ToolbarButtonHeight - 28, 28};
    for (QToolBar* toolBar : PageToolBars()) {
        toolBar->setToolButtonStyle(styles[m_displayMode]);
        for (QAction* action : toolBar->actions()) {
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
    TDorvanePage* page = m_pages[ToolbarItems[item].page];
    for (int i = 0; i < page->ToolBarCount(); ++i)
        page->ToolBar(i)->setVisible(visible);
}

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

void TfrmDorvane::ShowNavBarPicture(int index) {
    m_navBar->SetPicture(Artwork::NavBarBackground(index));
}

void TfrmDorvane::SetMailSettings(const QString& server, const QString& name,
                                  const QString& address) {
    SMTPServer = server;
    EMailName = name;
    EMailAddr = address;
}

void TfrmDorvane::SetDayTimes(int startHour, int startMinute, int endHour, int endMinute) {
    DayStartTime = EncodeTime(qBound(0, startHour, 23), qBound(0, startMinute, 59));
    DayEndTime = EncodeTime(qBound(0, endHour, 23), qBound(0, endMinute, 59));
}

void TfrmDorvane::ApplyOptionValues(const OptionValues& values) {
    m_data.AutoDeleteOnceAlarms = values.AutoDeleteOnceAlarms;
    m_data.AutoDeleteOnceAppointments = values.AutoDeleteOnceAppointments;
    SetDayTimes(values.StartTimeHour, values.StartTimeMinute, values.EndTimeHour,
                values.EndTimeMinute);
    ShowNavBarPicture(values.ToolbarBackground);
    // Stored colours are 0xBBGGRR.
    const auto colour = [](int bgr) {
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    };
    ListBackground = colour(values.LViewBG);
    ListText = colour(values.LViewFG);
    RebuildListImages();
    SetMailSettings(values.SMTPServer, values.EMailName, values.EMailAddr);
    UseSoundThreads = values.UseSoundThreads;
}

void TfrmDorvane::RebuildListImages() {
    static const QStringList sets[] = {
        {"101", "102", "103"},
        {"301", "401", "101", "102", "103", "500", "501", "502", "503"},
        {"201", "202", "203"},
        {"STATE_UNCHECK2", "STATE_CHECK2"},
        {"TREE_PLUS", "TREE_MINUS", "TREE_EMPTY"},
    };
    for (int set = 0; set < 5; ++set) {
        m_listImages[set].clear();
        for (const QString& resource : sets[set])
            m_listImages[set].append(Artwork::ListPicture(resource, ListBackground));
    }
    emit ListImagesRebuilt();
}

void TfrmDorvane::LoadViewSettings() {
    const PreferenceBatch batch;
    // 1. The stored options, as the Options dialog would apply them.
    ApplyOptionValues(OptionValues::Load(m_store));

    // 2. Toolbar positions, one value per page dock.
    m_store.SetProgramKey(QStringLiteral("Toolbars\\"));
    for (TDorvanePage* page : m_pages) {
        if (page->ToolBarCount() == 0)
            continue;
        const QString state = m_store.ReadValue(page->objectName(), QString());
        if (!state.isEmpty())
            page->restoreState(QByteArray::fromBase64(state.toLatin1()));
    }

    // 3. Navigation bar, status bar, display mode.
    m_store.SetProgramKey();
    SetNavBarVisible(m_store.ReadValue(QStringLiteral("NavBar"), true));
    SetStatusBarVisible(m_store.ReadValue(QStringLiteral("StatusBar"), true));
    // Each of the three items, in order: true checks it (and unchecks the others), false
    // unchecks it. With none left checked, text and graphics is what the buttons show.
    std::array<bool, 3> checked = {m_modeItems[0]->isChecked(), m_modeItems[1]->isChecked(),
                                   m_modeItems[2]->isChecked()};
    for (int mode = 0; mode < 3; ++mode) {
        if (m_store.ReadValue(text(DisplayModeNames[mode]), checked[std::size_t(mode)])) {
            checked = {false, false, false};
            checked[std::size_t(mode)] = true;
        } else {
            checked[std::size_t(mode)] = false;
        }
    }
    DisplayMode mode = TextAndGraphics;
    for (int m = 0; m < 3; ++m)
        if (checked[std::size_t(m)])
            mode = DisplayMode(m);
    SetToolbarDisplayMode(mode);
    ApplyToolbarDisplayMode();

    // 4. The list pages: sort column, then what the page itself keeps.
    for (int i = 0; i < 4; ++i) {
        m_store.SetProgramKey(text(SortSettings[i].subKey));
        this->*SortSettings[i].field = m_store.ReadValue(text(SortSettings[i].value), 1);
        TDorvanePage* page = m_pages[SortPages[i]];
        if (page->LoadView)
            page->LoadView(m_store);
        m_store.SetProgramKey();
    }
    for (int i = 0; i < 4; ++i) {
        QToolBar* toolBar = m_pages[ToolbarItems[i].page]->ToolBar(0);
        m_toolbarItems[std::size_t(i)]->setChecked(!toolBar->isHidden());
    }

    // 5. The Browser toolbar follows the News toolbar.
    QToolBar* news = m_pages[News]->ToolBar(0);
    m_toolbarItems[4]->setChecked(!news->isHidden());
    m_pages[News]->ToolBar(1)->setVisible(!news->isHidden());
}

void TfrmDorvane::SaveViewSettings() {
    const PreferenceBatch batch;
    // Every option is written back, with its default where it was missing.
    OptionValues::Load(m_store).Save(m_store);

    m_store.SetProgramKey();
    m_store.WriteValue(QStringLiteral("StartPageChoice"), m_startPageChoice);
    m_store.SetProgramKey(QStringLiteral("Toolbars\\"));
    for (TDorvanePage* page : m_pages) {
        if (page->ToolBarCount() > 0)
            m_store.WriteValue(page->objectName(),
                               QString::fromLatin1(page->saveState().toBase64()));
    }
    m_store.SetProgramKey();
    m_store.WriteValue(QStringLiteral("NavBar"), m_itmViewNavbar->isChecked());
    m_store.WriteValue(QStringLiteral("StatusBar"), m_itmViewStatusBar->isChecked());
    for (int mode = 0; mode < 3; ++mode)
        m_store.WriteValue(text(DisplayModeNames[mode]),
                           m_modeItems[std::size_t(mode)]->isChecked());
    for (int i = 0; i < 4; ++i) {
        m_store.SetProgramKey(text(SortSettings[i].subKey));
        m_store.WriteValue(text(SortSettings[i].value), this->*SortSettings[i].field);
        TDorvanePage* page = m_pages[SortPages[i]];
        if (page->SaveView)
            page->SaveView(m_store);
    }
    m_store.SetProgramKey();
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
    position.Bounds = QRect(pos(), size());
    position.Save(m_store);
}

// ------------------------------------------------------------------------------------------------
// Window events

void TfrmDorvane::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    LoadViewSettings();
    LoadWindowPosition();
    updateClockTimer();
}

void TfrmDorvane::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    updateClockTimer();
}

void TfrmDorvane::closeEvent(QCloseEvent* event) {
    if (!m_destroyed) {
        SaveViewSettings();
        SaveWindowPosition();
    }
    event->accept();
}

void TfrmDorvane::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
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
        QTimer::singleShot(0, this, &TfrmDorvane::firstActivation);
    }
    return QMainWindow::event(event);
}

bool TfrmDorvane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // F1 anywhere in the program opens the help topic of what has the focus.
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = qobject_cast<QWidget*>(watched);
        // Focus on a window itself says little: what the mouse points at says more.
        if (target && target->isWindow()) {
            QWidget* pointed = QApplication::widgetAt(QCursor::pos());
            if (pointed && pointed->window() == target)
                target = pointed;
        }
        if (target) {
            const int context = HelpContext::Of(target);
            ShowHelpTopic(context > 0 ? context : 10);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmDorvane::firstActivation() {
    m_store.SetProgramKey();
    if (m_store.ReadValue(QStringLiteral("ShowTips"), true))
        itmTipOfDayClick();
    m_store.SetProgramKey();
    if (TfrmConfigWizard::IsDue())
        itmConfigurationWizardClick();
}

QStringList TfrmDorvane::FormDestroy() {
    if (m_destroyed)
        return {};
    m_destroyed = true;
    if (m_help)
        m_help->close();
    // No alarm may fire while the lists are being saved.
    tmrAlarms->stop();
    disconnect(tmrAlarms, nullptr, this, nullptr);
    m_store.SetProgramKey();
    m_store.WriteValue(QStringLiteral("StartPage"), PageName(CurrentPage()));
    const QStringList errors = m_data.SaveAll();
    SaveWindowPosition();
    return errors;
}

void TfrmDorvane::tmrAlarmsTimer() {
    // Passes never overlap: the timer waits while one runs, and always goes on afterwards.
    tmrAlarms->stop();
    if (tmrAlarms->interval() != 60000)
        tmrAlarms->setInterval(60000);
    try {
        if (AlarmsPage)
            AlarmsPage->AlarmPass();
    } catch (...) {
    }
    tmrAlarms->start();
}

// ------------------------------------------------------------------------------------------------
// Menu commands

void TfrmDorvane::centreOnThis(QWidget* dialog) const {
    dialog->adjustSize();
    QPoint topLeft = frameGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    dialog->move(qMax(0, topLeft.x()), qMax(0, topLeft.y()));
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
    m_store.SetProgramKey();
    const bool showTips = m_store.ReadValue(QStringLiteral("ShowTips"), true);
    const int count = 24;
    TfrmTips tips(int(QRandomGenerator::global()->bounded(count)), showTips, this);
    centreOnThis(&tips);
    DialogSeam::Exec(tips);
    m_store.SetProgramKey();
    m_store.WriteValue(QStringLiteral("ShowTips"), tips.ShowAtStart());
}

void TfrmDorvane::itmConfigurationWizardClick() {
    // It marks itself as seen, places and shows itself at the window's lower right corner and
    // frees itself on close.
    new TfrmConfigWizard(*this, this);
}

void TfrmDorvane::itmHelpUpdateClick() {
    QStringList arguments =
        QProcess::splitCommand(UpdaterCommandLine(QCoreApplication::applicationFilePath()));
    if (arguments.isEmpty())
        return;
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
