#include "TestEnvironment.h"
#include "shell_support.h"

#include "alarms/AlarmScheduler.h"
#include "notes/NoteFile.h"
#include "shell/NoteFileTypes.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "storage/ui/DialogSeam.h"

#include <QAction>
#include <QDir>
#include <QTimer>
#include <QtTest>

// Start-up of the organizer: its switches, what it does to the data folder and the desktop,
// and what becomes of data files it cannot read.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }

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
        QTest::newRow("others ignored")
            << QStringList{"-x", "file.txt", "/MIN"} << false << false << 0 << false;
        QTest::newRow("message") << QStringList{"--message", "5026"} << false << false << 5026
                                 << false;
        QTest::newRow("message with =")
            << QStringList{"--message=4025"} << false << false << 4025 << false;
        QTest::newRow("message missing") << QStringList{"--message"} << false << false << 0 << true;
        QTest::newRow("message not a number")
            << QStringList{"--message", "note"} << false << false << 0 << true;
        QTest::newRow("message unknown")
            << QStringList{"--message", "5023"} << false << false << 0 << true;
    }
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
        QCOMPARE(main.MainWindow()->Scheduler().Timer()->interval(), 60000);
    }

    void minimizingHidesToTheTray() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        TfrmMain main{StartupSwitches()};
        TfrmDorvane* window = main.MainWindow();
        QVERIFY(window->isVisible());
        window->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!window->isMinimized());
        main.itmShowDorvaneClick();
        QVERIFY(window->isVisible());
    }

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
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot),
                 QStringList{"kept"});
        QVERIFY(QFile::exists(temporary + QStringLiteral("kept/inside.txt")));
    }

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
            for (const char* glob : {"*.Note-Important", "*.Note-Normal", "*.Note-Low"})
                QVERIFY2(package.contains(QByteArray("<glob pattern=\"") + glob + "\"/>"), glob);
            const QByteArray entry = TestEnvironment::readFile(
                dataHome.path() + QStringLiteral("/applications/dorvane98-glimmet.desktop"));
            QVERIFY(entry.contains("Exec=\"" + main.NoteReaderPath().toUtf8() + "\" %f\n"));
            QVERIFY(entry.contains("MimeType=application/x-dorvane98-note-important;"));
        }
        // A data home that cannot hold folders stops nothing.
        QTemporaryDir other;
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

    void unreadableDataFilesAreReportedOnceAndNothingIsLost() {
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();
        // A folder where Tasks.dat should be: it cannot be read (even as root) nor replaced.
        QVERIFY(QDir().mkpath(env.path(QStringLiteral("Tasks.dat"))));
        TestEnvironment::writeFile(env.path(QStringLiteral("Tasks.dat/inside")), "precious");
        TNoteList notes;
        auto note = std::make_unique<TNotes>();
        note->Name = QStringLiteral("Call the plumber");
        note->UniqueID = QStringLiteral("0000ABCD");
        notes.append(QStringLiteral("0000ABCD"), std::move(note));
        SaveNotes(notes, env.path(QStringLiteral("Notes.dat")));

        DialogSeam::QueueAnswer(QMessageBox::Ok); // the load error
        DialogSeam::QueueAnswer(QMessageBox::Ok); // the save error at the end
        {
            TfrmMain main{StartupSwitches()};
            QVERIFY(main.MainWindow());
            QCOMPARE(DialogSeam::ShownMessages().size(), 1);
            QVERIFY(DialogSeam::ShownMessages().at(0).contains(QStringLiteral("Tasks.dat")));
            // The other files still loaded.
            QCOMPARE(main.MainWindow()->Data().NoteList.count(), 1);
            main.itmExitClick();
        }
        QCOMPARE(TestEnvironment::readFile(env.path(QStringLiteral("Tasks.dat/inside"))),
                 QByteArray("precious"));
        TNoteList reloaded;
        LoadNotes(reloaded, env.path(QStringLiteral("Notes.dat")));
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(reloaded.at(0).Name, QStringLiteral("Call the plumber"));
    }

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
        QVERIFY(terminated.at(0).at(0).toStringList().isEmpty());
        QVERIFY(!main.MainWindow()->isVisible());
        QVERIFY(!main.MainWindow()->Scheduler().Timer()->isActive());
        for (const QString& file : files)
            QVERIFY2(!TestEnvironment::readFile(env.path(file)).contains("FlushCache"),
                     qPrintable(file));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
