// "Dorvane98 --agenda": the program itself, run as a user would.
#include "ProgramRun.h"
#include "QuietStart.h"
#include "TestEnvironment.h"
#include "schedule_support.h"

#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "storage/PreferenceStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace {

// A task, an appointment, two alarms and a note on 2026-03-05, and a task on the next day.
void writeFixture() {
    ScheduleFixture f;
    // Priority 1 and 40 percent complete show up in the agenda's first item line as "Important"
    // and "completed at 40%".
    TTask task =
        Task(QStringLiteral("Quarterly report"), QStringLiteral("2026-03-05 17:00"), 1, 40);
    task.InCharge = QStringLiteral("Ann");
    f.add(task);
    // This task is due the day after, so it must not show in the 2026-03-05 agenda.
    f.add(Task(QStringLiteral("Tomorrow's task"), QStringLiteral("2026-03-06 09:00")));
    f.add(Appointment(QStringLiteral("Dentist"), Once, QStringLiteral("09:30"), "2026-03-05"));
    TAlarm pills = Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("08:00"));
    pills.StartFrom = at(QStringLiteral("2026-03-05 07:00")); // made that morning
    f.add(pills);
    f.add(Alarm(QStringLiteral("Call home"), Weekly, QStringLiteral("19:00"), "2026-03-05"));
    f.add(Note(QStringLiteral("Ideas"), QStringLiteral("2026-03-05 11:00")));
    OrganizerData paths;
    // The data folder is read from the same current settings the program under test will use, so
    // the files are written where that run looks for them.
    paths.ReadSettings(Settings::Instance());
    f.save(paths);
}

// Every file under the data folder and the settings file: bytes and modification time.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const TestEnvironment& env) {
    // Entries are keyed by absolute path. A missing settings file is still recorded, with empty
    // bytes and an invalid modification time, so if it appears later the snapshot shows a change.
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    QStringList paths{env.settingsFile()};
    QDir data(env.dataFolder());
    // Only files directly inside the data folder are listed, hidden ones included. Subfolders are
    // not walked.
    for (const QFileInfo& info : data.entryInfoList(QDir::Files | QDir::Hidden))
        paths << info.absoluteFilePath();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        files[path] = {info.exists() ? TestEnvironment::readFile(path) : QByteArray(),
                       info.lastModified()};
    }
    return files;
}

// Polls every 100 ms until ready returns true or timeoutMs runs out. A slow ready call can run
// past the deadline by its own length.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (ready())
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

class TestAgenda : public QObject {
    Q_OBJECT
private slots:
    void printsTheDayInTheHomePagesWords();
    void freeDay();
    void exitCodes_data();
    void exitCodes();
    void damagedFileIsReportedAndTheRestPrinted();
    void writesNothingIntoAnEmptyFolder();
    void leavesTheRunningOrganizersFilesAlone();
};

void TestAgenda::printsTheDayInTheHomePagesWords() {
    TestEnvironment env;
    writeFixture();
    // Runs the program as a separate process and keeps its standard output, its error text and its
    // exit code.
    const ProgramRun run = RunOrganizer({QStringLiteral("--agenda"), QStringLiteral("2026-03-05")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // The same schedule as the Home page builds from the same files, in the user's formats.
    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    // LoadAll gives an empty list when every file loads without complaint. The expected text is
    // then built in this process with the system locale's formats.
    QVERIFY(data.LoadAll().isEmpty());
    QCOMPARE(run.out, BuildDaySchedule(ScheduleListsOf(data), at("2026-03-05 00:00"), {},
                                       ScheduleFormats::Of(QLocale::system()))
                          .PlainText());

    // Group lines, one line per item, an empty line between groups.
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Tasks"));
    QVERIFY(lines.value(1).startsWith(
        QStringLiteral("  - Quarterly report (Priority: Important), is due today at ")));
    QVERIFY(lines.value(1).endsWith(
        QStringLiteral(".  This task is completed at 40%.  Ann is in charge.")));
    QCOMPARE(lines.value(2), QString());
    QCOMPARE(lines.value(3), QStringLiteral("Appointments"));
    // The line starts with the time in the system's format, so only its end is fixed.
    QVERIFY(lines.value(4).endsWith(QStringLiteral(", Dentist : appointment .")));
    QCOMPARE(lines.value(6), QStringLiteral("Alarms"));
    QVERIFY(lines.value(7).contains(QStringLiteral("alarm: Pills. Following actions")));
    QVERIFY(lines.value(8).contains(QStringLiteral("alarm: Call home. Following actions")));
    QCOMPARE(lines.value(10), QStringLiteral("Notes"));
    QVERIFY(lines.value(11).contains(QStringLiteral("you entered a note named Ideas.")));
    QCOMPARE(lines.size(), 13); // the last line ends with a line break
    QVERIFY(!run.out.contains(QStringLiteral("Tomorrow's task")));
}

void TestAgenda::freeDay() {
    TestEnvironment env;
    writeFixture();
    // The date may also follow an equals sign. 2026-03-01 holds none of the fixture's items, so
    // only the free-day sentence is printed.
    const ProgramRun run = RunOrganizer({QStringLiteral("--agenda=2026-03-01")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, kFreeDaySentence + u'\n');
}

void TestAgenda::exitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Without a date the agenda is for today, so its content depends on when the test runs. The
    // empty expected strings match any output here.
    QTest::newRow("today") << QStringList{"--agenda"} << 0 << ""
                           << "";
    QTest::newRow("a date") << QStringList{"--agenda", "2026-03-05"} << 0 << "Tasks"
                            << "";
    QTest::newRow("a date after =") << QStringList{"--agenda=2026-03-05"} << 0 << "Tasks"
                                    << "";
    // A start switch placed before --agenda still lets the agenda print.
    QTest::newRow("with a start switch")
        << QStringList{"/MINIMIZE", "--agenda", "2026-03-05"} << 0 << "Tasks"
        << "";
    // Every row with exit code 2 expects an error text and no output. February 30 is refused even
    // though it has the yyyy-MM-dd shape.
    QTest::newRow("no such day") << QStringList{"--agenda", "2026-02-30"} << 2 << ""
                                 << "cannot read the date \"2026-02-30\"";
    QTest::newRow("another date form") << QStringList{"--agenda", "05.03.2026"} << 2 << ""
                                       << "give it as yyyy-MM-dd";
    QTest::newRow("a word") << QStringList{"--agenda=tomorrow"} << 2 << ""
                            << "cannot read the date \"tomorrow\"";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--agenda [yyyy-MM-dd]"
                          << "";
}

void TestAgenda::exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TestEnvironment env;
    writeFixture();
    const ProgramRun run = RunOrganizer(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Success means some output and no error text. Failure means no output and an error text that
    // starts with the program's name.
    if (exitCode == 0) {
        QVERIFY(!run.out.isEmpty());
        QCOMPARE(run.err, QString());
    } else {
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Dorvane98: ")), qPrintable(run.err));
    }
    // An empty expected string is contained in any text, so rows with "" rely only on the checks
    // above.
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

void TestAgenda::damagedFileIsReportedAndTheRestPrinted() {
    TestEnvironment env;
    writeFixture();
    // A NUL byte cuts Tasks.dat short after its first task.
    const QString tasks = env.path(QStringLiteral("Tasks.dat"));
    QByteArray bytes = TestEnvironment::readFile(tasks);
    // The NUL goes right before the second task's section header, so the first task still loads in
    // full.
    const qsizetype second = bytes.indexOf("[Task2]");
    QVERIFY(second > 0);
    bytes.insert(second, '\0');
    TestEnvironment::writeFile(tasks, bytes);

    const ProgramRun run = RunOrganizer({QStringLiteral("--agenda"), QStringLiteral("2026-03-05")});
    // Exit code 1 here comes with an error that mentions the NUL, while the output still holds the
    // first task and the alarms.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Dorvane98: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("NUL")), qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("Quarterly report")));
    QVERIFY(run.out.contains(QStringLiteral("alarm: Pills")));
    // The damaged file is left byte for byte as the test wrote it.
    QCOMPARE(TestEnvironment::readFile(tasks), bytes);
}

void TestAgenda::writesNothingIntoAnEmptyFolder() {
    TestEnvironment env;
    const ProgramRun run = RunOrganizer({QStringLiteral("--agenda"), QStringLiteral("2026-03-05")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, kFreeDaySentence + u'\n');
    // The organizer's loaders would leave a "FlushCache" file for each missing one.
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // No settings file is created either.
    QVERIFY(!QFileInfo::exists(env.settingsFile()));
}

void TestAgenda::leavesTheRunningOrganizersFilesAlone() {
    TestEnvironment env;
    writeFixture();
    PrepareQuietStart();
    QProcess organizer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the organizer run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    organizer.setProcessEnvironment(environment);
    // With forwarded channels, the organizer's output goes straight to the test's own, so nothing
    // has to be read from the process.
    organizer.setProcessChannelMode(QProcess::ForwardedChannels);
    organizer.start(OrganizerProgram(), {QStringLiteral("/MINIMIZE")});
    QVERIFY(organizer.waitForStarted());
    // Stops the organizer however the test ends. It is terminated first, killed if it has not
    // finished within 20 s, and then waited for.
    const auto stop = qScopeGuard([&] {
        organizer.terminate();
        if (!organizer.waitForFinished(20000))
            organizer.kill();
        organizer.waitForFinished();
    });
    // Running: its loaders have rewritten every data file (News.dat comes last), it answers on
    // its socket, and it has stopped writing (a rewrite shows in the modification time too).
    QVERIFY(waitUntil(
        [&] {
            // Both conditions are retried every 100 ms for up to 30 s. Each message gets its own
            // 500 ms limit.
            return TestEnvironment::readFile(env.path(QStringLiteral("News.dat")))
                       .contains("[FlushCache]") &&
                   SingleInstance::SendMessage(SingleInstance::HideMainWindow, 500);
        },
        30000));
    auto before = snapshot(env);
    QVERIFY(waitUntil(
        [&] {
            // Snapshots are taken 1.1 s apart, and the organizer counts as settled once two in a
            // row are equal. before ends as the latest snapshot, which is the baseline for the
            // comparison after the agenda run.
            QThread::msleep(1100);
            const auto now = snapshot(env);
            const bool settled = now == before;
            before = now;
            return settled;
        },
        20000));

    const ProgramRun run = RunOrganizer({QStringLiteral("--agenda"), QStringLiteral("2026-03-05")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QStringLiteral("Quarterly report")));
    // The running organizer must still be alive after the agenda process exits.
    QCOMPARE(organizer.state(), QProcess::Running);

    const auto after = snapshot(env);
    // The same files must exist, and each must keep its bytes and modification time from before
    // the agenda ran.
    QCOMPARE(QStringList(after.keys()), QStringList(before.keys()));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QVERIFY2(after[it.key()].first == it.value().first, qPrintable(it.key()));
        QVERIFY2(after[it.key()].second == it.value().second, qPrintable(it.key()));
    }
}

QTEST_GUILESS_MAIN(TestAgenda)
#include "tst_agenda.moc"
