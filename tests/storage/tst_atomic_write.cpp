#include "TestEnvironment.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"
#include "storage/IniFile32.h"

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

private slots:
    void replacesTheFile();
    void keepsThePermissionsOfTheOldFile();
    void failureLeavesTheOldFileAndRaises_data();
    void failureLeavesTheOldFileAndRaises();
    void iniSaveOnFullDiskKeepsOldFileAndMemory();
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
    QTest::newRow("no byte fits") << 0;
    QTest::newRow("fails at byte 1000") << 1000;
    QTest::newRow("fails one byte short") << 4095;
}

// A file size limit makes the kernel refuse writes past byte k, as a full disk does: the first
// write that crosses it comes back short and the next fails.
void TestAtomicWrite::failureLeavesTheOldFileAndRaises() {
    QFETCH(int, limit);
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
            WriteFileAtomically(path, version('n', 4096));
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
        const bool kept = ini.Modified() &&
                          ini.ReadString(QStringLiteral("Alarm500"), QStringLiteral("Name"),
                                         QString()) == QStringLiteral("\"alarm 500\"");
        _exit(raised && kept ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(TestEnvironment::readFile(path), old);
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
