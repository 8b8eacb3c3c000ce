// The sync password in a real desktop keyring (a private D-Bus session with gnome-keyring's
// secret service, started for this test only), used for a login over https.
#include "sync_support.h"

#include "TestEnvironment.h"
#include "alarms/AlarmKind.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/UniqueId.h"
#include "sync/SyncRunner.h"
#include "sync/ui/SyncKeyring.h"
#include "sync/ui/TfrmSyncSettings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <sys/prctl.h>

#include <csignal>

class TestSyncKeyring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void passwordFromTheKeyringLogsInOverHttps();

private:
    bool startSession();
    QTemporaryDir m_keyringHome;
    QProcess m_bus;
    QProcess m_keyring;
};

bool TestSyncKeyring::startSession() {
    // The daemons end with this test, even when it crashes.
    for (QProcess* process : {&m_bus, &m_keyring})
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_bus.start(QStringLiteral("dbus-daemon"),
                {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!m_bus.waitForStarted(10000) || !m_bus.waitForReadyRead(10000))
        return false;
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    const QString home = m_keyringHome.path();
    QDir(home).mkpath(QStringLiteral("data"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    m_keyring.setProcessEnvironment(environment);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {"--foreground", "--unlock", "--components=secrets"});
    if (!m_keyring.waitForStarted(10000))
        return false;
    m_keyring.write("keyring-for-tests");
    m_keyring.closeWriteChannel();
    QDBusConnection bus = QDBusConnection::sessionBus();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return true;
        QTest::qWait(100);
    }
    return false;
}

void TestSyncKeyring::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        QSKIP("dbus-daemon and gnome-keyring-daemon are needed for a keyring of our own");
    if (!QFile::exists(QStringLiteral("/usr/bin/radicale")))
        QSKIP("Radicale is not installed (scripts/setup installs it)");
    QVERIFY2(startSession(), "the private keyring did not start");
    SyncKeyring::Install();
}

void TestSyncKeyring::cleanupTestCase() {
    for (QProcess* process : {&m_keyring, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}

void TestSyncKeyring::passwordFromTheKeyringLogsInOverHttps() {
    TestEnvironment env;
    TestAuthority authority;
    QVERIFY2(authority.make(), qPrintable(authority.error));
    RadicaleServer server;
    QVERIFY2(server.start({QStringLiteral("ada"), QStringLiteral("pass word ü"), authority.cert,
                           authority.key}),
             qPrintable(server.error()));
    CalDavPeer peer;
    peer.url = server.baseUrl() + QStringLiteral("ada/home/");
    peer.user = QStringLiteral("ada");
    peer.password = QStringLiteral("pass word ü");
    peer.ca = authority.caFile;
    QVERIFY2(peer.makeCalendar(), qPrintable(peer.lastError));

    // The user types the account into the dialog; the password goes to the keyring.
    TfrmSyncSettings dialog(Settings::Instance());
    dialog.ebxSyncUrl->setText(server.baseUrl());
    dialog.ebxSyncUser->setText(QStringLiteral("ada"));
    dialog.ebxSyncPassword->setText(QStringLiteral("pass word ü"));
    QSignalSpy saved(&dialog, &TfrmSyncSettings::Saved);
    dialog.show();
    dialog.btnOk->click();
    QVERIFY(saved.wait(30000));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!TestEnvironment::readFile(env.settingsFile()).contains("pass word"));

    OrganizerData data;
    data.ReadSettings(Settings::Instance());
    auto a = std::make_unique<TAppointment>();
    a->UniqueID = NewUniqueID(data.AppointmentList);
    a->Name = QStringLiteral("Behind a login");
    a->Type = Once;
    a->Day = 1;
    a->Month = 7;
    a->Year = 2031;
    a->StartFrom = -1;
    data.AppointmentItems.Append(std::move(a));
    SyncRunner runner(data, Settings::Instance());
    runner.CaFile = authority.caFile;
    QSignalSpy finished(&runner, &SyncRunner::Finished);
    runner.SyncNow();
    QVERIFY(finished.wait(60000));
    const SyncResult result = finished.at(0).at(0).value<SyncResult>();
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    QCOMPARE(peer.summaries(), QStringList{"Behind a login"});
}

QTEST_MAIN(TestSyncKeyring)
#include "tst_sync_keyring.moc"
