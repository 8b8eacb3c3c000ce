#pragma once

#include "shell/StartupSwitches.h"
#include "storage/PreferenceStore.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QSessionManager;
class QSystemTrayIcon;
class QTimer;
class SingleInstance;
class SyncRunner;
struct SyncResult;
class TerminationSignals;
class TfrmConfirmation;
class TfrmDorvane;
class TfrmSplash;

// The resident part of the organizer, alive for the whole run and never shown: it refuses a
// second copy, owns the tray icon and its menu, the preference store and the main window, takes
// the messages of later copies and launchers, and ends the program (Terminate, the session's
// end, SIGTERM, SIGINT, SIGHUP) with every change saved.
class TfrmMain : public QObject {
    Q_OBJECT
public:
    // Runs the whole start-up. Afterwards either TerminateRequested() is true (another copy
    // runs) or the main window exists and the program is running.
    explicit TfrmMain(const StartupSwitches& switches, QObject* parent = nullptr);
    ~TfrmMain() override;

    bool TerminateRequested() const { return m_terminateRequested; }
    // What the process returns: 1 when a data file could not be saved (at any save of the
    // resident part: a session save point, Terminate, a signal, the end of the run), or when
    // another copy holds the lock and does not answer.
    int ExitCode() const { return m_saveFailed ? 1 : m_exitCode; }
    TfrmDorvane* MainWindow() const { return m_frmDorvane; }
    PreferenceStore& Store() { return m_store; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QMenu* TrayMenu() const { return m_popTray; }
    const QString& TemporaryFolder() const { return m_temporaryFolder; }
    const QString& NoteReaderPath() const { return m_noteReaderPath; }

    // The program body's step after creation: the one deletion question, centred on the main
    // window, and the splash window gone.
    void FinishStartUp();
    // The program body's step after the message loop: whatever ended the loop, every data file
    // that changed is saved (once) and failures are reported on stderr.
    void EndRun();
    // After EndRun, as the process ends: see OrganizerData::LeaveRecordsToTheSystem.
    void LeaveRecordsToTheSystem();
    // A session manager's save point (commitDataRequest), which may or may not be a logout:
    // every data file that changed is saved and the organizer keeps running.
    void SessionSavePoint();

    // Whether the desktop has a tray for the organizer to wait in. Without one, minimizing
    // leaves the window on the task bar and closing it asks first. Tests replace it.
    static std::function<bool()> SystemTrayAvailable;
    // What closing the window without a tray does ("CloseWithoutTray": 0 asks each time).
    enum CloseWithoutTray { AskOnClose = 0, KeepRunning = 1, TerminateOnClose = 2 };

    // Tray commands.
    void itmShowDorvaneClick();
    void itmHideDorvaneClick();
    void itmExitClick();

    // View > Sync now, the tray's Sync now, the periodic sync and --sync all come here; the
    // result goes to the status line (and to the tray while the window is hidden).
    void itmSyncNowClick();
    void itmSyncSettingsClick();
    SyncRunner* Sync() const { return m_sync; }

    // A message from another copy or a launcher.
    void HandleMessage(int message);

    // Glimmet beside the running program (or in the build tree's viewer folder).
    static QString FindNoteReader();

signals:
    // The program has saved everything and is ending (with these save errors).
    void Terminated(const QStringList& saveErrors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const StartupSwitches& switches);
    void createTrayIcon();
    void addTrayIcon();
    void tmrBootHideTimer();
    void tmrCheckExplorerTimer();
    void commitData(QSessionManager& manager);
    // Terminate, the session's end and the signals all come here. Boxes only when the user
    // asked for it; a session manager or a signal cannot wait for one. A signal that comes
    // while the window is still being built ends the run as soon as it exists.
    void terminate(bool interactive);
    // Saves every changed data file once, reports what failed, empties "Temporary" and says
    // goodbye.
    void finishRun(bool interactive);
    void reportSaveErrors(const QStringList& errors, bool interactive);
    void minimizeRequested();
    void syncFinished(const SyncResult& result);
    CloseWithoutTray askCloseWithoutTray();

    PreferenceStore m_store;
    SingleInstance* m_instance = nullptr;
    TerminationSignals* m_signals = nullptr;
    TfrmDorvane* m_frmDorvane = nullptr;
    TfrmConfirmation* m_confirmation = nullptr;
    TfrmSplash* m_splash = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_popTray = nullptr;
    QTimer* m_tmrBootHide = nullptr;
    SyncRunner* m_sync = nullptr;
    bool m_syncAsked = false;   // the user asked for the sync that runs, and wants to hear
    bool m_syncFailing = false; // the last sync failed (said once, not at every period)
    QTimer* m_tmrCheckExplorer = nullptr;
    bool m_trayWasAvailable = false;
    bool m_terminateRequested = false;
    bool m_terminating = false;
    bool m_finished = false;
    bool m_saveFailed = false;
    int m_exitCode = 0;
    QString m_temporaryFolder;
    QString m_noteReaderPath;
};
