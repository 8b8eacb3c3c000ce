/*
 * Tests the organizer's start-up and shutdown through TfrmMain: parsing of the command-line
 * switches, how the main window is shown, hidden, closed and placed, emptying of the temporary
 * folder, registering note file types for the desktop, and what happens to data files that cannot
 * be read or saved. Each window test sets up a TestEnvironment, a RuntimeFolder and
 * PrepareQuietStart before constructing TfrmMain, because construction already loads the data
 * files and settings. No dialog waits for a user: DialogSeam hands out queued answers in order and
 * records the text of each message shown. init resets both, and cleanup restores the tray check
 * that some tests replace.
 */
#include "TestEnvironment.h"
#include "shell_support.h"

#include "alarms/AlarmScheduler.h"
#include "notes/NoteFile.h"
#include "shell/NoteFileTypes.h"
#include "shell/StartupSwitches.h"
#include "shell/WindowPosition.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

namespace {

// Reads a key straight from the settings file on disk, so a test sees what the organizer actually
// wrote; an absent key gives an invalid QVariant, which the placement test relies on.
QVariant stored(const QString& key) {
    return QSettings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat).value(key);
}

} // namespace

// Start-up of the organizer: its switches, what it does to the data folder and the desktop,
// and what becomes of data files it cannot read.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so answers and messages left over from one test are not
    // used or counted by the next.
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }
    // Several tests replace SystemTrayAvailable with a fixed answer; restoring the real check
    // after every test keeps that fake from reaching tests that do not set it.
    void cleanup() {
        TfrmMain::SystemTrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    }

    // Switch words match in any case, and --message takes its number either as the next argument
    // or after "=". Message is 0 when it is absent or rejected, and error marks rows where Parse
    // filled its Error text.
    void switches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("minimize");
        QTest::addColumn<bool>("maximize");
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("error");

        QTest::newRow("none") << QStringList{} << false << false << 0 << false;
        QTest::newRow("minimize, any case")
            << QStringList{"/minimize"} << true << false << 0 << false;
        QTest::newRow("maximize") << QStringList{"/MAXIMIZE"} << false << true << 0 << false;
        QTest::newRow("both") << QStringList{"/Maximize", "/MINIMIZE"} << true << true << 0
                              << false;
        // "/MIN" is not accepted as a short form, and non-switch arguments such as a file name are
        // passed over without an error.
        QTest::newRow("others ignored")
            << QStringList{"-x", "file.txt", "/MIN"} << false << false << 0 << false;
        QTest::newRow("message") << QStringList{"--message", "5026"} << false << false << 5026
                                 << false;
        QTest::newRow("message with =")
            << QStringList{"--message=4025"} << false << false << 4025 << false;
        // --message as the last argument has no value, so Parse records an error and leaves
        // Message at 0.
        QTest::newRow("message missing") << QStringList{"--message"} << false << false << 0 << true;
        QTest::newRow("message not a number")
            << QStringList{"--message", "note"} << false << false << 0 << true;
        // Being a number is not enough: this value is rejected while 5026 and 4025 are accepted,
        // so Parse checks the number against the messages it knows.
        QTest::newRow("message unknown")
            << QStringList{"--message", "5023"} << false << false << 0 << true;
    }
    // error is compared against whether Error is non-empty, so the test does not depend on the
    // wording of the message.
    void switches() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, minimize);
        QFETCH(bool, maximize);
        QFETCH(int, message);
        QFETCH(bool, error);
        const StartupSwitches parsed = StartupSwitches::Parse(arguments);
        QCOMPARE(parsed.Minimize, minimize);
        QCOMPARE(parsed.Maximize, maximize);
        QCOMPARE(parsed.Message, message);
        QCOMPARE(!parsed.Error.isEmpty(), error);
    }

    // /MINIMIZE alone leaves the window hidden, but with both switches the window is shown
    // maximized: /MAXIMIZE overrides /MINIMIZE even though Parse reports both as set.
    void showStateFollowsTheSwitches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("maximized");

        QTest::newRow("plain start") << QStringList{} << true << false;
        QTest::newRow("minimize: tray only") << QStringList{"/MINIMIZE"} << false << false;
        QTest::newRow("maximize") << QStringList{"/MAXIMIZE"} << true << true;
        QTest::newRow("both: maximized wins")
            << QStringList{"/MINIMIZE", "/MAXIMIZE"} << true << true;
    }
    void showStateFollowsTheSwitches() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, visible);
        QFETCH(bool, maximized);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main(StartupSwitches::Parse(arguments));
        QVERIFY(!main.TerminateRequested());
        QCOMPARE(main.MainWindow()->isVisible(), visible);
        QCOMPARE(main.MainWindow()->isMaximized(), maximized);
        // Whatever the window does, the alarm timer runs from the start.
        QVERIFY(main.MainWindow()->Scheduler().Timer()->isActive());
        // The alarm timer must run even while the window stays hidden, and its interval is bounded
        // from above, so alarms are checked at least that often.
        QVERIFY(main.MainWindow()->Scheduler().Timer()->interval() <= 60025);
    }

    void minimizingHidesToTheTrayOrTheTaskBar_data() {
        QTest::addColumn<bool>("tray");
        QTest::newRow("with a tray: hidden there") << true;
        QTest::newRow("without a tray: minimized on the task bar") << false;
    }
    void minimizingHidesToTheTrayOrTheTaskBar() {
        QFETCH(bool, tray);
        // The fake is installed before TfrmMain is constructed, so the window gets this answer
        // from the start.
        TfrmMain::SystemTrayAvailable = [tray] { return tray; };
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        TfrmDorvane* window = main.MainWindow();
        QVERIFY(window->isVisible());
        window->setWindowState(Qt::WindowMinimized);
        // With a tray, minimizing becomes hiding, which may happen only once the event loop runs,
        // hence QTRY_VERIFY; the window is not left minimized.
        if (tray) {
            QTRY_VERIFY(!window->isVisible());
            QVERIFY(!window->isMinimized());
        } else {
            // Without a tray there is no change to wait for, so a fixed wait gives any hiding a
            // chance to happen before checking that the window is still visible and minimized.
            QTest::qWait(100);
            QVERIFY(window->isVisible());
            QVERIFY(window->isMinimized());
        }
        // itmShowDorvaneClick must bring the window back in both cases and clear the minimized
        // state.
        main.itmShowDorvaneClick();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    // Without a tray, closing the window would leave nothing to bring it back by: it asks.
    void closingWithoutATrayAsks_data() {
        // Yes keeps the organizer running with the window hidden, No terminates it, and Cancel
        // leaves the window open. With dontAskAgain the choice is stored as CloseWithoutTray: 1
        // for keep running, 2 for terminate. Otherwise the key reads as 0.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("dontAskAgain");
        QTest::addColumn<bool>("visibleAfter");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("keep running") << int(QMessageBox::Yes) << false << false << false;
        QTest::newRow("terminate") << int(QMessageBox::No) << false << false << true;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << true << false;
        QTest::newRow("keep running, don't ask again")
            << int(QMessageBox::Yes) << true << false << false;
        QTest::newRow("terminate, don't ask again")
            << int(QMessageBox::No) << true << false << true;
    }
    void closingWithoutATrayAsks() {
        QFETCH(int, answer);
        QFETCH(bool, dontAskAgain);
        QFETCH(bool, visibleAfter);
        QFETCH(bool, terminated);
        TfrmMain::SystemTrayAvailable = [] { return false; };
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        QSignalSpy ended(&main, &TfrmMain::Terminated);
        bool asked = false;
        // The callback sees the dialog before it returns the answer, so it can tick the message
        // box's check box as a user would.
        DialogSeam::QueueAnswer([&](QDialog* dialog) {
            asked = true;
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box && dontAskAgain)
                box->checkBox()->setChecked(true);
            return answer;
        });
        // The menu action goes through the same close path that must ask the question.
        main.MainWindow()->findChild<QAction*>(QStringLiteral("itmCloseWindow"))->trigger();
        QVERIFY(asked);
        // QTRY_COMPARE, because Terminated may be emitted from the event loop after the action
        // returns.
        QTRY_COMPARE(ended.size(), terminated ? 1 : 0);
        QCOMPARE(main.MainWindow()->isVisible(), visibleAfter);
        QVERIFY(DialogSeam::ShownMessages().at(0).contains(QStringLiteral("no notification area")));
        // For example, the row "terminate, don't ask again" answers No with the box ticked, so 2
        // must be stored; the row "cancel" ticks nothing and leaves 0.
        QCOMPARE(stored(QStringLiteral("CloseWithoutTray")).toInt(),
                 dontAskAgain ? (terminated ? 2 : 1) : 0);
        if (terminated)
            return;

        // The next close asks again, or does what was chosen for good.
        main.itmShowDorvaneClick();
        // Only Yes rows reach this point. Without a stored choice the question comes again and the
        // queued Cancel keeps the window visible; with a stored choice no box is shown and the
        // window hides.
        if (!dontAskAgain)
            DialogSeam::QueueAnswer(QMessageBox::Cancel);
        DialogSeam::ShownMessages().clear();
        main.MainWindow()->close();
        QCOMPARE(DialogSeam::ShownMessages().size(), dontAskAgain ? 0 : 1);
        QCOMPARE(main.MainWindow()->isVisible(), !dontAskAgain);
    }

    // With a tray, closing only hides the window: no question is shown and the alarm timer keeps
    // running.
    void closingWithATrayHidesWithoutAsking() {
        TfrmMain::SystemTrayAvailable = [] { return true; };
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        main.MainWindow()->close();
        QVERIFY(!main.MainWindow()->isVisible());
        QVERIFY(DialogSeam::ShownMessages().isEmpty());
        QVERIFY(main.MainWindow()->Scheduler().Timer()->isActive());
    }

    // The updater is expected next to the executable. Removing it first makes the action show the
    // not-installed message, answered by the queued Ok, and that message names the full path it
    // looked for.
    void helpUpdateSaysWhenNoUpdaterIsInstalled() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        const QString updater = QCoreApplication::applicationDirPath() + QStringLiteral("/Zubrel");
        QFile::remove(updater);
        DialogSeam::QueueAnswer(QMessageBox::Ok);
        main.MainWindow()->findChild<QAction*>(QStringLiteral("itmHelpUpdate"))->trigger();
        QCOMPARE(DialogSeam::ShownMessages().size(), 1);
        QVERIFY(DialogSeam::ShownMessages().at(0).contains(QStringLiteral("No updater")));
        QVERIFY(DialogSeam::ShownMessages().at(0).contains(updater));

        // Installed, it is started with the program's update description and says nothing.
        TestEnvironment::writeFile(
            updater, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$DORVANE_HOME/updater-ran\"\n");
        // The script writes its arguments, one per line, into a file under DORVANE_HOME, which the
        // test reads back through env; the script must be executable by its owner to be started.
        QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DialogSeam::ShownMessages().clear();
        main.MainWindow()->findChild<QAction*>(QStringLiteral("itmHelpUpdate"))->trigger();
        // The updater is started without waiting for it, so the test polls for its marker file,
        // then deletes the updater again.
        QTRY_VERIFY(QFile::exists(env.path(QStringLiteral("updater-ran"))));
        QFile::remove(updater);
        QVERIFY(DialogSeam::ShownMessages().isEmpty());
        // The last argument passed must end in ".zbf", and the script ends each argument with a
        // newline.
        QTRY_VERIFY(
            TestEnvironment::readFile(env.path(QStringLiteral("updater-ran"))).endsWith(".zbf\n"));
    }

    // A file dropped into the temporary folder while the organizer runs must be gone after
    // itmExitClick, not only at the next start.
    void temporaryFolderIsEmptiedAtTheEndToo() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        const QString temporary = env.path(QStringLiteral("Temporary/"));
        {
            TfrmMain main{StartupSwitches()};
            // A note file dragged out and copied, not moved, by the file manager.
            TestEnvironment::writeFile(temporary + QStringLiteral("Groceries.Note-Normal"), "x");
            main.itmExitClick();
        }
        // The listing includes hidden files, so nothing at all may be left.
        QCOMPARE(QDir(temporary).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A session manager asks for a save at points that are no logout: the data is saved and
    // the organizer, with its alarms, goes on. The session's real end quits the application.
    void aSessionSavePointSavesAndKeepsRunning() {
        // The note exists only in the in-memory list, so it can reach Notes.dat only through the
        // save point.
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        QSignalSpy ended(&main, &TfrmMain::Terminated);
        auto note = std::make_unique<TNotes>();
        note->Name = QStringLiteral("Only in memory so far");
        note->UniqueID = QStringLiteral("00C0FFEE");
        main.MainWindow()->Data().NoteList.append(note->UniqueID, std::move(note));

        // The save point writes the data files without ending the run: Terminated is not emitted,
        // the timer stays active and the exit code stays 0.
        main.SessionSavePoint();
        QVERIFY(TestEnvironment::readFile(env.path(QStringLiteral("Notes.dat")))
                    .contains("Only in memory so far"));
        QCOMPARE(ended.size(), 0);
        QVERIFY(main.MainWindow()->Scheduler().Timer()->isActive());
        QCOMPARE(main.ExitCode(), 0);

        // A save point that fails counts: the run ends with exit code 1 whatever comes later.
        QFile::remove(env.path(QStringLiteral("Notes.dat")));
        // A folder in place of Notes.dat makes the next save fail, and that failure sets ExitCode
        // to 1.
        QVERIFY(QDir().mkpath(env.path(QStringLiteral("Notes.dat"))));
        main.SessionSavePoint();
        QCOMPARE(main.ExitCode(), 1);
        QVERIFY(QDir().rmdir(env.path(QStringLiteral("Notes.dat"))));

        // A Quit event sent to the application stands for the session's real end: Terminated must
        // be emitted once, the timer must stop, and the earlier failure still gives exit code 1.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!main.MainWindow()->Scheduler().Timer()->isActive());
        QCOMPARE(main.ExitCode(), 1);
    }

    // With nothing stored, the window manager places the window; a window never shown stores
    // no position of its own.
    void theFirstWindowIsPlacedByTheWindowManager() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        {
            // /MINIMIZE keeps the window from ever being shown, and WA_Moved is unset because no
            // stored position was applied.
            TfrmMain main{StartupSwitches::Parse({QStringLiteral("/MINIMIZE")})};
            QVERIFY(!main.MainWindow()->testAttribute(Qt::WA_Moved));
            main.itmExitClick();
        }
        // A window that was never shown writes neither the Geometry key nor the separate Left key.
        QVERIFY(!stored(QStringLiteral("Dorvane98.INI/frmDorvane/Geometry")).isValid());
        QVERIFY(!stored(QStringLiteral("Dorvane98.INI/frmDorvane/Left")).isValid());
        {
            TfrmMain main{StartupSwitches()};
            QVERIFY(!main.MainWindow()->testAttribute(Qt::WA_Moved));
            // Moving the window gives it a position of its own, which itmExitClick must store
            // under Geometry.
            main.MainWindow()->move(120, 90);
            main.itmExitClick();
        }
        QVERIFY(!stored(QStringLiteral("Dorvane98.INI/frmDorvane/Geometry")).toString().isEmpty());
        {
            TfrmMain main{StartupSwitches()};
            // The third run restores the stored frame, so the outer frame's top-left, not the
            // client area's, is at 120,90.
            QCOMPARE(main.MainWindow()->frameGeometry().topLeft(), QPoint(120, 90));
        }
    }

    void aRestoredWindowStaysOnAScreen_data() {
        QTest::addColumn<bool>("olderValues");
        QTest::newRow("saved frame geometry") << false;
        QTest::newRow("an older version's numbers") << true;
    }
    void aRestoredWindowStaysOnAScreen() {
        QFETCH(bool, olderValues);
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        const QString key = QStringLiteral("Dorvane98.INI/frmDorvane/");
        QSettings settings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
        if (olderValues) {
            // Left 5000 and Top -400 put the frame outside the primary screen's area; width and
            // height are kept so the restored size can be checked.
            for (const auto& [name, value] : {std::pair{"Left", "5000"},
                                              {"Top", "-400"},
                                              {"Width", "640"},
                                              {"Height", "480"},
                                              {"MyWindowState", "False"}})
                settings.setValue(key + QLatin1String(name), QLatin1String(value));
        } else {
            // A frame saved on a second screen that is gone now.
            QWidget elsewhere;
            // A widget that is never shown still records this geometry, so saveGeometry gives a
            // frame far to the right of and below the primary screen.
            elsewhere.setGeometry(5000, 3000, 640, 480);
            settings.setValue(key + QStringLiteral("Geometry"),
                              QString::fromLatin1(elsewhere.saveGeometry().toBase64()));
        }
        settings.sync();
        TfrmMain main{StartupSwitches()};
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Only the top-left corner has to land in the primary screen's available area; if it does
        // not, the message prints the actual position.
        QVERIFY2(
            screen.contains(main.MainWindow()->frameGeometry().topLeft()),
            qPrintable(
                QStringLiteral("%1,%2").arg(main.MainWindow()->x()).arg(main.MainWindow()->y())));
        QCOMPARE(main.MainWindow()->size(), QSize(640, 480));
    }

    // The screens lie side by side: 1280x800 at the origin and 1024x768 from x 1280. A frame at x
    // 1000, 640 wide, covers 280 pixels of the first screen and 360 of the second, so it moves to
    // x 1280. A frame on no screen is centred on the first: (1280-640)/2 = 640 and (800-480)/2 =
    // 320. A frame larger than the screen is cut down to it.
    void keptOnScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on the first screen")
            << QRect(100, 50, 640, 480) << QRect(100, 50, 640, 480);
        QTest::newRow("on the second screen")
            << QRect(1400, 100, 640, 480) << QRect(1400, 100, 640, 480);
        QTest::newRow("title bar above the top")
            << QRect(100, -30, 640, 480) << QRect(100, 0, 640, 480);
        QTest::newRow("across both: the larger part wins")
            << QRect(1000, 100, 640, 480) << QRect(1280, 100, 640, 480);
        QTest::newRow("on no screen: the first")
            << QRect(5000, 4000, 640, 480) << QRect(640, 320, 640, 480);
        QTest::newRow("larger than the screen")
            << QRect(-50, -50, 2000, 1000) << QRect(0, 0, 1280, 800);
    }
    void keptOnScreen() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        QCOMPARE(WindowPosition::KeptOnScreen(frame, screens), expected);
    }

    // The folder starts with a normal file, a hidden file, a subfolder holding a file, and a
    // symbolic link to that subfolder.
    void theTemporaryFolderIsEmptiedButKeepsSubFolders() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        const QString temporary = env.path(QStringLiteral("Temporary/"));
        QDir().mkpath(temporary + QStringLiteral("kept"));
        for (const QString name : {"Shopping.Note-Normal", ".hidden", "kept/inside.txt"})
            TestEnvironment::writeFile(temporary + name, "left over");
        QVERIFY(
            QFile::link(temporary + QStringLiteral("kept"), temporary + QStringLiteral("link")));

        TfrmMain main{StartupSwitches()};
        QCOMPARE(main.TemporaryFolder(), temporary);
        // Only the subfolder is left: the files, the hidden file and the link are removed, while
        // the link's target and its contents stay.
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot),
                 QStringList{"kept"});
        QVERIFY(QFile::exists(temporary + QStringLiteral("kept/inside.txt")));
    }

    // XDG_DATA_HOME is pointed at a throwaway folder so that registration writes there, and the
    // old value is put back at the end.
    void noteFileTypesAreRegistered() {
        TestEnvironment env;
        RuntimeFolder runtime;
        QTemporaryDir dataHome;
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        PrepareQuietStart();
        {
            TfrmMain main{StartupSwitches()};
            const QByteArray package = TestEnvironment::readFile(
                dataHome.path() + QStringLiteral("/mime/packages/dorvane98-notes.xml"));
            // The MIME package must declare one glob for each note priority.
            for (const char* glob : {"*.Note-Important", "*.Note-Normal", "*.Note-Low"})
                QVERIFY2(package.contains(QByteArray("<glob pattern=\"") + glob + "\"/>"), glob);
            const QByteArray entry = TestEnvironment::readFile(
                dataHome.path() + QStringLiteral("/applications/dorvane98-glimmet.desktop"));
            // The Exec line quotes the reader's path and passes the file as %f, in the form
            // checked in detail by readerCommandIsQuotedForDesktopEntries.
            QVERIFY(entry.contains("Exec=\"" + main.NoteReaderPath().toUtf8() + "\" %f\n"));
            QVERIFY(entry.contains("MimeType=application/x-dorvane98-note-important;"));
        }
        // A data home that cannot hold folders stops nothing.
        QTemporaryDir other;
        // A regular file used as the data home makes creating the folders below it fail;
        // construction must still finish without showing any message.
        const QString blocked = other.path() + QStringLiteral("/file");
        TestEnvironment::writeFile(blocked, "not a folder");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
        {
            TfrmMain main{StartupSwitches()};
            QVERIFY(main.MainWindow());
            QVERIFY(DialogSeam::ShownMessages().isEmpty());
        }
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    // ExecLine wraps the path in double quotes and doubles each literal percent sign. A double
    // quote, dollar sign or backslash gets a backslash, and that backslash is itself doubled. For
    // example, a"b becomes a\\"b, and a single backslash becomes four.
    void readerCommandIsQuotedForDesktopEntries_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/dorvane/Glimmet"
                               << "\"/opt/dorvane/Glimmet\" %f";
        QTest::newRow("blank") << "/opt/my apps/Glimmet"
                               << "\"/opt/my apps/Glimmet\" %f";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/Glimmet"
                                          << "\"/opt/a\\\\\"b\\\\$c/Glimmet\" %f";
        QTest::newRow("percent") << "/opt/100%/Glimmet"
                                 << "\"/opt/100%%/Glimmet\" %f";
        QTest::newRow("backslash") << "/opt/a\\b/Glimmet"
                                   << "\"/opt/a\\\\\\\\b/Glimmet\" %f";
    }
    void readerCommandIsQuotedForDesktopEntries() {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(NoteFileTypes::ExecLine(path), exec);
    }

    // Loading Tasks.dat fails; the failure must be reported once, the other files must still load,
    // and the folder's content must be untouched after the failed save at exit.
    void unreadableDataFilesAreReportedOnceAndNothingIsLost() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // A folder where Tasks.dat should be: it cannot be read (even as root) nor replaced.
        QVERIFY(QDir().mkpath(env.path(QStringLiteral("Tasks.dat"))));
        // A file inside the folder shows afterwards that the save neither replaced nor cleared it.
        TestEnvironment::writeFile(env.path(QStringLiteral("Tasks.dat/inside")), "precious");
        TNoteList notes;
        auto note = std::make_unique<TNotes>();
        note->Name = QStringLiteral("Call the plumber");
        note->UniqueID = QStringLiteral("0000ABCD");
        notes.append(QStringLiteral("0000ABCD"), std::move(note));
        // Notes.dat is written before start-up, so the test can check that its note survives both
        // the load and the exit.
        SaveNotes(notes, env.path(QStringLiteral("Notes.dat")));

        // Answers are used in the order the boxes appear; only the first box has appeared by the
        // time construction returns.
        DialogSeam::QueueAnswer(QMessageBox::Ok); // the load error
        DialogSeam::QueueAnswer(QMessageBox::Ok); // the save error at the end
        {
            TfrmMain main{StartupSwitches()};
            QVERIFY(main.MainWindow());
            QCOMPARE(DialogSeam::ShownMessages().size(), 1);
            QVERIFY(DialogSeam::ShownMessages().at(0).contains(QStringLiteral("Tasks.dat")));
            // The other files still loaded.
            QCOMPARE(main.MainWindow()->Data().NoteList.count(), 1);
            // itmExitClick saves every file; the save fails for Tasks.dat and uses the second
            // queued answer.
            main.itmExitClick();
        }
        QCOMPARE(TestEnvironment::readFile(env.path(QStringLiteral("Tasks.dat/inside"))),
                 QByteArray("precious"));
        // Reading Notes.dat back without the organizer shows that the readable file was still
        // written correctly at exit.
        TNoteList reloaded;
        LoadNotes(reloaded, env.path(QStringLiteral("Notes.dat")));
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(reloaded.at(0).Name, QStringLiteral("Call the plumber"));
    }

    // Terminate must emit Terminated once, hide the window, stop the alarm timer and rewrite every
    // data file.
    void terminateFromTheFileMenuSavesEveryFile() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        // Loading leaves the loader's "FlushCache" line in every file; a save drops it.
        const QStringList files = {"Tasks.dat", "Appointments.dat", "Alarms.dat", "Notes.dat",
                                   "News.dat"};
        for (const QString& file : files)
            QVERIFY(TestEnvironment::readFile(env.path(file)).contains("FlushCache"));
        QSignalSpy terminated(&main, &TfrmMain::Terminated);
        main.MainWindow()->findChild<QAction*>(QStringLiteral("itmTerminateDorvane98"))->trigger();
        QCOMPARE(terminated.size(), 1);
        // The signal's first argument is a string list, and it is empty for a plain Terminate.
        QVERIFY(terminated.at(0).at(0).toStringList().isEmpty());
        QVERIFY(!main.MainWindow()->isVisible());
        QVERIFY(!main.MainWindow()->Scheduler().Timer()->isActive());
        for (const QString& file : files)
            QVERIFY2(!TestEnvironment::readFile(env.path(file)).contains("FlushCache"),
                     qPrintable(file));
    }
};

// QTEST_MAIN supplies main() together with the application object that the window tests need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
