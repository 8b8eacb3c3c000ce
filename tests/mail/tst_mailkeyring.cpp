// The SMTP password in a real desktop keyring: a private D-Bus session with gnome-keyring's
// secret service, started for this test only.
#include "PrivateKeyring.h"
#include "TestEnvironment.h"
#include "smtp_support.h"

#include "mail/TSendMailThread.h"
#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/MailLoginPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Types text as keys would, letters outside ASCII too.
void typeText(QWidget* widget, const QString& text) {
    // Each character is sent as a press and release with Qt::Key_unknown and the character as
    // event text. The widget therefore inserts the text itself, whatever key would type it, which
    // lets characters such as "ä" arrive.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// Runs MailLoginPanel and TSendMailThread against a private keyring. The keyring and the test
// certificates are set up once for the whole run, while every test function gets a fresh
// TestEnvironment.
class TestMailKeyring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelKeepsPasswordInTheKeyring();
    void jobLogsInWithThePasswordFromTheKeyring();
    void passwordIsNotOfferedToAnotherServer();
    void clearedPasswordLeavesTheKeyring();

private:
    void savePassword(const QString& server, const QString& user, const QString& password);
    MailLoginPanel* loadedPanel(const QString& server);

    PrivateKeyring m_keyring;
    TestCertificates m_certs;
    std::unique_ptr<TestEnvironment> m_env;
};

void TestMailKeyring::initTestCase() {
    // Missing returns text naming what the private keyring needs and cannot find. Any such text
    // skips the whole test case instead of failing it.
    if (const QString missing = PrivateKeyring::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // Every test reads or writes the keyring, so the run stops here if the keyring does not start.
    QVERIFY2(m_keyring.Start(), "the private keyring did not start");
    InstallDesktopMailFrontEnd();
    QVERIFY2(m_certs.make(), qPrintable(m_certs.errorText()));
}

void TestMailKeyring::init() {
    m_env = std::make_unique<TestEnvironment>();
}

void TestMailKeyring::cleanup() {
    // Deletes objects queued with deleteLater during the test before the environment they were
    // created in is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_env.reset();
}

MailLoginPanel* TestMailKeyring::loadedPanel(const QString& server) {
    auto* panel = new MailLoginPanel;
    // The lambda holds its own copy of server, so the panel can call it after loadedPanel has
    // returned.
    panel->CurrentSettings = [server] {
        return MailSettings{server, QStringLiteral("Me"), QStringLiteral("me@example.com"), {}};
    };
    // The spy is attached before Load, so an emission during Load is still counted. The wait then
    // happens only if the signal has not come yet, for up to 30 s. The panel is returned even on a
    // timeout, and the caller owns it.
    QSignalSpy loaded(panel, &MailLoginPanel::PasswordLoaded);
    panel->Load();
    if (loaded.isEmpty())
        loaded.wait(30000);
    return panel;
}

void TestMailKeyring::savePassword(const QString& server, const QString& user,
                                   const QString& password) {
    std::unique_ptr<MailLoginPanel> panel(loadedPanel(server));
    panel->ebxSMTPUser->setText(user);
    // Clears any password already loaded from the keyring first, so the typed text replaces it
    // rather than being appended.
    panel->ebxSMTPPassword->clear();
    typeText(panel->ebxSMTPPassword, password);
    panel->Save();
}

void TestMailKeyring::panelKeepsPasswordInTheKeyring() {
    savePassword(QStringLiteral("smtps://mail.example.com"), QStringLiteral("jm"),
                 QStringLiteral("s3cret ä"));
    // The password must be in the keyring only, never in the settings file.
    QVERIFY(!TestEnvironment::readFile(m_env->settingsFile()).contains("s3cret"));

    std::unique_ptr<MailLoginPanel> panel(loadedPanel(QStringLiteral("smtps://mail.example.com")));
    QCOMPARE(panel->ebxSMTPUser->text(), QStringLiteral("jm"));
    QCOMPARE(panel->ebxSMTPPassword->text(), QStringLiteral("s3cret ä"));
    // An empty keyring label means the password was found.
    QCOMPARE(panel->lblKeyring->text(), QString());
}

void TestMailKeyring::jobLogsInWithThePasswordFromTheKeyring() {
    SmtpTestServer::Options options;
    options.cert = m_certs.serverCert;
    options.key = m_certs.serverKey;
    // The user and password joined by a colon, matching what savePassword stores below.
    options.login = QStringLiteral("kr-user:from the keyring");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    // The password is saved under the same hostPort the job connects to, so the job's keyring
    // lookup can find it.
    savePassword(server.hostPort(), QStringLiteral("kr-user"), QStringLiteral("from the keyring"));

    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->UserName = QStringLiteral("kr-user"); // no password: the job asks the keyring
    job->CAFile = m_certs.caFile;
    const JobOutcome outcome = RunJob(job);
    QVERIFY2(outcome.sent, qPrintable(outcome.error));
    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    // The job was given only the user name, so an authenticated session shows that the password
    // came from the keyring.
    QVERIFY(mails[0].authenticated);
}

void TestMailKeyring::passwordIsNotOfferedToAnotherServer() {
    // Saved under "mail.example.com", while the job goes to the test server's host and port. With
    // the same user name the lookup still misses, so the job fails before any mail reaches the
    // server.
    savePassword(QStringLiteral("mail.example.com"), QStringLiteral("jm2"),
                 QStringLiteral("for example.com only"));
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->UserName = QStringLiteral("jm2");
    const JobOutcome outcome = RunJob(job);
    QVERIFY(!outcome.sent);
    QCOMPARE(outcome.error, QStringLiteral("No password is stored for the SMTP user \"jm2\": "
                                           "enter it on the E-Mail tab of the Options."));
    QVERIFY(server.mails().isEmpty());
}

void TestMailKeyring::clearedPasswordLeavesTheKeyring() {
    const QString host = QStringLiteral("smtp://clear.example.com");
    savePassword(host, QStringLiteral("jm3"), QStringLiteral("soon gone"));
    {
        std::unique_ptr<MailLoginPanel> panel(loadedPanel(host));
        QCOMPARE(panel->ebxSMTPPassword->text(), QStringLiteral("soon gone"));
        panel->ebxSMTPPassword->selectAll();
        // Empties the field with a real key press, as a user would. Saving with the field empty
        // then removes the stored entry, as the reload below shows.
        QTest::keyClick(panel->ebxSMTPPassword, Qt::Key_Delete);
        panel->Save();
    }
    std::unique_ptr<MailLoginPanel> panel(loadedPanel(host));
    QCOMPARE(panel->ebxSMTPPassword->text(), QString());
    // After the reload the label reports that the keyring holds no password for the user.
    QCOMPARE(panel->lblKeyring->text(), QStringLiteral("No password is stored for this user yet."));
}

QTEST_MAIN(TestMailKeyring)
#include "tst_mailkeyring.moc"
