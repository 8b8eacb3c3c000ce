// The mail code that needs no server: the recipient history file, the server setting, the
// recipients text and the settings.
#include "TestEnvironment.h"

#include "mail/EMailHistory.h"
#include "mail/MailAddressList.h"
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

// Joins the lines with CRLF and ends the last one with CRLF as well, so {"[History]", "Count=1"}
// gives "[History]\r\nCount=1\r\n". A leading "" in the list yields a file that opens with a bare
// CRLF.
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

// Each slot builds its own TestEnvironment, so files written under env.path() and the settings
// file do not carry over from one test to the next.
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
    void wrongRecipientIsNamed_data();
    void wrongRecipientIsNamed();
    void senderAddress_data();
    void senderAddress();
    void senderNameGoesIntoTheFromHeader_data();
    void senderNameGoesIntoTheFromHeader();

    void settingsLiveUnderEMail();
};

// Each row pairs a whole history file with the list LoadEMailHistory must return. Entries are read
// as EMail1, EMail2 and so on, and the first one in the file comes first in the list.
void TestMailCore::historyLoads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("most recent first")
        << historyFile({"", "[History]", "Count=3", "EMail1=\"c@example.com\"",
                        "EMail2=\"b@example.com, x@example.com\"", "EMail3=\"a@example.com\""})
        << QStringList{"c@example.com", "b@example.com, x@example.com", "a@example.com"};
    // EMail2 is absent, EMail3 is empty and EMail4 holds empty quotes, yet the reading goes on to
    // EMail5. Gaps are skipped and leave no empty texts behind, so five numbers yield two texts.
    QTest::newRow("missing and empty entries passed over")
        << historyFile({"[History]", "Count=5", "EMail1=\"a@x\"", "EMail3=", "EMail4=\"\"",
                        "EMail5=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    // A Count larger than the entries present is no error: the two entries that exist are returned
    // and nothing else.
    QTest::newRow("count beyond the entries")
        << historyFile({"[History]", "Count=50", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    // A Count smaller than the entries present wins: EMail2 is in the file but is not read.
    QTest::newRow("count below the entries")
        << historyFile({"[History]", "Count=1", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x"};
    // With no Count key, every numbered entry present is read.
    QTest::newRow("no count reads every entry")
        << historyFile({"[History]", "EMail1=\"a@x\"", "EMail2=\"b@x\""})
        << QStringList{"a@x", "b@x"};
    // The section name is matched without regard to case. Each \x02 byte inside a quoted value
    // comes back as a double quote, and a value without quotes is taken as it stands.
    QTest::newRow("encoded quote, unquoted value, other section case")
        << historyFile(
               {"[history]", "Count=2", "EMail1=\"Jane \x02J\x02 <j@x>\"", "EMail2=plain@x"})
        << QStringList{"Jane \"J\" <j@x>", "plain@x"};
    // 120 entries under Count=120 load as only the first 100, so the loader caps the list at a
    // hundred no matter what Count says.
    QStringList many;
    for (int n = 1; n <= 120; ++n)
        many << QStringLiteral("EMail%1=\"u%1@x\"").arg(n);
    QStringList firstHundred;
    for (int n = 1; n <= 100; ++n)
        firstHundred << QStringLiteral("u%1@x").arg(n);
    QTest::newRow("more than a hundred")
        << historyFile(QStringList{"[History]", "Count=120"} + many) << firstHundred;
}

// Loading also writes to the file, so the file is checked afterwards as well as the returned list.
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

// A missing history is no error. It loads as an empty list and leaves behind a new file that holds
// only a leading CRLF and the FlushCache section.
void TestMailCore::missingHistoryIsCreated() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    QCOMPARE(LoadEMailHistory(path), QStringList());
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

// Two kinds of unreadable file: a folder where the file should be, and a file whose bytes stop
// short at a NUL.
void TestMailCore::unreadableHistoryRaises_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in its place") << true;
    QTest::newRow("cut short by a NUL byte") << false;
}

void TestMailCore::unreadableHistoryRaises() {
    QFETCH(bool, folder);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    // The NUL sits between EMail1 and EMail2, so everything before it is valid and the file still
    // counts as unreadable.
    const QByteArray bytes = QByteArray("[History]\r\nCount=2\r\nEMail1=\"a@x\"\r\n") + '\0' +
                             QByteArray("EMail2=\"b@x\"\r\n");
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        TestEnvironment::writeFile(path, bytes);

    // Load and save must both throw DataFileError rather than return an empty list or write a
    // fresh file.
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadEMailHistory(path));
    QVERIFY_THROWS_EXCEPTION(DataFileError, SaveEMailHistory({"new@x"}, path));
    // After both failures the folder is still a folder and the file keeps its exact bytes, so a
    // failed save leaves what was there untouched.
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(TestEnvironment::readFile(path), bytes); // never written over
}

// The file already holds a FlushCache section, an old History section with three entries and an
// unrelated Notes section.
void TestMailCore::historySaveWritesOverTheFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    TestEnvironment::writeFile(path,
                               historyFile({"", "[FlushCache]", "Flush=Flush", "", "[History]",
                                            "Count=3", "EMail1=\"old1@x\"", "EMail2=\"old2@x\"",
                                            "EMail3=\"old3@x\"", "", "[Notes]", "Kept=yes"}));
    // The middle text is empty and is dropped, so Count becomes 2 and the numbering closes the
    // gap: "a@x, b@x" is saved as EMail2, not EMail3.
    SaveEMailHistory({"new@x", "", "a@x, b@x"}, path);

    QCOMPARE(LoadEMailHistory(path), QStringList({"new@x", "a@x, b@x"}));
    // Written over the file, not into an empty one: what else it holds stays.
    const QByteArray saved = TestEnvironment::readFile(path);
    // The Notes section survives the save, which shows the History section is replaced inside the
    // existing file.
    QVERIFY(saved.contains("\r\n[Notes]\r\nKept=yes\r\n"));
    // The whole History section is matched as one block, so the old EMail3 must be gone, not
    // merely left after the new entries.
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

// Saving 130 texts keeps only the first 100, and Count is written as 100 rather than 130.
void TestMailCore::historySaveKeepsAtMostAHundred() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    const QStringList texts = numbered(QStringLiteral("u"), 130);
    SaveEMailHistory(texts, path);
    QCOMPARE(LoadEMailHistory(path), texts.mid(0, 100));
    QVERIFY(TestEnvironment::readFile(path).contains("\r\nCount=100\r\n"));
}

// Each row maps a typed setting to the URL it normalises to and to the two TLS flags. A bare host
// gets smtp and port 25, while smtps gets port 465 and ImplicitTls. RequireTls is set only when a
// scheme was typed.
void TestMailCore::serverSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("implicitTls");
    QTest::addColumn<bool>("requireTls");

    QTest::newRow("host") << "mail.example.com"
                          << "smtp://mail.example.com:25" << false << false;
    QTest::newRow("blanks around") << "  mail.example.com "
                                   << "smtp://mail.example.com:25" << false << false;
    QTest::newRow("host:port") << "mail.example.com:587"
                               << "smtp://mail.example.com:587" << false << false;
    QTest::newRow("address") << "127.0.0.1"
                             << "smtp://127.0.0.1:25" << false << false;
    QTest::newRow("smtp://") << "smtp://mail.example.com"
                             << "smtp://mail.example.com:25" << false << true;
    QTest::newRow("SMTP:// with port and slash") << "SMTP://mail.example.com:2525/"
                                                 << "smtp://mail.example.com:2525" << false << true;
    QTest::newRow("smtps://") << "smtps://mail.example.com"
                              << "smtps://mail.example.com:465" << true << true;
    QTest::newRow("smtps:// with port") << "smtps://mail.example.com:4650"
                                        << "smtps://mail.example.com:4650" << true << true;
    // An IPv6 address needs brackets so that its colons are not read as the port separator;
    // "[::1]:2525" keeps port 2525.
    QTest::newRow("IPv6") << "[::1]:2525"
                          << "smtp://[::1]:2525" << false << false;
    QTest::newRow("IPv6 smtp://") << "smtp://[::1]"
                                  << "smtp://[::1]:25" << false << true;
    // A non-ASCII host name appears in the URL in its ASCII-compatible form: "bücher.example"
    // becomes "xn--bcher-kva.example".
    QTest::newRow("international name") << "bücher.example"
                                        << "smtp://xn--bcher-kva.example:25" << false << false;
}

// Url() is compared as text, so the scheme, the host form and an explicit port must all match
// exactly.
void TestMailCore::serverSetting() {
    QFETCH(QString, setting);
    QFETCH(QString, url);
    QFETCH(bool, implicitTls);
    QFETCH(bool, requireTls);
    const SmtpServerSetting server = ParseServerSetting(setting);
    QCOMPARE(server.Url(), url);
    QCOMPARE(server.ImplicitTls, implicitTls);
    QCOMPARE(server.RequireTls, requireTls);
}

// Each bad setting must raise MailError. Empty or blank text has its own message; every other row
// only needs "is not a server" somewhere in the text.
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
    // Port 0 and port 70000 are both refused, so the port must lie above 0 and below 70000.
    QTest::newRow("port 0") << "mail.example.com:0" << notAServer;
    QTest::newRow("port too high") << "mail.example.com:70000" << notAServer;
    QTest::newRow("port not a number") << "mail.example.com:abc" << notAServer;
    QTest::newRow("colon without port") << "mail.example.com:" << notAServer;
    QTest::newRow("other scheme") << "http://mail.example.com" << notAServer;
    // A user part or a path in the URL is refused rather than ignored.
    QTest::newRow("user in the setting") << "smtp://user@mail.example.com" << notAServer;
    QTest::newRow("path") << "smtp://mail.example.com/path" << notAServer;
    QTest::newRow("scheme alone") << "smtps://" << notAServer;
}

// A setting that parses is a failure here. The second check runs for every row, so the error text
// must hold no CR or LF even when the setting held a line break.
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

// Each row gives the recipients text with the expected names and addresses in order. An address
// with no name has an empty Name.
void TestMailCore::recipients_data() {
    QTest::addColumn<QString>("sendTo");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("addresses");

    QTest::newRow("two, trimmed") << " a@x.com ,b@y.org " << QStringList{"", ""}
                                  << QStringList{"a@x.com", "b@y.org"};
    // Blank and empty parts between separators are dropped, whether leading, trailing or doubled.
    QTest::newRow("empty parts dropped")
        << ",a@x.com,, ,b@y.org," << QStringList{"", ""} << QStringList{"a@x.com", "b@y.org"};
    QTest::newRow("name and address")
        << "Jane Doe <jane@x.com>, \"Bob\" < bob@y.org >" << QStringList{"Jane Doe", "Bob"}
        << QStringList{"jane@x.com", "bob@y.org"};
    // A comma or semicolon inside a quoted name does not split the entry.
    QTest::newRow("comma inside a quoted name")
        << "\"Doe, Jane\" <jane@example.com>" << QStringList{"Doe, Jane"}
        << QStringList{"jane@example.com"};
    QTest::newRow("semicolons") << "a@x.com; b@y.org;c@z.net" << QStringList{"", "", ""}
                                << QStringList{"a@x.com", "b@y.org", "c@z.net"};
    QTest::newRow("commas and semicolons, empty entries")
        << ";a@x.com,; ,\"Smith; John\" <j@y.org>;" << QStringList{"", "Smith; John"}
        << QStringList{"a@x.com", "j@y.org"};
    QTest::newRow("escapes in a quoted name")
        << "\"Jane \\\"JD\\\" Doe \\\\ Co\" <jd@x.com>" << QStringList{"Jane \"JD\" Doe \\ Co"}
        << QStringList{"jd@x.com"};
    // Quoted and unquoted words in a name are joined with single blanks; the three blanks before
    // "Doe" collapse into one.
    QTest::newRow("name in words and quotes")
        << "Jane \"the Boss\"   Doe <jd@x.com>" << QStringList{"Jane the Boss Doe"}
        << QStringList{"jd@x.com"};
    // A comment after a bare address becomes its name, and the nested parentheses inside it are
    // kept as text.
    QTest::newRow("comment after a bare address")
        << "jane@x.com (Jane (JD) Doe), b@y.org" << QStringList{"Jane (JD) Doe", ""}
        << QStringList{"jane@x.com", "b@y.org"};
    QTest::newRow("angle brackets alone")
        << "<jane@x.com>" << QStringList{""} << QStringList{"jane@x.com"};
    // Non-ASCII text in the name and the domain is kept as typed, not turned into the ASCII form
    // the server setting uses.
    QTest::newRow("non-ASCII name and domain")
        << "Jürgen Müller <j@bücher.example>" << QStringList{"Jürgen Müller"}
        << QStringList{"j@bücher.example"};
    // Domain literals in square brackets, IPv4 or IPv6, are taken as addresses.
    QTest::newRow("address literal") << "root@[192.168.0.1], r@[IPv6:::1]" << QStringList{"", ""}
                                     << QStringList{"root@[192.168.0.1]", "r@[IPv6:::1]"};
}

// Names and addresses are gathered into two lists and compared separately, so a row fails if
// either the order or the count is wrong.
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

// Each row gives text that must be refused, the entry the message quotes and the reason after the
// colon. The whole message is compared exactly below.
void TestMailCore::wrongRecipientIsNamed_data() {
    QTest::addColumn<QString>("sendTo");
    QTest::addColumn<QString>("entry");  // as the message shows it
    QTest::addColumn<QString>("reason"); // after "is not an e-mail address: "

    QTest::newRow("parameter after the address") << "bob@x.com> NOTIFY=SUCCESS"
                                                 << "bob@x.com> NOTIFY=SUCCESS"
                                                 << "it holds an angle bracket";
    // The valid first entry does not hide the bad one; only the second entry is quoted in the
    // message.
    QTest::newRow("second entry, name without brackets") << "ok@x.com, Jane Doe jane@x.com"
                                                         << "Jane Doe jane@x.com"
                                                         << "it holds a blank";
    QTest::newRow("quote never closed") << "ok@x.com; \"Doe, Jane <jane@x.com>"
                                        << "\"Doe, Jane <jane@x.com>"
                                        << "a quote is never closed";
    // An angle bracket that is never closed takes in the comma and the rest of the text, so the
    // quoted entry is the whole remaining input.
    QTest::newRow("angle bracket never closed") << "Jane <jane@x.com, ok@x.com"
                                                << "Jane <jane@x.com, ok@x.com"
                                                << "a \"<\" is never closed";
    QTest::newRow("text after the brackets") << "Jane <jane@x.com> NOTIFY=NEVER, ok@x.com"
                                             << "Jane <jane@x.com> NOTIFY=NEVER"
                                             << "text follows the address in angle brackets";
    QTest::newRow("two addresses in brackets") << "<a@x.com> <b@x.com>"
                                               << "<a@x.com> <b@x.com>"
                                               << "text follows the address in angle brackets";
    QTest::newRow("no at sign") << "ok@x.com, jane"
                                << "jane"
                                << "it has no \"@\"";
    QTest::newRow("two at signs") << "a@b@x.com"
                                  << "a@b@x.com"
                                  << "it holds more than one \"@\"";
    QTest::newRow("nothing before the at sign") << "@x.com"
                                                << "@x.com"
                                                << "nothing comes before the \"@\"";
    QTest::newRow("nothing after the at sign") << "Jane <jane@>"
                                               << "Jane <jane@>"
                                               << "nothing comes after the \"@\"";
    QTest::newRow("empty domain part") << "jane@x..com"
                                       << "jane@x..com"
                                       << "\"x..com\" is not a domain name";
    QTest::newRow("empty brackets") << "Jane <>"
                                    << "Jane <>"
                                    << "the address is empty";
    QTest::newRow("comment alone") << "(nobody)"
                                   << "(nobody)"
                                   << "the address is empty";
    QTest::newRow("comma inside the brackets") << "Jane <jane,doe@x.com>"
                                               << "Jane <jane,doe@x.com>"
                                               << "it holds a \",\"";
    // The tab is quoted in the message as a blank, so the message itself carries no control
    // character.
    QTest::newRow("tab inside the address") << "jane\t@x.com"
                                            << "jane @x.com"
                                            << "it holds a control character";
    QTest::newRow("address in quotes") << "\"jane@x.com\"" << "\"jane@x.com\""
                                       << "it holds a quote mark";
    QTest::newRow("comment never closed") << "jane@x.com (Jane"
                                          << "jane@x.com (Jane"
                                          << "a \"(\" is never closed";
    // Text glued after the closing angle bracket is refused, even with no blank between.
    QTest::newRow("SMTP command in the address") << "<a@x.com>RCPT TO:<b@y.com>"
                                                 << "<a@x.com>RCPT TO:<b@y.com>"
                                                 << "text follows the address in angle brackets";
}

// The message must match this format exactly: the entry in quotes, then the reason, then a full
// stop.
void TestMailCore::wrongRecipientIsNamed() {
    QFETCH(QString, sendTo);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    try {
        ParseRecipients(sendTo);
        QFAIL("the recipients were taken");
    } catch (const MailError& error) {
        QCOMPARE(error.text(), QStringLiteral("The recipient \"%1\" is not an e-mail address: %2.")
                                   .arg(entry, reason));
    }
}

// An empty error column means the sender must be accepted with the given name and address.
// Otherwise it is a part of the text the refusal must contain.
void TestMailCore::senderAddress_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error"); // a part of the error text; empty: taken

    QTest::newRow("bare") << " me@example.com "
                          << ""
                          << "me@example.com"
                          << "";
    QTest::newRow("name and address") << "Jane Doe <jane@example.com>"
                                      << "Jane Doe"
                                      << "jane@example.com"
                                      << "";
    QTest::newRow("quoted name with a comma") << "\"Doe, Jane\" <jane@example.com>"
                                              << "Doe, Jane"
                                              << "jane@example.com"
                                              << "";
    QTest::newRow("empty") << "  "
                           << ""
                           << ""
                           << "No sender address is set";
    QTest::newRow("line break") << "me@example.com\r\nRCPT TO:<x@y.com>"
                                << ""
                                << ""
                                << "holds a line break";
    QTest::newRow("two addresses") << "me@example.com, you@example.com"
                                   << ""
                                   << ""
                                   << "is not one e-mail address";
    // This row gives the whole message, so a refused sender is worded like a refused recipient but
    // begins "The sender address".
    QTest::newRow("not an address") << "Jane Doe"
                                    << ""
                                    << ""
                                    << "The sender address \"Jane Doe\" is not an e-mail "
                                       "address: it holds a blank.";
    QTest::newRow("parameter after the address") << "me@example.com> SIZE=1"
                                                 << ""
                                                 << ""
                                                 << "it holds an angle bracket";
}

// Both wrong outcomes are caught: accepting a sender that should fail trips the first check, and
// throwing for a valid one trips the check in the catch.
void TestMailCore::senderAddress() {
    QFETCH(QString, sender);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, error);
    try {
        const MailAddress parsed = ParseSenderAddress(sender);
        QVERIFY2(error.isEmpty(), "a wrong sender was taken");
        QCOMPARE(parsed.Name, name);
        QCOMPARE(parsed.Address, address);
    } catch (const MailError& refused) {
        QVERIFY2(!error.isEmpty(), qPrintable(refused.text()));
        QVERIFY2(refused.text().contains(error), qPrintable(refused.text()));
    }
}

// The name setting, if not blank, overrides any name typed with the address. A blank setting falls
// back to the typed name, and with no name at all the From header is the bare address.
void TestMailCore::senderNameGoesIntoTheFromHeader_data() {
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("senderAddress");
    QTest::addColumn<QByteArray>("from");

    QTest::newRow("the name setting")
        << "John Smith"
        << "john@example.com" << QByteArray("\"John Smith\" <john@example.com>");
    QTest::newRow("the name typed with the address")
        << ""
        << "John Smith <john@example.com>" << QByteArray("\"John Smith\" <john@example.com>");
    QTest::newRow("the name setting wins")
        << "J. Smith"
        << "John Smith <john@example.com>" << QByteArray("\"J. Smith\" <john@example.com>");
    QTest::newRow("no name") << " "
                             << "john@example.com" << QByteArray("john@example.com");
}

// In every row envelope.From is the bare address while the From header carries the quoted name, so
// the name never reaches the envelope sender.
void TestMailCore::senderNameGoesIntoTheFromHeader() {
    QFETCH(QString, senderName);
    QFETCH(QString, senderAddress);
    QFETCH(QByteArray, from);
    const MailEnvelope envelope =
        BuildMailEnvelope(senderName, senderAddress, QStringLiteral("you@example.com"),
                          QStringLiteral("Subject"), QDateTime::currentDateTime());
    QCOMPARE(envelope.From, QByteArray("john@example.com"));
    QVERIFY(envelope.Headers.contains("From: " + from));
}

// The settings go through PreferenceStore and come back through MailSettings::Load. The INI file
// is then read directly to check that each value sits under the EMail group with these key names.
void TestMailCore::settingsLiveUnderEMail() {
    TestEnvironment env;
    // The fields are listed in the order SMTPServer, EMailName, EMailAddr, SMTPUser, as the key
    // checks below show. The non-ASCII name checks that the text round-trips through the INI file.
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

// Runs the tests in a program of their own, with a core application and no GUI.
QTEST_GUILESS_MAIN(TestMailCore)
#include "tst_mailcore.moc"
