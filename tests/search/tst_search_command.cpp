// "Dorvane98 --search TEXT": the lines it prints from the data files, its exit codes, and that
// it writes nothing.
#include "ProgramRun.h"
#include "TestDates.h"
#include "TestEnvironment.h"
#include "search_support.h"

#include "alarms/AlarmTexts.h"
#include "appointments/AppointmentTexts.h"
#include "notes/NoteTexts.h"
#include "search/SearchCommand.h"
#include "shell/Settings.h"
#include "storage/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

// Everything one in-process search produces. exitCode starts at -1, so a run that never set it
// cannot pass for the codes 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Calls RunSearch directly with two string-backed streams, so what it would print to standard
// output and standard error can be compared as text without starting a process.
Run runSearch(const QString& text) {
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = RunSearch(text, out, err);
    return run;
}

// Writes the fixture through the organizer's own SaveAll into the folder the settings name, so the
// search reads real data files; any entry SaveAll returns fails the test.
void writeFixture() {
    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    FillSearchFixture(data);
    QCOMPARE(data.SaveAll(), QStringList());
}

// One printed result: kind, name and date joined by tabs and ended by a newline, for example
// "Note\tIdeas\t" followed by the date and "\n".
QString line(const QString& kind, const QString& name, const QString& date) {
    return kind + u'\t' + name + u'\t' + date + u'\n';
}

// Every file of the data folder with its bytes and modification time, and the settings file.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const TestEnvironment& env) {
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    // Hidden files are listed too, so a dot-file left behind by a search would also make two
    // snapshots differ.
    for (const QFileInfo& info : QDir(env.dataFolder()).entryInfoList(QDir::Files | QDir::Hidden))
        files[info.fileName()] = {TestEnvironment::readFile(info.absoluteFilePath()),
                                  info.lastModified()};
    // Kept under the key "settings", so a rewritten settings file shows up in the comparison
    // beside the data files.
    files[QStringLiteral("settings")] = {TestEnvironment::readFile(env.settingsFile()),
                                         QFileInfo(env.settingsFile()).lastModified()};
    return files;
}

} // namespace

class TestSearchCommand : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::Set(SearchFixtureNow()); }
    void cleanup() { Clock::Reset(); }

    void printsTheMatches_data();
    void printsTheMatches();
    void emptyText_data();
    void emptyText();
    void damagedFileIsReportedAndTheRestPrinted();
    void writesNothing();
    void theProgramPrintsTheSameLines();
};

void TestSearchCommand::printsTheMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("out");
    QTest::newRow("one kind, accents and case")
        << "EGLISE"
        << line("Appointment", "Dentist",
                AppointmentDateTimeText(at(QStringLiteral("2026-03-12 09:30"))));
    // Expected rows come in kind order, Task, Alarm, Note. The alarm is daily at 08:00 and the
    // clock stands at 10:00 on 5 March, so its next time is 6 March 08:00.
    QTest::newRow("every kind, grouped")
        << "water"
        << line("Task", "Water the plants", ShortDateText(at(QStringLiteral("2026-03-09 08:00")))) +
               line("Alarm", "Pills", LongDateAtTimeText(at(QStringLiteral("2026-03-06 08:00")))) +
               line("Note", "Water log", ShortDateText(at(QStringLiteral("2026-03-02 11:00"))));
    // A switched-off alarm prints "Off" in place of a date.
    QTest::newRow("a switched-off alarm") << "old one" << line("Alarm", "Old one", "Off");
    QTest::newRow("a word of a note's contents")
        << "creme" << line("Note", "Ideas", ShortDateText(at(QStringLiteral("2026-03-01 11:00"))));
    // No match is no error: the exit code stays 0 and nothing is printed.
    QTest::newRow("nothing found") << "xylophone" << QString();
}

void TestSearchCommand::printsTheMatches() {
    QFETCH(QString, text);
    QFETCH(QString, out);
    TestEnvironment env;
    writeFixture();
    const Run run = runSearch(text);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestSearchCommand::emptyText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Blanks alone count as no text and give exit code 2 as well.
    QTest::newRow("blanks") << " \t ";
}

void TestSearchCommand::emptyText() {
    QFETCH(QString, text);
    TestEnvironment env;
    writeFixture();
    const Run run = runSearch(text);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("Dorvane98: give a text to search for")),
             qPrintable(run.err));
}

void TestSearchCommand::damagedFileIsReportedAndTheRestPrinted() {
    TestEnvironment env;
    writeFixture();
    // A NUL byte cuts Tasks.dat short after its first task.
    const QString tasks = env.path(QStringLiteral("Tasks.dat"));
    QByteArray bytes = TestEnvironment::readFile(tasks);
    // The NUL goes just before the second task's section, so reading Tasks.dat stops after
    // "Quarterly report".
    const qsizetype second = bytes.indexOf("[Task2]");
    QVERIFY(second > 0);
    bytes.insert(second, '\0');
    TestEnvironment::writeFile(tasks, bytes);

    // A single "r" matches records of every kind, so the output shows what was still read from the
    // other files.
    const Run run = runSearch(QStringLiteral("r"));
    // Exit code 1 reports the damage while the matches that could be read are still printed.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Dorvane98: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("NUL")), qPrintable(run.err));
    QVERIFY(run.out.startsWith(QStringLiteral("Task\tQuarterly report\t")));
    QVERIFY(!run.out.contains(QStringLiteral("Print the report")));
    QVERIFY(run.out.contains(QStringLiteral("Note\tIdeas\t")));
    // The damaged file is left byte for byte as it was.
    QCOMPARE(TestEnvironment::readFile(tasks), bytes);
}

void TestSearchCommand::writesNothing() {
    TestEnvironment env;
    // An empty folder: the organizer's loaders would leave a "FlushCache" file for each
    // missing file.
    Run run = runSearch(QStringLiteral("report"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());

    writeFixture();
    const auto before = snapshot(env);
    // More than one second, so even a modification time kept in whole seconds would differ after a
    // rewrite.
    QTest::qWait(1100); // a rewrite would show in the modification time
    run = runSearch(QStringLiteral("report"));
    QCOMPARE(run.exitCode, 0);
    // Only the two tasks hold "report", one line each.
    QCOMPARE(run.out.count(u'\n'), 2);
    QCOMPARE(snapshot(env), before);
}

// The program's own command line reaches the same search (a note's date needs no clock).
void TestSearchCommand::theProgramPrintsTheSameLines() {
    TestEnvironment env;
    writeFixture();
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(OrganizerProgram(), {QStringLiteral("--search"), QStringLiteral("creme")});
    // A hung child fails the test after 30 seconds instead of blocking it.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(!printed.isEmpty());
    // The child's standard output, read as UTF-8, must equal the in-process run's text exactly.
    QCOMPARE(printed, runSearch(QStringLiteral("creme")).out);
}

QTEST_GUILESS_MAIN(TestSearchCommand)
#include "tst_search_command.moc"
