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
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"
#include "sync/SyncHandOver.h"
#include "sync/SyncRunner.h"
#include "sync/ui/TfrmSyncSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

std::function<bool()> TfrmMain::SystemTrayAvailable = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
};

TfrmMain::TfrmMain(const StartupSwitches& switches, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmMain"));
    FormCreate(switches);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    // A sync that runs works on the main window's lists: it goes first.
    delete m_sync;
    m_sync = nullptr;
    finishRun(false);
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
    // Resident: the last window closing (an editor from a launcher, say) is no reason to quit,
    // and a quit ends the run as Terminate does (see eventFilter).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setQuitLockEnabled(false);
    // The watchdog looks for the tray from the start, every three seconds until start-up ends.
    m_tmrCheckExplorer = new QTimer(this);
    m_tmrCheckExplorer->setObjectName(QStringLiteral("tmrCheckExplorer"));
    m_tmrCheckExplorer->setInterval(3000);
    connect(m_tmrCheckExplorer, &QTimer::timeout, this, &TfrmMain::tmrCheckExplorerTimer);
    m_tmrCheckExplorer->start();

    // From here on a signal ends the program the orderly way, even in the middle of start-up.
    m_signals = new TerminationSignals(this);
    connect(m_signals, &TerminationSignals::Received, this, [this] { terminate(false); });

    // One copy per user: a later one hands its message over and ends.
    m_instance = new SingleInstance(this);
    const int message = switches.Message ? switches.Message : int(SingleInstance::ShowMainWindow);
    const SingleInstance::Outcome outcome = m_instance->Start(message);
    if (outcome != SingleInstance::Outcome::First) {
        if (outcome == SingleInstance::Outcome::NoAnswer) {
            // Said where a launcher's log shows it too; the message went nowhere.
            QTextStream(stderr) << "Dorvane98: another copy holds "
                                << SingleInstance::LockFilePath()
                                << " but does not answer; message " << message
                                << " was not delivered.\n";
            ShowInfoBox(ApplicationTitle(),
                        QStringLiteral("Dorvane 98 is already running.\n\nIt does not answer, so "
                                       "this start did nothing. Terminate the running copy (or "
                                       "log out) and start Dorvane 98 again."));
            m_exitCode = 1;
        }
        m_terminateRequested = true;
        return;
    }
    // Messages that come in while the window is being built wait in the queue; so does the
    // command this copy itself was started with.
    if (switches.Message && switches.Message != SingleInstance::ShowMainWindow)
        m_instance->Post(switches.Message);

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
    // A signal during the load error box: the data is in memory now, so it can be saved.
    if (m_terminating) {
        finishRun(false);
        m_terminateRequested = true;
        return;
    }
    connect(m_frmDorvane, &TfrmDorvane::TerminateRequested, this, &TfrmMain::itmExitClick);
    connect(m_frmDorvane, &TfrmDorvane::HideRequested, this, &TfrmMain::minimizeRequested);
    m_sync = new SyncRunner(m_frmDorvane->Data(), Settings::Instance(), this);
    connect(m_sync, &SyncRunner::Progress, m_frmDorvane, &TfrmDorvane::SetStatusMessage);
    connect(m_sync, &SyncRunner::Finished, this, &TfrmMain::syncFinished);
    connect(m_frmDorvane, &TfrmDorvane::SyncNowRequested, this, &TfrmMain::itmSyncNowClick);
    connect(m_frmDorvane, &TfrmDorvane::SyncSettingsRequested, this,
            &TfrmMain::itmSyncSettingsClick);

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

    // A window shown has read them as it was shown; a hidden one reads them now, so that the
    // end of the run writes back what the user had.
    if (!m_frmDorvane->isVisible())
        m_frmDorvane->LoadViewSettings();
    m_frmDorvane->Scheduler().Start();
    // Ended while starting (a signal during the first alarm pass): the loop must not start.
    if (m_terminating) {
        finishRun(false);
        m_terminateRequested = true;
        return;
    }

    addTrayIcon();
    m_tmrCheckExplorer->setInterval(1000);

    connect(m_instance, &SingleInstance::MessageReceived, this, &TfrmMain::HandleMessage);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &TfrmMain::commitData,
                Qt::DirectConnection);
    }
    // The end of the session (and any other quit) comes as the application's Quit event.
    qApp->installEventFilter(this);

    // The window is ready: messages that came meanwhile are acted on now, from the loop.
    m_instance->StartDelivering();
}

void TfrmMain::FinishStartUp() {
    if (!m_frmDorvane)
        return;
    m_confirmation = new TfrmConfirmation(m_frmDorvane);
    m_frmDorvane->SetConfirmationDialog(m_confirmation);
    delete m_splash;
    m_splash = nullptr;
    // The start-up bench waits for this line: the window is shown and the loop has had a turn
    // with nothing queued before it.
    if (qEnvironmentVariableIsSet("DORVANE_REPORT_READY"))
        QTimer::singleShot(0, this, [] {
            std::fputs("Dorvane98 ready\n", stdout);
            std::fflush(stdout);
        });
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
    // The editors open from the loop, not from inside the menu's own handler.
    item("itmPopAddNewTask", QStringLiteral("New task..."),
         [this] { m_instance->Post(SingleInstance::NewTask); });
    item("itmPopNewAlarm", QStringLiteral("New alarm..."),
         [this] { m_instance->Post(SingleInstance::NewAlarm); });
    item("itmPopNewAppoint", QStringLiteral("New appointment..."),
         [this] { m_instance->Post(SingleInstance::NewAppointment); });
    item("itmPopNewNote", QStringLiteral("New note..."),
         [this] { m_instance->Post(SingleInstance::NewNote); });
    m_popTray->addSeparator();
    item("itmPopSyncNow", QStringLiteral("S&ync now"), &TfrmMain::itmSyncNowClick);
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
    m_trayWasAvailable = SystemTrayAvailable();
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
    const bool available = SystemTrayAvailable();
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
    // Asked for in the first second of a /MINIMIZE start: the hide still due would take the
    // window away again.
    if (m_tmrBootHide)
        m_tmrBootHide->stop();
    m_frmDorvane->show();
    if (m_frmDorvane->isMinimized())
        m_frmDorvane->setWindowState(m_frmDorvane->windowState() & ~Qt::WindowMinimized);
    m_frmDorvane->raise();
    m_frmDorvane->activateWindow();
}

void TfrmMain::itmHideDorvaneClick() {
    if (!m_frmDorvane)
        return;
    if (m_frmDorvane->isMinimized())
        m_frmDorvane->setWindowState(m_frmDorvane->windowState() & ~Qt::WindowMinimized);
    m_frmDorvane->hide();
}

void TfrmMain::minimizeRequested() {
    // With a tray the window waits there; without one it stays minimized on the task bar,
    // the one place the user can find it again.
    if (SystemTrayAvailable())
        itmHideDorvaneClick();
}

TfrmMain::CloseWithoutTray TfrmMain::askCloseWithoutTray() {
    m_store.SetProgramKey();
    const int remembered = m_store.ReadValue(QStringLiteral("CloseWithoutTray"), 0);
    if (remembered == KeepRunning || remembered == TerminateOnClose)
        return CloseWithoutTray(remembered);

    QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                    QStringLiteral("This desktop has no notification area (tray) where Dorvane 98 "
                                   "can wait.\n\nKeep it running in the background, so that your "
                                   "alarms still go off? Start Dorvane 98 again to bring its "
                                   "window back.\n\nOr terminate it: no alarm goes off until you "
                                   "start it again."),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_frmDorvane);
    box.setObjectName(QStringLiteral("msgCloseWithoutTray"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Keep &running"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Terminate"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    auto* dontAsk = new QCheckBox(QStringLiteral("&Don't ask again"));
    dontAsk->setObjectName(QStringLiteral("cbDontAskAgain"));
    box.setCheckBox(dontAsk);
    DialogSeam::ShownMessages().append(box.text());

    CloseWithoutTray choice = AskOnClose;
    switch (DialogSeam::Exec(box)) {
    case QMessageBox::Yes:
        choice = KeepRunning;
        break;
    case QMessageBox::No:
        choice = TerminateOnClose;
        break;
    default:
        return AskOnClose; // cancelled: the window stays
    }
    if (dontAsk->isChecked()) {
        m_store.SetProgramKey();
        m_store.WriteValue(QStringLiteral("CloseWithoutTray"), int(choice));
    }
    return choice;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // The session ends (or someone asked the application to quit): end as Terminate does.
        terminate(false);
        return true;
    }
    // Closing a window that is hidden already changes nothing: no question then.
    if (event->type() == QEvent::Close && watched == m_frmDorvane && !m_terminating &&
        m_frmDorvane->isVisible() && !SystemTrayAvailable()) {
        switch (askCloseWithoutTray()) {
        case KeepRunning:
            break;
        case TerminateOnClose:
            QTimer::singleShot(0, this, &TfrmMain::itmExitClick);
            break;
        case AskOnClose:
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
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
    case SingleInstance::ImportICalendar:
        m_frmDorvane->ImportPendingICalendar();
        break;
    case SingleInstance::SyncNow:
        // A sync that runs already answers the request when it ends.
        if (m_sync)
            m_sync->SyncNow();
        break;
    default:
        break;
    }
}

void TfrmMain::itmSyncNowClick() {
    if (!m_sync)
        return;
    m_syncAsked = true;
    if (m_sync->Running())
        m_frmDorvane->SetStatusMessage(QStringLiteral("A sync is running already..."));
    else
        m_sync->SyncNow();
}

void TfrmMain::itmSyncSettingsClick() {
    if (!m_frmDorvane)
        return;
    TfrmSyncSettings dialog(Settings::Instance(), m_frmDorvane);
    DialogSeam::Exec(dialog);
}

void TfrmMain::syncFinished(const SyncResult& result) {
    // --sync waits for this.
    SyncHandOver::AnswerAll(result);
    if (!m_frmDorvane)
        return;
    const QString summary = result.Summary();
    m_frmDorvane->SetStatusMessage(summary);
    // A sync the user asked for from the tray says how it went there; a periodic one that
    // failed says so too, once, rather than stay silent for hours.
    const bool hidden = !m_frmDorvane->isVisible();
    const bool newFailure = !result.ok && !m_syncFailing;
    m_syncFailing = !result.ok;
    if (m_trayIcon && m_trayIcon->isVisible() && hidden && (m_syncAsked || newFailure))
        m_trayIcon->showMessage(ApplicationTitle(), summary,
                                result.ok ? QSystemTrayIcon::Information
                                          : QSystemTrayIcon::Warning);
    m_syncAsked = false;
}

void TfrmMain::itmExitClick() {
    terminate(true);
}

void TfrmMain::commitData(QSessionManager& manager) {
    // A save point, perhaps the logout's, perhaps not: the end comes as the Quit event.
    Q_UNUSED(manager);
    SessionSavePoint();
}

void TfrmMain::SessionSavePoint() {
    if (!m_frmDorvane || m_terminating)
        return;
    reportSaveErrors(m_frmDorvane->Data().SaveChanged(), false);
}

void TfrmMain::EndRun() {
    finishRun(false);
}

void TfrmMain::LeaveRecordsToTheSystem() {
    // Only once everything is saved: finishRun saves once and never again.
    if (m_frmDorvane && m_finished)
        m_frmDorvane->Data().LeaveRecordsToTheSystem();
}

void TfrmMain::terminate(bool interactive) {
    if (m_terminating)
        return;
    m_terminating = true;
    if (m_instance)
        m_instance->StopDelivering();
    // Still starting without a window: start-up finishes the run once the window exists.
    if (m_frmDorvane)
        finishRun(interactive);
    // Every loop ends, a dialog's too: whatever is open has nothing left to save into.
    QCoreApplication::exit(ExitCode());
}

void TfrmMain::finishRun(bool interactive) {
    if (m_finished || !m_frmDorvane)
        return;
    m_finished = true;
    m_terminating = true;
    if (m_instance)
        m_instance->StopDelivering();
    QStringList errors;
    {
        // The view, the window position and the start page reach the settings file in one
        // write, not one for each value.
        const PreferenceBatch batch;
        m_frmDorvane->close();
        errors = m_frmDorvane->FormDestroy();
    }
    reportSaveErrors(errors, interactive);
    // Note files dragged out are the user's by now; what stayed behind goes.
    if (!m_temporaryFolder.isEmpty())
        EmptyTemporaryFolder(m_temporaryFolder);
    if (m_trayIcon)
        m_trayIcon->hide();
    emit Terminated(errors);
}

void TfrmMain::reportSaveErrors(const QStringList& errors, bool interactive) {
    if (errors.isEmpty())
        return;
    m_saveFailed = true;
    const QString text = errors.join(QStringLiteral("\n\n"));
    QTextStream(stderr) << text << '\n';
    if (interactive)
        ShowInfoBox(ApplicationTitle(), text);
}
