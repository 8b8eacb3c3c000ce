#pragma once

#include "shell/StartupSwitches.h"
#include "storage/PreferenceStore.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QSessionManager;
class QSystemTrayIcon;
class QTimer;
class SingleInstance;
class TerminationSignals;
class TfrmConfirmation;
class TfrmDorvane;
class TfrmSplash;

// The resident part of the organizer, alive for the whole run and never shown: it refuses a
// second copy, owns the tray icon and its menu, the preference store and the main window, takes
// the messages of later copies and launchers, and ends the program (Terminate, the session's
// end, SIGTERM, SIGINT, SIGHUP) with every data file saved.
class TfrmMain : public QObject {
    Q_OBJECT
public:
    // Runs the whole start-up. Afterwards either TerminateRequested() is true (another copy
    // runs) or the main window exists and the program is running.
    explicit TfrmMain(const StartupSwitches& switches, QObject* parent = nullptr);
    ~TfrmMain() override;

    bool TerminateRequested() const { return m_terminateRequested; }
    // What the process returns: 1 when a data file could not be saved at the end.
    int ExitCode() const { return m_exitCode; }
    TfrmDorvane* MainWindow() const { return m_frmDorvane; }
    PreferenceStore& Store() { return m_store; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QMenu* TrayMenu() const { return m_popTray; }
    const QString& TemporaryFolder() const { return m_temporaryFolder; }
    const QString& NoteReaderPath() const { return m_noteReaderPath; }

    // The program body's step after creation: the one deletion question, centred on the main
    // window, and the splash window gone.
    void FinishStartUp();

    // Tray commands.
    void itmShowDorvaneClick();
    void itmHideDorvaneClick();
    void itmExitClick();

    // A message from another copy or a launcher.
    void HandleMessage(int message);

    // Glimmet beside the running program (or in the build tree's viewer folder).
    static QString FindNoteReader();

signals:
    // The program has saved everything and is ending (with these save errors).
    void Terminated(const QStringList& saveErrors);

private:
    void FormCreate(const StartupSwitches& switches);
    void createTrayIcon();
    void addTrayIcon();
    void tmrBootHideTimer();
    void tmrCheckExplorerTimer();
    void commitData(QSessionManager& manager);
    // Terminate, the session's end and the signals all come here. Boxes only when the user
    // asked for it; a session manager or a signal cannot wait for one.
    void terminate(bool interactive);

    PreferenceStore m_store;
    SingleInstance* m_instance = nullptr;
    TerminationSignals* m_signals = nullptr;
    TfrmDorvane* m_frmDorvane = nullptr;
    TfrmConfirmation* m_confirmation = nullptr;
    TfrmSplash* m_splash = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_popTray = nullptr;
    QTimer* m_tmrBootHide = nullptr;
    QTimer* m_tmrCheckExplorer = nullptr;
    bool m_trayWasAvailable = false;
    bool m_terminateRequested = false;
    bool m_terminating = false;
    int m_exitCode = 0;
    QString m_temporaryFolder;
    QString m_noteReaderPath;
};
