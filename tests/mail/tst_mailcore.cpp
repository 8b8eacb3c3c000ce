// The mail code that needs no server: the recipient history file, the server setting, the
// recipients text and the settings.
#include "TestEnvironment.h"

#include "mail/EMailHistory.h"
#include "mail/MailError.h"
#include "mail/MailMessage.h"
#include "mail/MailSettings.h"
#include "mail/SmtpServerSetting.h"
#include "storage/DataFileError.h"
#include "storage/PreferenceStore.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

namespace {

QByteArray historyFile(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QStringList numbered(const QString& prefix, int count) {
    QStringList texts;
    for (int n = 1; n <= count; ++n)
        texts << prefix + QString::number(n) + QStringLiteral("@example.com");
    return texts;
}

} // namespace

class TestMailCore : public QObject {
    Q_OBJECT
private slots:
    void historyLoads_data();
    void historyLoads();
    void missingHistoryIsCreated();
    void unreadableHistoryRaises_data();
    void unreadableHistoryRaises();
    void historySaveWritesOverTheFile();
    void historyRoundTripsTexts();
    void historySaveKeepsAtMostAHundred();

    void serverSetting_data();
    void serverSetting();
    void badServerSetting_data();
    void badServerSetting();

    void recipients_data();
    void recipients();

    void settingsLiveUnderEMail();
};

void TestMailCore::historyLoads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("most recent first")
        << historyFile({"", "[History]", "Count=3", "EMail1=\"c@example.com\"",
                        "EMail2=\"b@example.com, x@example.com\"", "EMail3=\"a@example.com\""})
        << QStringList{"c@example.com", "b@example.com, x@example.com", "a@example.com"};
    QTest::newRow("missing and empty entries passed over")
        << historyFile({"[History]", "Count=5", "EMail1=\"a@x\"", "EMail3=", "EMail4=\"\"",
                        "EMail5=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    QTest::newRow("count beyond the entries")
        << historyFile({"[History]", "Count=50", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    QTest::newRow("count below the entries")
        << historyFile({"[History]", "Count=1", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x"};
    QTest::newRow("no count reads every entry")
        << historyFile({"[History]", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    QTest::newRow("encoded quote, unquoted value, other section case")
        << historyFile(
               {"[history]", "Count=2", "EMail1=\"Jane \x02J\x02 <j@x>\"", "EMail2=plain@x"})
        << QStringList{"Jane \"J\" <j@x>", "plain@x"};
    QStringList many;
    for (int n = 1; n <= 120; ++n)
        many << QStringLiteral("EMail%1=\"u%1@x\"").arg(n);
    QStringList firstHundred;
    for (int n = 1; n <= 100; ++n)
        firstHundred << QStringLiteral("u%1@x").arg(n);
    QTest::newRow("more than a hundred")
        << historyFile(QStringList{"[History]", "Count=120"} + many) << firstHundred;
}

void TestMailCore::historyLoads() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    TestEnvironment::writeFile(path, file);
    QCOMPARE(LoadEMailHistory(path), expected);
    // The load leaves the "FlushCache" mark behind, as every loader does.
    QVERIFY(TestEnvironment::readFile(path).contains("[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestMailCore::missingHistoryIsCreated() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    QCOMPARE(LoadEMailHistory(path), QStringList());
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestMailCore::unreadableHistoryRaises_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in its place") << true;
    QTest::newRow("cut short by a NUL byte") << false;
}

void TestMailCore::unreadableHistoryRaises() {
    QFETCH(bool, folder);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    const QByteArray bytes = QByteArray("[History]\r\nCount=2\r\nEMail1=\"a@x\"\r\n") + '\0' +
                             QByteArray("EMail2=\"b@x\"\r\n");
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        TestEnvironment::writeFile(path, bytes);

    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadEMailHistory(path));
    QVERIFY_THROWS_EXCEPTION(DataFileError, SaveEMailHistory({"new@x"}, path));
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(TestEnvironment::readFile(path), bytes); // never written over
}

void TestMailCore::historySaveWritesOverTheFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    TestEnvironment::writeFile(path,
                               historyFile({"", "[FlushCache]", "Flush=Flush", "", "[History]",
                                            "Count=3", "EMail1=\"old1@x\"", "EMail2=\"old2@x\"",
                                            "EMail3=\"old3@x\"", "", "[Notes]", "Kept=yes"}));
    SaveEMailHistory({"new@x", "", "a@x, b@x"}, path);

    QCOMPARE(LoadEMailHistory(path), QStringList({"new@x", "a@x, b@x"}));
    // Written over the file, not into an empty one: what else it holds stays.
    const QByteArray saved = TestEnvironment::readFile(path);
    QVERIFY(saved.contains("\r\n[Notes]\r\nKept=yes\r\n"));
    QVERIFY(saved.contains("[History]\r\nCount=2\r\nEMail1=\"new@x\"\r\nEMail2=\"a@x, b@x\"\r\n"));
}

void TestMailCore::historyRoundTripsTexts() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    const QStringList texts{"  lead and trail  ", "\"Müller, Jürgen\" <j@x>", "a=b; [c] \\ d",
                            "日本 <n@x>"};
    SaveEMailHistory(texts, path);
    QCOMPARE(LoadEMailHistory(path), texts);
}

void TestMailCore::historySaveKeepsAtMostAHundred() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    const QStringList texts = numbered(QStringLiteral("u"), 130);
    SaveEMailHistory(texts, path);
    QCOMPARE(LoadEMailHistory(path), texts.mid(0, 100));
    QVERIFY(TestEnvironment::readFile(path).contains("\r\nCount=100\r\n"));
}

void TestMailCore::serverSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("implicitTls");

    QTest::newRow("host") << "mail.example.com"
                          << "smtp://mail.example.com:25" << false;
    QTest::newRow("blanks around") << "  mail.example.com "
                                   << "smtp://mail.example.com:25" << false;
    QTest::newRow("host:port") << "mail.example.com:587"
                               << "smtp://mail.example.com:587" << false;
    QTest::newRow("address") << "127.0.0.1"
                             << "smtp://127.0.0.1:25" << false;
    QTest::newRow("smtp://") << "smtp://mail.example.com"
                             << "smtp://mail.example.com:25" << false;
    QTest::newRow("SMTP:// with port and slash") << "SMTP://mail.example.com:2525/"
                                                 << "smtp://mail.example.com:2525" << false;
    QTest::newRow("smtps://") << "smtps://mail.example.com"
                              << "smtps://mail.example.com:465" << true;
    QTest::newRow("smtps:// with port") << "smtps://mail.example.com:4650"
                                        << "smtps://mail.example.com:4650" << true;
    QTest::newRow("IPv6") << "[::1]:2525"
                          << "smtp://[::1]:2525" << false;
    QTest::newRow("IPv6 smtp://") << "smtp://[::1]"
                                  << "smtp://[::1]:25" << false;
    QTest::newRow("international name") << "bücher.example"
                                        << "smtp://xn--bcher-kva.example:25" << false;
}

void TestMailCore::serverSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, url);
    QFETCH(bool, implicitTls);
    const SmtpServerSetting server = ParseServerSetting(setting);
    QCOMPARE(server.Url(), url);
    QCOMPARE(server.ImplicitTls, implicitTls);
}

void TestMailCore::badServerSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    const QString notAServer = QStringLiteral("is not a server");
    QTest::newRow("empty") << ""
                           << "No SMTP server is set";
    QTest::newRow("blanks") << "   "
                            << "No SMTP server is set";
    QTest::newRow("blank inside") << "mail example.com" << notAServer;
    QTest::newRow("line break") << "mail.example.com\r\nRCPT" << notAServer;
    QTest::newRow("port 0") << "mail.example.com:0" << notAServer;
    QTest::newRow("port too high") << "mail.example.com:70000" << notAServer;
    QTest::newRow("port not a number") << "mail.example.com:abc" << notAServer;
    QTest::newRow("colon without port") << "mail.example.com:" << notAServer;
    QTest::newRow("other scheme") << "http://mail.example.com" << notAServer;
    QTest::newRow("user in the setting") << "smtp://user@mail.example.com" << notAServer;
    QTest::newRow("path") << "smtp://mail.example.com/path" << notAServer;
    QTest::newRow("scheme alone") << "smtps://" << notAServer;
}

void TestMailCore::badServerSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    try {
        ParseServerSetting(setting);
        QFAIL("the setting was taken");
    } catch (const MailError& error) {
        QVERIFY2(error.text().contains(expected), qPrintable(error.text()));
        QVERIFY(!error.text().contains(u'\r') && !error.text().contains(u'\n'));
    }
}

void TestMailCore::recipients_data() {
    QTest::addColumn<QString>("sendTo");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("addresses");

    QTest::newRow("two, trimmed") << " a@x.com ,b@y.org " << QStringList{"", ""}
                                  << QStringList{"a@x.com", "b@y.org"};
    QTest::newRow("empty parts dropped")
        << ",a@x.com,, ,b@y.org," << QStringList{"", ""} << QStringList{"a@x.com", "b@y.org"};
    QTest::newRow("name and address")
        << "Jane Doe <jane@x.com>, \"Bob\" < bob@y.org >" << QStringList{"Jane Doe", "Bob"}
        << QStringList{"jane@x.com", "bob@y.org"};
}

void TestMailCore::recipients() {
    QFETCH(QString, sendTo);
    QFETCH(QStringList, names);
    QFETCH(QStringList, addresses);
    QStringList gotNames;
    QStringList gotAddresses;
    for (const MailAddress& recipient : ParseRecipients(sendTo)) {
        gotNames << recipient.Name;
        gotAddresses << recipient.Address;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotAddresses, addresses);
}

void TestMailCore::settingsLiveUnderEMail() {
    TestEnvironment env;
    MailSettings settings{"smtps://mail.example.com", "Jürgen", "j@example.com", "jm"};
    PreferenceStore store;
    settings.Save(store);
    QCOMPARE(MailSettings::Load(), settings);
    QSettings file(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value("EMail/SMTPServer").toString(), settings.SMTPServer);
    QCOMPARE(file.value("EMail/EMailName").toString(), settings.EMailName);
    QCOMPARE(file.value("EMail/EMailAddr").toString(), settings.EMailAddr);
    QCOMPARE(file.value("EMail/SMTPUser").toString(), settings.SMTPUser);
}

QTEST_GUILESS_MAIN(TestMailCore)
#include "tst_mailcore.moc"
