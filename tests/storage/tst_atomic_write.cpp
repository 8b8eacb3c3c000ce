#include "TestEnvironment.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"
#include "storage/DataSyncThread.h"
#include "storage/IniFile32.h"
#include "storage/IniFileBuilder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A save replaces its file whole or not at all: a crash, a full disk or a failing write leaves
// the previous file byte for byte.
class TestAtomicWrite : public QObject {
    Q_OBJECT

private:
    static QByteArray version(char fill, int size) {
        QByteArray bytes(size, fill);
        bytes.prepend("[General]\r\nVersion=");
        bytes.append("\r\n");
        return bytes;
    }
    static QStringList leftovers(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
    }
    static int threadCount() {
        return int(QDir(QStringLiteral("/proc/self/task"))
                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                       .size());
    }
    static int openFileCount() {
        return int(QDir(QStringLiteral("/proc/self/fd"))
                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                       .size());
    }
    // count sections of a few keys each, and one text of longText letters ("é" every 7th).
    static void build(IniFileBuilder& file, int count, int longText) {
        file.WriteNameList(QLatin1StringView("Names"), {QStringLiteral("Ann")}, 10);
        for (int i = 1; i <= count; ++i) {
            file.BeginSection(QLatin1StringView("Item"), i);
            file.Key(QLatin1StringView("Name"));
            file.Text(QStringLiteral("item \"%1\"\r\nsecond line").arg(i));
            file.Key(QLatin1StringView("Due"));
            file.Float(45000.25 + i);
        }
        QString text;
        for (int i = 0; i < longText; ++i)
            text += i % 7 ? QChar(u'a' + i % 26) : QChar(u'\u00e9');
        file.BeginSection(QLatin1StringView("Long"));
        file.Key(QLatin1StringView("Text"));
        file.Text(text);
    }

private slots:
    void replacesTheFile();
    void keepsThePermissionsOfTheOldFile();
    void failureLeavesTheOldFileAndRaises_data();
    void failureLeavesTheOldFileAndRaises();
    void iniSaveOnFullDiskKeepsOldFileAndMemory();
    void builderWritesWhatItKeeps_data();
    void builderWritesWhatItKeeps();
    void unfinishedBuilderLeavesTheOldFile();
    void abandonedSaveStopsItsThreads_data();
    void abandonedSaveStopsItsThreads();
    void backgroundSyncKeepsItsFailure();
    void replacedFileIsLetGo();
    void killedSaverLeavesOldOrNewFile();
    void keepCopyBesideLinksTheOriginal();
};

void TestAtomicWrite::replacesTheFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("a.dat"));
    WriteFileAtomically(path, "first");
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("first"));
    WriteFileAtomically(path, "second, longer");
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("second, longer"));
    WriteFileAtomically(path, QByteArray());
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
}

void TestAtomicWrite::keepsThePermissionsOfTheOldFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("private.dat"));
    WriteFileAtomically(path, "x");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    WriteFileAtomically(path, "y");
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

void TestAtomicWrite::failureLeavesTheOldFileAndRaises_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("blocks");  // written a block at a time by a builder
    QTest::addColumn<int>("sections"); // the builder's
    QTest::newRow("no byte fits") << 0 << false << 0;
    QTest::newRow("fails at byte 1000") << 1000 << false << 0;
    QTest::newRow("fails one byte short") << 4095 << false << 0;
    QTest::newRow("builder: no byte fits") << 0 << true << 8000;
    QTest::newRow("builder: fails in its third block") << 150000 << true << 8000;
    QTest::newRow("builder: fails in its seventh block") << 399000 << true << 8000;
    // The writer thread fails while the builder goes on making blocks: the failure must still
    // reach the saver, and no block after it may be written.
    QTest::newRow("builder: first block on the writer thread fails") << 1100000 << true << 60000;
    QTest::newRow("builder: fails while synced as it goes") << 2500000 << true << 60000;
    QTest::newRow("builder: only its last block fails") << 3700000 << true << 60000;
}

// A file size limit makes the kernel refuse writes past byte k, as a full disk does: the first
// write that crosses it comes back short and the next fails.
void TestAtomicWrite::failureLeavesTheOldFileAndRaises() {
    QFETCH(int, limit);
    QFETCH(bool, blocks);
    QFETCH(int, sections);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("full.dat"));
    const QByteArray old = version('o', 100);
    WriteFileAtomically(path, old);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &rl);
        int code = 0;
        try {
            if (blocks) {
                IniFileBuilder file(path);
                build(file, sections, 0);
                file.UpdateFile();
            } else {
                WriteFileAtomically(path, version('n', 4096));
            }
            code = 1; // reported success
        } catch (const DataFileError& error) {
            code = error.text().contains(QStringLiteral("full.dat")) ? 0 : 2;
        }
        _exit(code);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(TestEnvironment::readFile(path), old);
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
}

void TestAtomicWrite::iniSaveOnFullDiskKeepsOldFileAndMemory() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    const QByteArray old = "\r\n[General]\r\nCount=0\r\n";
    TestEnvironment::writeFile(path, old);

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{64, 64};
        setrlimit(RLIMIT_FSIZE, &rl);
        TIniFile32 ini(path);
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), 500);
        for (int i = 1; i <= 500; ++i)
            ini.WriteString(QStringLiteral("Alarm%1").arg(i), QStringLiteral("Name"),
                            QStringLiteral("\"alarm %1\"").arg(i));
        bool raised = false;
        try {
            ini.UpdateFile();
        } catch (const DataFileError&) {
            raised = true;
        }
        // What was written stays in memory, ready for the next try.
        const bool kept =
            ini.Modified() && ini.ReadString(QStringLiteral("Alarm500"), QStringLiteral("Name"),
                                             QString()) == QStringLiteral("\"alarm 500\"");
        _exit(raised && kept ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(TestEnvironment::readFile(path), old);
}

void TestAtomicWrite::builderWritesWhatItKeeps_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("longText");
    QTest::newRow("nothing but the names") << 0 << 0;
    QTest::newRow("a few sections") << 3 << 10;
    QTest::newRow("many blocks") << 9000 << 0;
    QTest::newRow("many blocks, synced as they go") << 60000 << 0;
    QTest::newRow("a text larger than a block") << 10 << 200000;
    QTest::newRow("both") << 5000 << 150000;
}

// A builder for a file or with an output writes a block at a time; joined up, the blocks are
// what a builder that keeps everything holds.
void TestAtomicWrite::builderWritesWhatItKeeps() {
    QFETCH(int, count);
    QFETCH(int, longText);
    TestEnvironment env;
    IniFileBuilder kept;
    build(kept, count, longText);
    const QByteArray expected = kept.Bytes();

    QByteArray joined;
    IniFileBuilder output([&joined](QByteArrayView block) { joined += block; });
    build(output, count, longText);
    output.Finish();
    QCOMPARE(joined.size(), expected.size());
    QVERIFY(joined == expected);

    const QString path = env.path(QStringLiteral("built.dat"));
    WriteFileAtomically(path, "old");
    IniFileBuilder file(path);
    build(file, count, longText);
    file.UpdateFile();
    QVERIFY(TestEnvironment::readFile(path) == expected);
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
}

// A save given up half-way (an error while its content is made) leaves the file as it was.
void TestAtomicWrite::unfinishedBuilderLeavesTheOldFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("kept.dat"));
    WriteFileAtomically(path, "old");
    {
        IniFileBuilder file(path);
        build(file, 9000, 0); // several blocks already written
        QCOMPARE(leftovers(env.dataFolder()).size(), 1);
    }
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("old"));
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
}

void TestAtomicWrite::abandonedSaveStopsItsThreads_data() {
    QTest::addColumn<int>("sections");
    QTest::addColumn<bool>("raise"); // an error while the content is made, else just dropped
    QTest::newRow("one block, dropped") << 100 << false;
    QTest::newRow("blocks queued, dropped") << 60000 << false;
    QTest::newRow("blocks queued, an error while making them") << 60000 << true;
}

// A save given up while its blocks are still being written and synced leaves the old file, no
// temporary file and no thread behind; a finished one leaves no thread either.
void TestAtomicWrite::abandonedSaveStopsItsThreads() {
    QFETCH(int, sections);
    QFETCH(bool, raise);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("kept.dat"));
    WriteFileAtomically(path, "old");
    const int threads = threadCount();
    try {
        IniFileBuilder file(path);
        build(file, sections, 0);
        if (raise)
            throw std::runtime_error("no memory left");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("old"));
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
    // A joined thread can show in /proc a moment longer.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, 2000);

    IniFileBuilder file(path);
    build(file, sections, 0);
    file.UpdateFile();
    QVERIFY(TestEnvironment::readFile(path).size() > 3);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, 2000);
}

// A sync in the background that fails is the save's failure, though the last sync would not
// report it again: here it cannot sync at all (a pipe).
void TestAtomicWrite::backgroundSyncKeepsItsFailure() {
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    {
        DataSyncThread sync(pipe[1]);
        sync.Written(DataSyncThread::kStep);
        QTRY_COMPARE(sync.Failure(), EINVAL);
        QCOMPARE(sync.Stop(), EINVAL);
    }
    DataSyncThread idle(pipe[1]);
    idle.Written(DataSyncThread::kStep - 1); // not enough to sync yet
    QCOMPARE(idle.Stop(), 0);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// The file a save replaces is held open across the rename and closed afterwards on a thread of
// its own (its blocks are freed at that close): it must not stay open.
void TestAtomicWrite::replacedFileIsLetGo() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("large.dat"));
    const QByteArray first = version('a', 3 << 20);
    const QByteArray second = version('b', 3 << 20);
    WriteFileAtomically(path, first);
    const int files = openFileCount();
    for (const QByteArray& bytes : {second, first, second}) {
        WriteFileAtomically(path, bytes);
        QCOMPARE(TestEnvironment::readFile(path), bytes);
    }
    QVERIFY(leftovers(env.dataFolder()).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(openFileCount(), files, 2000);
}

// A saver writing in a loop is killed at random moments: every time, the file holds one complete
// version.
void TestAtomicWrite::killedSaverLeavesOldOrNewFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("crash.dat"));
    const QList<QByteArray> versions{version('a', 300000), version('b', 150000),
                                     version('c', 450000)};
    WriteFileAtomically(path, versions[0]);
    QRandomGenerator random(20261216);

    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WriteFileAtomically(path, versions[i % versions.size()]);
        }
        usleep(useconds_t(random.bounded(200, 20000)));
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        const QByteArray now = TestEnvironment::readFile(path);
        QVERIFY2(versions.contains(now),
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
        // A killed save may leave its temporary file behind, never a half-written data file.
        for (const QString& stale : leftovers(env.dataFolder()))
            QFile::remove(env.path(stale));
    }
}

void TestAtomicWrite::keepCopyBesideLinksTheOriginal() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    const QString kept = env.path(QStringLiteral("Tasks.dat.unreadable-20261216-101500"));
    WriteFileAtomically(path, "original");
    KeepCopyBeside(path, kept);
    WriteFileAtomically(path, "replaced");
    QCOMPARE(TestEnvironment::readFile(kept), QByteArray("original"));
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("replaced"));
    // The kept name is never overwritten.
    QVERIFY_THROWS_EXCEPTION(DataFileError, KeepCopyBeside(path, kept));
    QCOMPARE(TestEnvironment::readFile(kept), QByteArray("original"));
}

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomic_write.moc"
