#include "shell/ui/DorvaneProgram.h"

#include "mail/ui/DesktopMailFrontEnd.h"
#include "pages/ui/Artwork.h"
#include "shell/ProgramCommands.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmMain.h"
#include "storage/SharedHelpers.h"
#include "sync/ui/SyncKeyring.h"

#include <QApplication>
#include <QGuiApplication>

#include <QTextStream>
#include <memory>

namespace {

// The command line before any application object exists.
QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int RunDorvane(int argc, char* argv[]) {
    // Commands that print and end (--agenda, --help) need no display: they run before the
    // application object, the single-instance check and any window.
    const StartupSwitches early = StartupSwitches::Parse(argumentsOf(argc, argv));
    if (early.RunCommand != StartupSwitches::Command::None || !early.Error.isEmpty()) {
        // Printing to a PDF needs fonts, not a display.
        if (early.NeedsGui() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::unique_ptr<QCoreApplication> commandApp;
        if (early.NeedsGui())
            commandApp = std::make_unique<QGuiApplication>(argc, argv);
        else
            commandApp = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Dorvane98"));
        QCoreApplication::setOrganizationName(QStringLiteral("Corvath Software"));
        // --sync reads its password from the keyring.
        SyncKeyring::Install();
        return RunProgramCommand(StartupSwitches::Parse(QCoreApplication::arguments().mid(1)))
            .value_or(0);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane98"));
    QApplication::setOrganizationName(QStringLiteral("Corvath Software"));
    QApplication::setApplicationVersion(GetFileVersionText());
    QApplication::setDesktopFileName(QStringLiteral("dorvane98"));
    // The organizer lives on in the tray with no window shown.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setQuitLockEnabled(false);
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    // Mail jobs show their progress windows and reach the keyring through the desktop.
    InstallDesktopMailFrontEnd();
    SyncKeyring::Install();

    const StartupSwitches switches = StartupSwitches::Parse(app.arguments().mid(1));
    if (!switches.Error.isEmpty()) {
        QTextStream(stderr) << "Dorvane98: " << switches.Error << '\n';
        return 2;
    }

    TfrmMain frmMain(switches);
    if (!frmMain.TerminateRequested()) {
        frmMain.FinishStartUp();
        app.exec();
    }
    // However the loop ended, the data files are saved and a failure gives exit code 1.
    frmMain.EndRun();
    frmMain.LeaveRecordsToTheSystem();
    return frmMain.ExitCode();
}
