#include "shell/ui/DorvaneProgram.h"

#include "mail/ui/DesktopMailFrontEnd.h"
#include "pages/ui/Artwork.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmMain.h"
#include "storage/SharedHelpers.h"

#include <QApplication>
#include <QTextStream>

int RunDorvane(int argc, char* argv[]) {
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
    return frmMain.ExitCode();
}
