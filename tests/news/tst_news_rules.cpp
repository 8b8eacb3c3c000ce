// The News page's rules that need no browser: AutoAdd on the site list, the progress text, and
// what the browser needs from the process (the sandbox as root, its helper, its folders).
#include "TestEnvironment.h"

#include "news/BrowserEnvironment.h"
#include "news/NewsSiteRules.h"
#include "storage/DataFolder.h"

#include <QFile>
#include <QtTest>

// Each data function feeds its rows through QFETCH to the test of the same name below it. None of
// these tests opens a window, so QTEST_GUILESS_MAIN is enough.
class TestNewsRules : public QObject {
    Q_OBJECT
private slots:
    void autoAddPutsTheAddressAtTheTop_data();
    void autoAddPutsTheAddressAtTheTop();
    void progressText_data();
    void progressText();
    void sandboxIsSwitchedOffOnlyForRoot_data();
    void sandboxIsSwitchedOffOnlyForRoot();
    void helperProcessIsLookedFor();
    void browserFoldersAreTheProgramsOwn();
};

void TestNewsRules::autoAddPutsTheAddressAtTheTop_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("changed");

    const QStringList three{"http://a.example/", "http://b.example/", "http://c.example/"};
    QTest::newRow("new address goes on top")
        << three << "http://new.example/"
        << QStringList{"http://new.example/", "http://a.example/", "http://b.example/",
                       "http://c.example/"}
        << true;
    QTest::newRow("known address in other letter case moves, keeping its spelling")
        << three << "HTTP://C.Example/"
        << QStringList{"http://c.example/", "http://a.example/", "http://b.example/"} << true;
    QTest::newRow("the top entry stays") << three << "http://A.example/" << three << false;
    QTest::newRow("an empty address is not added") << three << "" << three << false;
    QTest::newRow("empty list") << QStringList{} << "x.example" << QStringList{"x.example"} << true;
    // With {"a","b","B"} and "b", only index 1 moves to the front, giving {"b","a","B"}. The later
    // "B" stays where it is as an entry of its own.
    QTest::newRow("only the first of equal entries moves")
        << QStringList{"a", "b", "B"} << "b" << QStringList{"b", "a", "B"} << true;
}

void TestNewsRules::autoAddPutsTheAddressAtTheTop() {
    QFETCH(QStringList, before);
    QFETCH(QString, address);
    QFETCH(QStringList, after);
    QFETCH(bool, changed);
    // AddAtTop changes its list in place, so the call works on a copy and the row's before list
    // stays as it was.
    QStringList urls = before;
    QCOMPARE(NewsSiteRules::AddAtTop(urls, address), changed);
    QCOMPARE(urls, after);
}

// ProgressText returns an empty string whenever maximum is zero or less, so there is no division
// by zero. Otherwise the percentage is truncated: 2 of 3 is 66.67 and shows as 66%.
void TestNewsRules::progressText_data() {
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("text");

    QTest::newRow("maximum 0 only clears") << qint64(50) << qint64(0) << QString();
    QTest::newRow("negative maximum only clears") << qint64(5) << qint64(-1) << QString();
    QTest::newRow("percent") << qint64(50) << qint64(200) << "Progress : 25%";
    QTest::newRow("whole part only") << qint64(2) << qint64(3) << "Progress : 66%";
    QTest::newRow("done") << qint64(100) << qint64(100) << "Progress : 100%";
    // 3000000000 does not fit a 32-bit int, and times 100 it needs 64 bits, yet the row expects
    // 50%, so the sum must stay in qint64 throughout.
    QTest::newRow("large counts do not overflow")
        << qint64(3000000000) << qint64(6000000000) << "Progress : 50%";
}

void TestNewsRules::progressText() {
    QFETCH(qint64, progress);
    QFETCH(qint64, maximum);
    QFETCH(QString, text);
    QCOMPARE(NewsSiteRules::ProgressText(progress, maximum), text);
}

// user is a numeric user ID where 0 is root. "-" in before or after stands for an unset variable,
// which differs from one set to an empty value.
void TestNewsRules::sandboxIsSwitchedOffOnlyForRoot_data() {
    QTest::addColumn<unsigned>("user");
    QTest::addColumn<QByteArray>("before"); // "-" for not set
    QTest::addColumn<bool>("switchedOff");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("root") << 0u << QByteArray("-") << true << QByteArray("1");
    QTest::newRow("a user keeps the sandbox")
        << 1000u << QByteArray("-") << false << QByteArray("-");
    // A value that is already set wins even for root: PrepareSandbox returns false and leaves "0"
    // in place.
    QTest::newRow("root with the variable already set")
        << 0u << QByteArray("0") << false << QByteArray("0");
}

void TestNewsRules::sandboxIsSwitchedOffOnlyForRoot() {
    QFETCH(unsigned, user);
    QFETCH(QByteArray, before);
    QFETCH(bool, switchedOff);
    QFETCH(QByteArray, after);
    const QByteArray name("QTWEBENGINE_DISABLE_SANDBOX");
    // The variable is process-wide, so its earlier state is saved here and put back before the
    // last QCOMPARE. A failing QCOMPARE returns at once and would otherwise leave the changed
    // value for later tests.
    const QByteArray saved = qgetenv(name);
    const bool wasSet = qEnvironmentVariableIsSet(name);
    if (before == "-")
        qunsetenv(name);
    else
        qputenv(name, before);

    QCOMPARE(BrowserEnvironment::PrepareSandbox(user), switchedOff);
    // The state is read before restoring, because restoring overwrites whatever PrepareSandbox
    // left.
    const QByteArray now = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray("-");

    if (wasSet)
        qputenv(name, saved);
    else
        qunsetenv(name);
    QCOMPARE(now, after);
}

// The same path variable is tried in three states: a path that does not exist, an existing file
// without the owner's execute bit, and that file once the bit is set. Only the last state yields
// the path back.
void TestNewsRules::helperProcessIsLookedFor() {
    TestEnvironment env;
    const QByteArray name("QTWEBENGINEPROCESS_PATH");
    const QByteArray saved = qgetenv(name);

    qputenv(name, QFile::encodeName(env.path(QStringLiteral("missing/QtWebEngineProcess"))));
    const QString missing = BrowserEnvironment::HelperProcess();
    // A file that cannot be run is no helper either.
    const QString notRunnable = env.path(QStringLiteral("QtWebEngineProcess"));
    TestEnvironment::writeFile(notRunnable, "#!/bin/sh\n");
    qputenv(name, QFile::encodeName(notRunnable));
    const QString plainFile = BrowserEnvironment::HelperProcess();
    QFile::setPermissions(notRunnable, QFile::permissions(notRunnable) | QFile::ExeOwner);
    const QString runnable = BrowserEnvironment::HelperProcess();

    // The variable is restored before comparing, for the same early-return reason. An empty saved
    // value is treated as unset, so a variable that was set to an empty string comes back unset.
    qputenv(name, saved);
    if (saved.isEmpty())
        qunsetenv(name);
    QCOMPARE(missing, QString());
    QCOMPARE(plainFile, QString());
    QCOMPARE(runnable, notRunnable);
}

void TestNewsRules::browserFoldersAreTheProgramsOwn() {
    // Named as the program is, with the data folder where a user has it (no DORVANE_HOME).
    QCoreApplication::setOrganizationName(QStringLiteral("Corvath Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Dorvane98"));
    // The home variable is cleared only around DataFolder(), so the folder comes from the standard
    // location. If it was unset before, qputenv then sets it to an empty value rather than
    // removing it.
    const QByteArray home = qgetenv("DORVANE_HOME");
    qunsetenv("DORVANE_HOME");
    const QString dataFolder = DataFolder();
    qputenv("DORVANE_HOME", home);

    // The test environment must set both XDG variables. The browser's storage must then lie under
    // the data home and its cache under the cache home, and the storage must lie outside the
    // program's own data folder.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    QVERIFY(!data.isEmpty() && !cache.isEmpty());
    QVERIFY2(dataFolder.startsWith(data + QLatin1Char('/')), qPrintable(dataFolder));
    const QString storage = BrowserEnvironment::StoragePath();
    const QString cachePath = BrowserEnvironment::CachePath();
    QVERIFY2(storage.startsWith(data + QLatin1Char('/')), qPrintable(storage));
    QVERIFY2(cachePath.startsWith(cache + QLatin1Char('/')), qPrintable(cachePath));
    QVERIFY2(!storage.startsWith(dataFolder), qPrintable(storage));
}

QTEST_GUILESS_MAIN(TestNewsRules)
#include "tst_news_rules.moc"
