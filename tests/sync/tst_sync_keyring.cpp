// The sync password in a real desktop keyring (a private D-Bus session with gnome-keyring's
// secret service, started for this test only), used for a login over https.
#include "PrivateKeyring.h"
#include "sync_support.h"

#include "TestEnvironment.h"
#include "alarms/AlarmKind.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/UniqueId.h"
#include "sync/SyncRunner.h"
#include "sync/ui/SyncKeyring.h"
#include "sync/ui/TfrmSyncSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestSyncKeyring : public QObject {
    Q_OBJECT
private slots:
    // Skips when the keyring tools or the CalDAV server are missing, then starts the private
    // keyring and installs it as the place where passwords are stored; the tests below rely on
    // that order.
    void initTestCase();
    void passwordFromTheKeyringLogsInOverHttps();

private:
    // Kept for the whole test case, so the private keyring session stays up between the setup and
    // the test.
    PrivateKeyring m_keyring;
};

void TestSyncKeyring::initTestCase() {
    if (const QString missing = PrivateKeyring::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (!QFile::exists(QStringLiteral("/usr/bin/radicale")))
        QSKIP("Radicale is not installed (scripts/setup installs it)");
    QVERIFY2(m_keyring.Start(), "the private keyring did not start");
    SyncKeyring::Install();
}

void TestSyncKeyring::passwordFromTheKeyringLogsInOverHttps() {
    TestEnvironment env;
    // The test authority makes a CA with a server certificate, so the server speaks https and a
    // login is needed; the password holds a blank and a non-ASCII letter to test how it is
    // encoded.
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
    // The peer trusts the test CA file so it can create the calendar over https.
    peer.ca = authority.caFile;
    QVERIFY2(peer.makeCalendar(), qPrintable(peer.lastError));

    // The user types the account into the dialog; the password goes to the keyring.
    TfrmSyncSettings dialog(Settings::Instance());
    // The dialog is given only the server's base address, not the calendar's path.
    dialog.ebxSyncUrl->setText(server.baseUrl());
    dialog.ebxSyncUser->setText(QStringLiteral("ada"));
    dialog.ebxSyncPassword->setText(QStringLiteral("pass word ü"));
    // Storing the password in the keyring does not finish within the click, so the test waits for
    // Saved.
    QSignalSpy saved(&dialog, &TfrmSyncSettings::Saved);
    dialog.show();
    dialog.btnOk->click();
    QVERIFY(saved.wait(30000));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The password went to the keyring only; the settings file must not hold it.
    QVERIFY(!TestEnvironment::readFile(env.settingsFile()).contains("pass word"));

    // An in-memory data set with one appointment; the runner syncs from this object and never
    // needs it on disk.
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
    // The runner must trust the same test CA as the peer, or the https login would fail.
    runner.CaFile = authority.caFile;
    QSignalSpy finished(&runner, &SyncRunner::Finished);
    runner.SyncNow();
    QVERIFY(finished.wait(60000));
    // The first argument of Finished carries the SyncResult, whose ok flag tells whether the sync
    // went through.
    const SyncResult result = finished.at(0).at(0).value<SyncResult>();
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    QCOMPARE(peer.summaries(), QStringList{"Behind a login"});
}

QTEST_MAIN(TestSyncKeyring)
#include "tst_sync_keyring.moc"
