/*
 * Runs the organizer as a separate process with command-line options and checks its exit codes,
 * its messages on stdout and stderr, and the files it leaves behind. When no copy is running, the
 * commands read and write the data files directly. When this test process holds the
 * single-instance role, an import is handed over instead: it waits as a file in the drop folder
 * and is applied only when the window's ImportPendingICalendar runs. The File menu's import and
 * export are driven through the window, with each dialog answered in advance through DialogSeam.
 */
#include "ProgramRun.h"
#include "QuietStart.h"
#include "TestEnvironment.h"

#include "shell/ProgramCommands.h"
#include "shell/SingleInstance.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The command line's iCalendar and PDF commands: their exit codes, the work they do on the data
// files when no organizer runs, and the hand-over to one that does.
class TestICalCommands : public QObject {
    Q_OBJECT

    static constexpr const char* kEvent =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:one@elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
        "DTSTART:20250610T090000Z\r\nSUMMARY:Planung\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:two@elsewhere\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Angebot\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n";

    // Holds the .ics and .pdf files the tests write, apart from each TestEnvironment's data
    // folder, which the refusal check inspects.
    QTemporaryDir m_files;

private slots:
    // Runs before each test, so a file left by an earlier hand-over cannot change the drop-folder
    // counts.
    void init() { QDir(ICalImportDropFolder()).removeRecursively(); }

    void badOptionsAndFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Written here because a data function runs before its test's rows use the path.
        const QString text = m_files.filePath(QStringLiteral("text.ics"));
        TestEnvironment::writeFile(text, "just some text\n");
        const QString pdf = m_files.filePath(QStringLiteral("x.pdf"));
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << "Unknown option";
        QTest::newRow("import no file") << QStringList{"--import-ics"} << 2 << "needs a file";
        QTest::newRow("import not ical")
            << QStringList{"--import-ics", text} << 2 << "not an iCalendar file";
        QTest::newRow("import missing")
            << QStringList{"--import-ics", m_files.filePath("none.ics")} << 2 << "Cannot open";
        QTest::newRow("export into no folder")
            << QStringList{"--export-ics", m_files.filePath("no/such/dir/a.ics")} << 2
            << "cannot write";
        QTest::newRow("print no kind") << QStringList{"--print-pdf"} << 2 << "needs a kind";
        QTest::newRow("print bad kind")
            << QStringList{"--print-pdf", "cats", pdf} << 2 << "unknown kind";
        QTest::newRow("print alarms")
            << QStringList{"--print-pdf", "alarms", pdf} << 2 << "no list of alarms";
        QTest::newRow("print bad order")
            << QStringList{"--print-pdf", "notes", pdf, "--order", "due"} << 2 << "unknown order";
        // --order without --print-pdf is refused.
        QTest::newRow("order alone") << QStringList{"--order", "name"} << 2 << "goes with";
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
    }
    void badOptionsAndFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestEnvironment env;
        // The result carries the exit code and the captured stdout and stderr text.
        const ProgramRun result = RunOrganizer(arguments);
        QCOMPARE(result.exitCode, exitCode);
        // Only the --help row exits with 0; its text must name every command and the other listed
        // words.
        if (exitCode == 0) {
            for (const char* option : {"--export-ics", "--import-ics", "--print-pdf", "--order",
                                       "incharge", "location", "contents"})
                QVERIFY2(result.out.contains(QLatin1String(option)), option);
        } else {
            QVERIFY2(result.err.contains(message), qPrintable(result.err));
        }
        // A refused command writes no data file.
        QVERIFY(QDir(env.dataFolder()).entryList(QDir::Files).isEmpty());
    }

    // No organizer runs: the commands work on the data files themselves.
    void workOnTheFilesWhenNoneRuns() {
        TestEnvironment env;
        const QString ics = m_files.filePath(QStringLiteral("in.ics"));
        TestEnvironment::writeFile(ics, kEvent);
        // COUNT=3 cannot be kept, so the output carries a note for that summary; both items are
        // new.
        ProgramRun result = RunOrganizer({QStringLiteral("--import-ics"), ics});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QLatin1String("2 item(s) added")), qPrintable(result.out));
        QVERIFY(result.out.contains(QLatin1String("Planung: ends after 3 times")));
        QVERIFY(TestEnvironment::readFile(env.path(QStringLiteral("Appointments.dat")))
                    .contains("Planung"));
        // The same file again: both items are found, so nothing is added.
        result = RunOrganizer({QStringLiteral("--import-ics"), ics});
        QVERIFY2(result.out.contains(QLatin1String("0 item(s) added, 2 updated")),
                 qPrintable(result.out));

        const QString out = m_files.filePath(QStringLiteral("out.ics"));
        QCOMPARE(RunOrganizer({QStringLiteral("--export-ics"), out}).exitCode, 0);
        const QByteArray exported = TestEnvironment::readFile(out);
        QVERIFY(exported.contains("SUMMARY:Planung"));
        QVERIFY(exported.contains("SUMMARY:Angebot"));

        const QString pdf = m_files.filePath(QStringLiteral("tasks.pdf"));
        // Tasks printed in due-date order; the file must begin with the PDF signature.
        result = RunOrganizer({QStringLiteral("--print-pdf"), QStringLiteral("tasks"), pdf,
                               QStringLiteral("--order"), QStringLiteral("due")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(TestEnvironment::readFile(pdf).startsWith("%PDF"));
    }

    // An organizer runs: the file goes to it over the socket, and the data files stay as they
    // are until it imports the file into its lists.
    void importGoesToTheRunningCopy() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        SingleInstance running;
        // This process takes the first instance's role, so the child started below finds a copy
        // already running.
        QCOMPARE(running.Start(SingleInstance::ShowMainWindow), SingleInstance::Outcome::First);
        QSignalSpy messages(&running, &SingleInstance::MessageReceived);
        // The spy is connected before delivery starts, so it can count the first message.
        running.StartDelivering();

        const QString ics = m_files.filePath(QStringLiteral("handed.ics"));
        TestEnvironment::writeFile(ics, kEvent);
        const ProgramRun result = RunOrganizer({QStringLiteral("--import-ics"), ics});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains(QLatin1String("Handed to the running organizer")));
        // The hand-over arrives asynchronously; QTRY_COMPARE keeps the event loop running until it
        // comes.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toInt(), int(SingleInstance::ImportICalendar));
        QVERIFY(!TestEnvironment::readFile(env.path(QStringLiteral("Appointments.dat")))
                     .contains("Planung"));
        // The handed file waits in the drop folder until the window imports it.
        QCOMPARE(QDir(ICalImportDropFolder()).entryList(QDir::Files).size(), 1);

        QString report;
        // Answers the report dialog that ImportPendingICalendar opens: copies the report text,
        // then accepts.
        DialogSeam::QueueAnswer([&report](QDialog* dialog) {
            report = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtImportReport"))
                         ->toPlainText();
            return int(QDialog::Accepted);
        });
        window.ImportPendingICalendar();
        QVERIFY2(report.contains(QLatin1String("2 item(s) added")), qPrintable(report));
        QCOMPARE(window.Data().AppointmentItems.Count(), 1);
        QCOMPARE(window.Data().TaskItems.Count(), 1);
        // Once imported, the drop file is removed.
        QVERIFY(QDir(ICalImportDropFolder()).entryList(QDir::Files).isEmpty());
    }

    // File > Import refuses what is not iCalendar with a message and leaves the lists alone;
    // File > Export writes what another reader can open.
    void fileMenu() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        QVERIFY(window.findChild<QAction*>(QStringLiteral("itmImport")));
        QVERIFY(window.findChild<QAction*>(QStringLiteral("itmExport")));
        const QString text = m_files.filePath(QStringLiteral("notes.txt"));
        TestEnvironment::writeFile(text, "hello\n");
        DialogSeam::ShownMessages().clear();
        // Ok for the message box shown by the refused import.
        DialogSeam::QueueAnswer(int(QMessageBox::Ok));
        window.ImportICalendar(text);
        QVERIFY(DialogSeam::ShownMessages().join(u'\n').contains(
            QLatin1String("not an iCalendar file")));
        QCOMPARE(window.Data().AppointmentItems.Count(), 0);

        const QString ics = m_files.filePath(QStringLiteral("menu.ics"));
        TestEnvironment::writeFile(ics, kEvent);
        // Accepted for the import report dialog.
        DialogSeam::QueueAnswer(int(QDialog::Accepted));
        window.ImportICalendar(ics);
        QCOMPARE(window.Data().AppointmentItems.Count(), 1);
        const QString out = m_files.filePath(QStringLiteral("menu-out.ics"));
        window.ExportICalendar(out);
        QVERIFY(TestEnvironment::readFile(out).contains("SUMMARY:Planung"));
        // Every queued answer has been used, so every dialog the test prepared for was actually
        // shown.
        QVERIFY(!DialogSeam::HasQueuedAnswers());
    }
};

// A full application object, since the window and its dialogs are widgets.
QTEST_MAIN(TestICalCommands)
#include "tst_ical_commands.moc"
