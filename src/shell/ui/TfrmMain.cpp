#include "shell/ui/TfrmMain.h"

#include "alarms/AlarmScheduler.h"
#include "pages/ui/Artwork.h"
#include "shell/NoteFileTypes.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "shell/TemporaryFiles.h"
#include "shell/TerminationSignals.h"
#include "shell/ui/TfrmConfirmation.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmSplash.h"
#include "storage/DataFolder.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

TfrmMain::TfrmMain(const StartupSwitches& switches, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmMain"));
    FormCreate(switches);
}

TfrmMain::~TfrmMain() {
    if (m_frmDorvane && !m_terminating) {
        m_frmDorvane->close();
        m_frmDorvane->FormDestroy();
    }
    delete m_frmDorvane;
    delete m_splash;
    delete m_popTray;
}

QString TfrmMain::FindNoteReader() {
    const QString folder = AddTrailingBackslash(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {folder + QStringLiteral("Glimmet"), folder + QStringLiteral("viewer/Glimmet")}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return folder + QStringLiteral("Glimmet");
}

void TfrmMain::FormCreate(const StartupSwitches& switches) {
    // The watchdog looks for the tray from the start, every three seconds until start-up ends.
    m_tmrCheckExplorer = new QTimer(this);
    m_tmrCheckExplorer->setObjectName(QStringLiteral("tmrCheckExplorer"));
    m_tmrCheckExplorer->setInterval(3000);
    connect(m_tmrCheckExplorer, &QTimer::timeout, this, &TfrmMain::tmrCheckExplorerTimer);
    m_tmrCheckExplorer->start();

    // One copy per user: a later one hands its message over and ends.
    m_instance = new SingleInstance(this);
    const int message = switches.Message ? switches.Message : int(SingleInstance::ShowMainWindow);
    const SingleInstance::Outcome outcome = m_instance->Start(message);
    if (outcome != SingleInstance::Outcome::First) {
        if (outcome == SingleInstance::Outcome::NoAnswer)
            ShowInfoBox(ApplicationTitle(), QStringLiteral("Dorvane 98 is already running."));
        m_terminateRequested = true;
        return;
    }
    // From here on a signal ends the program the orderly way, even in the middle of start-up.
    m_signals = new TerminationSignals(this);
    connect(m_signals, &TerminationSignals::Received, this, [this] { terminate(false); });

    if (Settings::Instance().ShowSplash()) {
        m_splash = new TfrmSplash;
        m_splash->show();
        m_splash->repaint();
        QCoreApplication::processEvents();
    }

    m_temporaryFolder = ::TemporaryFolder();
    EmptyTemporaryFolder(m_temporaryFolder);
    m_noteReaderPath = FindNoteReader();
    NoteFileTypes::Register(m_noteReaderPath);
    m_store.SetProgramKey();

    createTrayIcon();
    m_frmDorvane = new TfrmDorvane(m_store);
    connect(m_frmDorvane, &TfrmDorvane::TerminateRequested, this, &TfrmMain::itmExitClick);
    connect(m_frmDorvane, &TfrmDorvane::HideRequested, this, &TfrmMain::itmHideDorvaneClick);

    // Linux has no start-up show state: the two switches always apply, maximized winning.
    if (switches.Maximize) {
        m_frmDorvane->show();
        m_frmDorvane->setWindowState(m_frmDorvane->windowState() | Qt::WindowMaximized);
    } else if (switches.Minimize) {
        itmHideDorvaneClick();
        m_tmrBootHide = new QTimer(this);
        m_tmrBootHide->setObjectName(QStringLiteral("tmrBootHide"));
        m_tmrBootHide->setSingleShot(true);
        m_tmrBootHide->setInterval(1000);
        connect(m_tmrBootHide, &QTimer::timeout, this, &TfrmMain::tmrBootHideTimer);
        m_tmrBootHide->start();
    } else {
        m_frmDorvane->show();
    }

    m_frmDorvane->LoadViewSettings();
    m_frmDorvane->Scheduler().Start();

    addTrayIcon();
    m_tmrCheckExplorer->setInterval(1000);

    connect(m_instance, &SingleInstance::MessageReceived, this, &TfrmMain::HandleMessage);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &TfrmMain::commitData,
                Qt::DirectConnection);
    }

    // Ended while starting: the message loop must not start at all.
    if (m_terminating) {
        m_terminateRequested = true;
        return;
    }

    // A launcher that started the organizer itself still gets its command, once running.
    if (switches.Message && switches.Message != SingleInstance::ShowMainWindow)
        QTimer::singleShot(0, this, [this, message = switches.Message] { HandleMessage(message); });
}

void TfrmMain::FinishStartUp() {
    if (!m_frmDorvane)
        return;
    m_confirmation = new TfrmConfirmation(m_frmDorvane);
    m_frmDorvane->SetConfirmationDialog(m_confirmation);
    delete m_splash;
    m_splash = nullptr;
}

void TfrmMain::createTrayIcon() {
    m_popTray = new QMenu;
    m_popTray->setObjectName(QStringLiteral("popTray"));
    const auto item = [this](const char* name, const QString& caption, auto handler) {
        QAction* action = m_popTray->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* show =
        item("itmShowDorvane", QStringLiteral("&Show Dorvane"), &TfrmMain::itmShowDorvaneClick);
    QFont bold = show->font();
    bold.setBold(true);
    show->setFont(bold);
    item("itmHideDorvane", QStringLiteral("&Hide Dorvane"), &TfrmMain::itmHideDorvaneClick);
    m_popTray->addSeparator();
    item("itmPopAboutDorvane", QStringLiteral("&About Dorvane"), [this] {
        if (m_frmDorvane)
            m_frmDorvane->itmAboutClick();
    });
    m_popTray->addSeparator();
    item("itmPopAddNewTask", QStringLiteral("New task..."),
         [this] { HandleMessage(SingleInstance::NewTask); });
    item("itmPopNewAlarm", QStringLiteral("New alarm..."),
         [this] { HandleMessage(SingleInstance::NewAlarm); });
    item("itmPopNewAppoint", QStringLiteral("New appointment..."),
         [this] { HandleMessage(SingleInstance::NewAppointment); });
    item("itmPopNewNote", QStringLiteral("New note..."),
         [this] { HandleMessage(SingleInstance::NewNote); });
    m_popTray->addSeparator();
    item("itmExit", QStringLiteral("&Terminate Dorvane 98"), &TfrmMain::itmExitClick);

    m_trayIcon = new QSystemTrayIcon(Artwork::TrayIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setContextMenu(m_popTray);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                    itmShowDorvaneClick();
            });
}

void TfrmMain::addTrayIcon() {
    m_trayIcon->setToolTip(ApplicationTitle());
    m_trayWasAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // Added afresh: hidden and shown again.
    m_trayIcon->hide();
    if (m_trayWasAvailable)
        m_trayIcon->show();
}

void TfrmMain::tmrCheckExplorerTimer() {
    if (m_tmrCheckExplorer->interval() != 1000)
        m_tmrCheckExplorer->setInterval(1000);
    if (!m_trayIcon)
        return;
    // A tray that (re)appears, after a panel restart or a late start of the desktop, gets the
    // icon again within a second.
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available && (!m_trayWasAvailable || !m_trayIcon->isVisible()))
        addTrayIcon();
    m_trayWasAvailable = available;
}

void TfrmMain::tmrBootHideTimer() {
    m_tmrBootHide->stop();
    itmHideDorvaneClick();
}

void TfrmMain::itmShowDorvaneClick() {
    if (!m_frmDorvane)
        return;
    m_frmDorvane->show();
    if (m_frmDorvane->isMinimized())
        m_frmDorvane->setWindowState(m_frmDorvane->windowState() & ~Qt::WindowMinimized);
    m_frmDorvane->raise();
    m_frmDorvane->activateWindow();
}

void TfrmMain::itmHideDorvaneClick() {
    if (m_frmDorvane)
        m_frmDorvane->hide();
}

void TfrmMain::HandleMessage(int message) {
    if (!m_frmDorvane)
        return;
    switch (message) {
    case SingleInstance::ShowMainWindow:
        itmShowDorvaneClick();
        break;
    case SingleInstance::HideMainWindow:
        itmHideDorvaneClick();
        break;
    case SingleInstance::NewNote:
        m_frmDorvane->btnNewNoteClick();
        break;
    case SingleInstance::NewAppointment:
        m_frmDorvane->btnNewAppointmentClick();
        break;
    case SingleInstance::NewTask:
        m_frmDorvane->btnNewTaskClick();
        break;
    case SingleInstance::NewAlarm:
        m_frmDorvane->btnNewAlarmClick();
        break;
    default:
        break;
    }
}

void TfrmMain::itmExitClick() {
    terminate(true);
}

void TfrmMain::commitData(QSessionManager& manager) {
    // The session ends: save everything now and let it go on.
    Q_UNUSED(manager);
    terminate(false);
}

void TfrmMain::terminate(bool interactive) {
    if (m_terminating)
        return;
    m_terminating = true;
    QStringList errors;
    if (m_frmDorvane) {
        m_frmDorvane->close();
        errors = m_frmDorvane->FormDestroy();
    }
    if (!errors.isEmpty()) {
        const QString text = errors.join(QStringLiteral("\n\n"));
        if (interactive)
            ShowInfoBox(ApplicationTitle(), text);
        else
            QTextStream(stderr) << text << '\n';
    }
    if (m_trayIcon)
        m_trayIcon->hide();
    m_exitCode = errors.isEmpty() ? 0 : 1;
    emit Terminated(errors);
    QCoreApplication::exit(m_exitCode);
}
