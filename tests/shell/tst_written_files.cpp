#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/SingleInstance.h"
#include "storage/PreferenceStore.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>

namespace {

const QStringList DataFiles = {"Tasks.dat", "Appointments.dat", "Notes.dat", "Alarms.dat",
                               "News.dat"};
const QString SettingsName = QStringLiteral("Dorvane.conf");

QString runFixture(const QString& part, const QString& name) {
    return TestEnvironment::fixture(QStringLiteral("run/") + part + u'/' + name);
}

// The first line where two files part, for a message that says more than "not equal".
QString firstDifference(const QByteArray& actual, const QByteArray& expected) {
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i), right = e.value(i);
        if (left != right)
            return QStringLiteral("line %1: written \"%2\", expected \"%3\"")
                .arg(i + 1)
                .arg(QString::fromUtf8(left.trimmed()), QString::fromUtf8(right.trimmed()));
    }
    return QStringLiteral("same lines, different bytes");
}

} // namespace

// A run of the organizer over a fixed set of data files and a settings file writes back exactly
// the bytes recorded under tests/data/run/expected: the launcher's messages, the options and
// view settings written on the way out and the end of the run change nothing they should not.
// With DORVANE_RECORD_RUN set, the test records what this build writes as the expected files.
class TestWrittenFiles : public QObject {
    Q_OBJECT
private slots:
    void aRunWritesBackTheSameBytes() {
        TestEnvironment env;
        RuntimeFolder runtime;
        for (const QString& file : DataFiles)
            QVERIFY(QFile::copy(runFixture("input", file), env.path(file)));
        QVERIFY(QDir().mkpath(QFileInfo(env.settingsFile()).path()));
        QVERIFY(QFile::copy(runFixture("input", SettingsName), env.settingsFile()));

        QProcess organizer;
        StartOrganizer(organizer, {});
        QVERIFY2(WaitForRunningCopy(), qPrintable(organizer.readAllStandardError()));
        // A launcher hides the window and shows it again (which reads the view settings anew).
        QVERIFY(SingleInstance::SendMessage(SingleInstance::HideMainWindow, 5000));
        QVERIFY(SingleInstance::SendMessage(SingleInstance::ShowMainWindow, 5000));
        QTest::qWait(500);
        // The end of the session: the window closes (options and view settings written) and
        // every data file is saved.
        QCOMPARE(::kill(pid_t(organizer.processId()), SIGTERM), 0);
        QVERIFY(organizer.waitForFinished(30000));
        QCOMPARE(organizer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(organizer.exitCode(), 0);

        QMap<QString, QString> written;
        for (const QString& file : DataFiles)
            written[file] = env.path(file);
        written[SettingsName] = env.settingsFile();

        if (qEnvironmentVariableIsSet("DORVANE_RECORD_RUN")) {
            const QString folder = runFixture("expected", QString());
            QVERIFY(QDir().mkpath(folder));
            for (auto it = written.cbegin(); it != written.cend(); ++it) {
                QFile::remove(folder + it.key());
                QVERIFY(QFile::copy(it.value(), folder + it.key()));
            }
            QSKIP("recorded the expected files of this build");
        }

        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const QByteArray actual = TestEnvironment::readFile(it.value());
            const QByteArray expected = TestEnvironment::readFile(runFixture("expected", it.key()));
            QVERIFY2(!expected.isEmpty(), qPrintable(it.key()));
            QVERIFY2(actual == expected, qPrintable(it.key() + QStringLiteral(": ") +
                                                    firstDifference(actual, expected)));
        }
        // Nothing else appeared beside the data files but the chime and the temporary folder.
        QStringList present =
            QDir(env.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        present.sort();
        QStringList expectedNames = DataFiles;
        expectedNames << QStringLiteral("Default.Wav") << QStringLiteral("Temporary");
        expectedNames.sort();
        QCOMPARE(present, expectedNames);
    }
};

QTEST_MAIN(TestWrittenFiles)
#include "tst_written_files.moc"
