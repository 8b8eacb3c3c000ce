// The mail job against a real SMTP server (aiosmtpd on 127.0.0.1).
#include "TestEnvironment.h"
#include "smtp_support.h"

#include "alarms/Alarm.h"
#include "mail/TSendMailThread.h"
#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/TfrmEMailSend.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// Gathers the visible top-level TfrmEMailSend windows, so a test can check that starting a job
// opened its progress window and that the window is gone afterwards. Hidden windows are not
// counted.
QList<TfrmEMailSend*> progressWindows() {
    QList<TfrmEMailSend*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmEMailSend*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

// needles appear in haystack in this order (others may come between).
bool inOrder(const QStringList& haystack, const QStringList& needles) {
    // Each needle is searched for starting just past the previous match. For example, with
    // haystack {a,b,a}, the needles {b,a} match at 1 and then 2, so the result is true. The
    // needles {a,a,b} match at 0 and 2, then find no b from 3, so the result is false.
    qsizetype from = 0;
    for (const QString& needle : needles) {
        from = haystack.indexOf(needle, from);
        if (from < 0)
            return false;
        // Stepping past the match means one entry can never satisfy two needles, so repeated
        // needles need repeated entries.
        ++from;
    }
    return true;
}

// Builds a one-line summary used as the failure text of QVERIFY2. The two-argument arg fills %3
// and %4 in one call, so any percent signs inside the error or status texts are not treated as
// further markers.
QString describe(const JobOutcome& outcome) {
    return QStringLiteral("done=%1 sent=%2 error=%3 statuses=%4")
        .arg(outcome.done)
        .arg(outcome.sent)
        .arg(outcome.error, outcome.statuses.join(QStringLiteral(" | ")));
}

} // namespace

// Most slots come in pairs: the _data slot fills rows and the test slot reads them with QFETCH.
// QtTest runs init before each row and cleanup after it, so every row gets a fresh environment.
class TestMailJob : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoRecipientsArriveOnceWithBoth();
    void addressesArriveAsTyped_data();
    void addressesArriveAsTyped();
    void headersAndSubjectDecode_data();
    void headersAndSubjectDecode();
    void attachmentArrivesIntact_data();
    void attachmentArrivesIntact();
    void statusLinesFollowTheExchange_data();
    void statusLinesFollowTheExchange();
    void refusedRecipientReachesLastMessage();
    void failureWithoutCallbackShowsMessageBox();
    void badMailIsRefusedBeforeSending_data();
    void badMailIsRefusedBeforeSending();
    void unreachableServerSaysWhy_data();
    void unreachableServerSaysWhy();
    void stalledServerIsCancelledWithinASecond_data();
    void stalledServerIsCancelledWithinASecond();
    void certificatesAreVerified_data();
    void certificatesAreVerified();
    void encryptionOnceOfferedIsNeverDropped_data();
    void encryptionOnceOfferedIsNeverDropped();
    void connectionClosedInTheMessageIsSaidInWords();
    void unansweredQuitIsNotWaitedFor();
    void loginWithoutTlsIsRefusedBeforeThePassword();
    void loginOverTls_data();
    void loginOverTls();
    void twoJobsRunSideBySide();
    void missingPasswordFailsClearly();

private:
    // Filled once in initTestCase. The _data slots read its paths, which works because QtTest runs
    // initTestCase before any data slot.
    TestCertificates m_certs;
    // Recreated in init for every test. It supplies the paths for attachment files.
    std::unique_ptr<TestEnvironment> m_env;
};

// The desktop mail front end is installed once, before any job is created by the tests.
void TestMailJob::initTestCase() {
    InstallDesktopMailFrontEnd();
    // If the certificates cannot be made, initTestCase fails and QtTest runs no test at all,
    // rather than letting the TLS rows fail one by one.
    QVERIFY2(m_certs.make(), qPrintable(m_certs.errorText()));
}

void TestMailJob::init() {
    m_env = std::make_unique<TestEnvironment>();
    // Both the queued answers and the record of shown messages start empty, so
    // failureWithoutCallbackShowsMessageBox can compare the exact list of texts.
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
}

void TestMailJob::cleanup() {
    // Delivers pending deleteLater calls for all objects, so that progress windows of finished
    // jobs are destroyed before the check. Any window still visible afterwards was left behind by
    // a job.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(progressWindows().isEmpty());
    // If the check above fails, cleanup returns early. The environment is then only replaced by
    // the next init.
    m_env.reset();
}

// The recipient line has blanks around the first address and a display name with accents on the
// second. Exactly one transaction must carry both bare addresses as RCPT TO, while the To header
// keeps an empty name for the first and the name for the second.
void TestMailJob::twoRecipientsArriveOnceWithBoth() {
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const JobOutcome outcome = RunJob(NewTestJob(
        server.hostPort(), QStringLiteral(" alice@example.com ,Jürgen Müller <bob@example.org>")));
    QVERIFY2(outcome.sent, qPrintable(describe(outcome)));
    // A successful job reports nothing.
    QVERIFY(outcome.reports.isEmpty());

    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].rcptTos, QStringList({"alice@example.com", "bob@example.org"}));
    QCOMPARE(mails[0].mailFrom, QStringLiteral("me@example.com"));
    const QJsonObject decoded = SmtpTestServer::decode(mails[0].path);
    QCOMPARE(decoded.value("to").toArray(), QJsonArray({"alice@example.com", "bob@example.org"}));
    QCOMPARE(decoded.value("to_names").toArray(), QJsonArray({"", "Jürgen Müller"}));
}

void TestMailJob::addressesArriveAsTyped_data() {
    QTest::addColumn<QString>("sendTo");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("rcptTo");
    QTest::addColumn<QStringList>("toNames");
    QTest::addColumn<QString>("fromName");

    // The comma inside the quotes must not split the recipient. The semicolons act as separators,
    // and the trailing semicolon adds no empty recipient.
    QTest::newRow("quoted name with a comma, semicolons")
        << "\"Doe, Jane\" <jane@example.com>; bob@example.org;"
        << "me@example.com" << QStringList{"jane@example.com", "bob@example.org"}
        << QStringList{"Doe, Jane", ""} << "";
    // A sender written as "Name <address>" must give the bare address on the envelope and the name
    // in the From header.
    QTest::newRow("sender written with a name")
        << "Bob <bob@example.org>"
        << "Mary Major <mary@example.com>" << QStringList{"bob@example.org"} << QStringList{"Bob"}
        << "Mary Major";
    // The escaped quotes inside the quoted name come back as plain quotes. A parenthesised comment
    // after a bare address becomes that address's name, for recipients and sender alike.
    QTest::newRow("names with quotes, accents and comments")
        << "\"Müller, Jürgen \\\"JM\\\"\" <jm@example.com>, x@example.net (Xavier)"
        << "me@example.com (Me)" << QStringList{"jm@example.com", "x@example.net"}
        << QStringList{"Müller, Jürgen \"JM\"", "Xavier"} << "Me";
}

void TestMailJob::addressesArriveAsTyped() {
    QFETCH(QString, sendTo);
    QFETCH(QString, sender);
    QFETCH(QStringList, rcptTo);
    QFETCH(QStringList, toNames);
    QFETCH(QString, fromName);

    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), sendTo);
    job->SenderAddress = sender;
    const JobOutcome outcome = RunJob(job);
    QVERIFY2(outcome.sent, qPrintable(describe(outcome)));

    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].rcptTos, rcptTo);
    const QJsonObject mail = SmtpTestServer::decode(mails[0].path);
    QCOMPARE(mail.value("defects").toArray(), QJsonArray());
    QCOMPARE(mail.value("to").toVariant().toStringList(), rcptTo);
    QCOMPARE(mail.value("to_names").toVariant().toStringList(), toNames);
    // The address in the From header must match the envelope sender exactly.
    QCOMPARE(mail.value("from_address").toString(), mails[0].mailFrom);
    QCOMPARE(mail.value("from_name").toString(), fromName);
    // The envelope sender is always the bare address, even when SenderAddress was typed with a
    // display name.
    QVERIFY(!mails[0].mailFrom.contains(u'<') && !mails[0].mailFrom.contains(u' '));
}

void TestMailJob::headersAndSubjectDecode_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("expectedSubject");
    QTest::addColumn<QString>("expectedName");

    // Each row gives the subject and sender name to set, then the texts the decoded message must
    // show.
    QTest::newRow("plain") << "Dorvane 98 Alarm : Dentist"
                           << "John Smith"
                           << "Dorvane 98 Alarm : Dentist"
                           << "John Smith";
    QTest::newRow("umlauts") << "Dorvane 98 Task : Überweisung prüfen – Größe"
                             << "Jürgen Müller"
                             << "Dorvane 98 Task : Überweisung prüfen – Größe"
                             << "Jürgen Müller";
    // Forty repeats of a six-character mostly non-ASCII piece make 240 characters, far more than
    // one header line holds. The subject therefore has to be encoded and folded and still decode
    // to the same text.
    const QString longSubject = QString::fromUtf8("Ω€ä日本 ").repeated(40);
    QTest::newRow("long non-ASCII, folded")
        << longSubject << "日本語の名前" << longSubject << "日本語の名前";
    // As the expected strings show, a CR LF pair becomes two blanks and a lone LF becomes one. The
    // injected "Bcc:" and "X-Evil:" thus stay inside the subject and name instead of starting new
    // headers.
    QTest::newRow("line breaks become blanks") << "Hi\r\nBcc: evil@example.com\nX-Evil: 1"
                                               << "Eve\r\nBcc: evil@example.com"
                                               << "Hi  Bcc: evil@example.com X-Evil: 1"
                                               << "Eve  Bcc: evil@example.com";
    // Quotes and a backslash in the display name must survive the quoting of the From header.
    QTest::newRow("quotes in the name") << "Note"
                                        << "Smith, \"Jr\" \\ John"
                                        << "Note"
                                        << "Smith, \"Jr\" \\ John";
    // Text that merely looks like an encoded word must arrive as the same characters.
    QTest::newRow("text that looks encoded") << "=?UTF-8?B?SGFjaw==?="
                                             << ""
                                             << "=?UTF-8?B?SGFjaw==?="
                                             << "";
}

void TestMailJob::headersAndSubjectDecode() {
    QFETCH(QString, subject);
    QFETCH(QString, senderName);
    QFETCH(QString, expectedSubject);
    QFETCH(QString, expectedName);

    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->Subject = subject;
    job->SenderName = senderName;
    // Four hundred repeats of "word " make a 2000-character line, beyond SMTP's 998-character line
    // limit.
    const QString longLine = QStringLiteral("word ").repeated(400);
    // The body mixes CR LF, a lone LF and a lone CR, adds the long line, and includes a line
    // holding only a dot, which would end the DATA phase unless it is escaped on the wire.
    job->Body = QStringLiteral("Zeile 1 äöü ß\r\nLine 2\nLine 3\r") + longLine +
                QStringLiteral("\r\n.\r\nlast");
    // Taken before the job runs; the Date header must lie within 120 seconds of it, in either
    // direction.
    const QDateTime before = QDateTime::currentDateTime();
    const JobOutcome outcome = RunJob(job);
    QVERIFY2(outcome.sent, qPrintable(describe(outcome)));

    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].rcptTos, QStringList({"you@example.com"}));
    const QJsonObject mail = SmtpTestServer::decode(mails[0].path);
    QVERIFY2(!mail.isEmpty(), "the message does not parse");
    QCOMPARE(mail.value("defects").toArray(), QJsonArray());
    QCOMPARE(mail.value("subject").toString(), expectedSubject);
    QCOMPARE(mail.value("from_name").toString(), expectedName);
    QCOMPARE(mail.value("from_address").toString(), QStringLiteral("me@example.com"));
    QCOMPARE(mail.value("to").toArray(), QJsonArray({"you@example.com"}));
    QCOMPARE(mail.value("mime_version").toString(), QStringLiteral("1.0"));
    QCOMPARE(mail.value("mailer").toString(), QStringLiteral("Corvath Dorvane 98"));
    // The message id must end with the same domain as the sender, here example.com.
    QVERIFY(mail.value("message_id").toString().endsWith(QStringLiteral("@example.com>")));
    const QDateTime date = QDateTime::fromString(mail.value("date").toString(), Qt::ISODate);
    QVERIFY2(date.isValid() && qAbs(date.secsTo(before)) < 120,
             qPrintable(mail.value("date").toString()));
    // Header lines must stay pure ASCII; the non-ASCII subject and name must be encoded.
    QVERIFY(mail.value("header_is_ascii").toBool());
    // 998 is the longest line the mail format allows, which the folded long subject must respect.
    QVERIFY(mail.value("longest_header_line").toInt() <= 998);
    const QStringList headerNames = mail.value("header_names").toVariant().toStringList();
    // The decoder reports header names in lowercase. Neither injected header may appear as a
    // header of its own.
    QVERIFY(!headerNames.contains("bcc"));
    QVERIFY(!headerNames.contains("x-evil"));
    QCOMPARE(mail.value("body").toString().replace("\r\n", "\n"),
             QStringLiteral("Zeile 1 äöü ß\nLine 2\nLine 3\n") + longLine +
                 QStringLiteral("\n.\nlast"));
}

void TestMailJob::attachmentArrivesIntact_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("size");
    // 300 KiB plus 7 gives 307207 bytes. That leaves one byte over a multiple of three, so the
    // base64 ends in padding.
    QTest::newRow("binary") << "report.bin" << 300 * 1024 + 7;
    QTest::newRow("non-ASCII name") << "Bericht über März.bin" << 4096;
    // A zero-byte file must still arrive as an attachment.
    QTest::newRow("empty file") << "empty.txt" << 0;
    // The name holds a line break; shownName below gives the name it is expected to arrive with.
    QTest::newRow("line break in the name") << "two\nlines.txt" << 10;
    QTest::newRow("quote and backslash in the name") << "say \"hi\" \\ there.txt" << 10;
}

void TestMailJob::attachmentArrivesIntact() {
    QFETCH(QString, fileName);
    QFETCH(int, size);

    QByteArray data;
    // The first 256 bytes are the values 0 to 255 in order, so every byte value is sent whenever
    // size reaches 256. Smaller files, such as the 10-byte rows, get 0 to 9.
    for (int i = 0; i < 256 && i < size; ++i)
        data.append(char(i));
    // The fixed seed makes every run send the same bytes, so a failure can be repeated.
    QRandomGenerator random(42);
    while (data.size() < size)
        data.append(char(random.bounded(256)));
    // The line break becomes a blank: "two\nlines.txt" is expected as "two lines.txt", both in the
    // status line and in the decoded filename.
    const QString shownName = QString(fileName).replace(u'\n', u' '); // names are one line
    const QString path = m_env->path(fileName);
    TestEnvironment::writeFile(path, data);

    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->Attachment = path;
    const JobOutcome outcome = RunJob(job);
    QVERIFY2(outcome.sent, qPrintable(describe(outcome)));
    // Encoding happens after "Connecting..." and before "Connected". For the binary row, the
    // middle status reads "Encoding report.bin (307207 bytes)".
    QVERIFY(inOrder(outcome.statuses,
                    {QStringLiteral("Connecting..."),
                     QStringLiteral("Encoding %1 (%2 bytes)").arg(shownName).arg(size),
                     QStringLiteral("Encoding finished"), QStringLiteral("Connected")}));

    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    const QJsonObject mail = SmtpTestServer::decode(mails[0].path);
    QCOMPARE(mail.value("defects").toArray(), QJsonArray());
    const QJsonArray attachments = mail.value("attachments").toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject attachment = attachments[0].toObject();
    QCOMPARE(attachment.value("filename").toString(), shownName);
    QCOMPARE(QByteArray::fromBase64(attachment.value("data").toString().toLatin1()), data);
    // The body is not set here, so the body the job got from NewTestJob must arrive next to the
    // attachment.
    QCOMPARE(mail.value("body").toString().replace("\r\n", "\n"),
             QStringLiteral("Line one\nLine two"));
}

void TestMailJob::statusLinesFollowTheExchange_data() {
    QTest::addColumn<bool>("showProgress");
    QTest::newRow("with progress window") << true;
    QTest::newRow("without window") << false;
}

void TestMailJob::statusLinesFollowTheExchange() {
    QFETCH(bool, showProgress);
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->ShowProgress = showProgress;
    job->Caption = QStringLiteral("Alarm: Dentist");
    // Watching starts before Start, so no status line can be missed.
    const auto outcome = WatchJob(job);
    job->Start();
    // The window is checked right after Start returns, so it has to be shown at once, while the
    // job is still running.
    const auto windows = progressWindows();
    QCOMPARE(windows.size(), showProgress ? 1 : 0);
    if (showProgress) {
        QCOMPARE(windows[0]->lblDesc->text(), QStringLiteral("Alarm: Dentist"));
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Sending E-Mail ..."));
        // The progress window is top-level, with no parent widget.
        QVERIFY(!windows[0]->parentWidget());
    }
    QVERIFY(WaitForJob(*outcome));
    QVERIFY2(outcome->sent, qPrintable(describe(*outcome)));
    QVERIFY2(inOrder(outcome->statuses,
                     {"Connecting...", "Connected", "Sending e-mail",
                      "Finished (250 2.0.0 Message accepted for delivery)", "Closing"}),
             qPrintable(outcome->statuses.join(" | ")));
    // The progress bar must end at 100 on success.
    QCOMPARE(outcome->lastPosition, 100);
    QVERIFY(progressWindows().isEmpty()); // the window went with the job
}

void TestMailJob::refusedRecipientReachesLastMessage() {
    SmtpTestServer::Options options;
    // With this option the server refuses the recipient "nobody", as the 550 text checked below
    // shows.
    options.reject = QStringLiteral("nobody");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));

    // The alarm action's way: the alarm is looked up by its identifier when the report comes.
    TAlarmList alarms;
    auto alarm = std::make_unique<TAlarm>();
    alarm->Name = QStringLiteral("Dentist");
    alarm->LastMessage = QStringLiteral("earlier text");
    alarms.append(QStringLiteral("0A1B2C3D"), std::move(alarm));

    TSendMailThread* job =
        NewTestJob(server.hostPort(), QStringLiteral("ok@example.com, nobody@example.com"));
    job->AlarmID = QStringLiteral("0A1B2C3D");
    job->ShowProgress = true;
    // OnFailure is set right after watching starts and before Start, so a failure can reach it.
    const auto outcome = WatchJob(job, true);
    // The callback holds alarms by reference and copies the identifier. The list must outlive the
    // job, which WaitForJob below ensures. If the identifier is no longer found, nothing is
    // written.
    job->OnFailure = [&alarms, id = job->AlarmID](const QString& error) {
        const int i = alarms.indexOf(id);
        if (i >= 0)
            alarms.at(i).LastMessage = error;
    };
    job->Start();
    QVERIFY(WaitForJob(*outcome));
    const QString serverText = QStringLiteral(
        "550 5.1.1 <nobody@example.com>: Recipient address rejected: no such user here");
    QVERIFY(!outcome->sent);
    QCOMPARE(outcome->error, serverText);
    // The alarm's earlier text is replaced by the server's full reply.
    QCOMPARE(alarms.at(0).LastMessage, serverText);
    // The last status line repeats the error with the "Error: " prefix.
    QCOMPARE(outcome->statuses.last(), QStringLiteral("Error: ") + serverText);
    // Refusing one recipient keeps the mail from the accepted recipient too, so the server stores
    // nothing.
    QVERIFY(server.mails().isEmpty());
}

// Without OnFailure, the failure is shown as a message box. The queued Ok answers it through
// DialogSeam, so the test does not block.
void TestMailJob::failureWithoutCallbackShowsMessageBox() {
    SmtpTestServer::Options options;
    options.reject = QStringLiteral("nobody");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("nobody@example.com"));
    const auto outcome = WatchJob(job, true);
    job->Start();
    QVERIFY(WaitForJob(*outcome));
    QCOMPARE(DialogSeam::ShownMessages(),
             QStringList(QStringLiteral("There was an error sending e-mail:\n550 5.1.1 "
                                        "<nobody@example.com>: Recipient address rejected: no "
                                        "such user here")));
}

void TestMailJob::badMailIsRefusedBeforeSending_data() {
    QTest::addColumn<QString>("sendTo");
    QTest::addColumn<QString>("sender");
    // An empty suffix leaves the server setting valid.
    QTest::addColumn<QString>("hostSuffix"); // appended to the server's host:port
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("expected"); // a part of the error text

    const QString to = QStringLiteral("you@example.com");
    const QString me = QStringLiteral("me@example.com");
    // A CR LF with a smuggled RCPT command must be refused, not sent as a second command.
    QTest::newRow("CR LF in recipients")
        << "you@example.com\r\nRCPT TO:<evil@example.com>" << me << ""
        << ""
        << "hold a line break";
    QTest::newRow("LF in recipients") << "you@example.com\nevil@example.com" << me << ""
                                      << ""
                                      << "hold a line break";
    // A NUL is refused with the same "line break" text.
    QTest::newRow("NUL in recipients") << QString("you@example.com") + QChar(0) + "x" << me << ""
                                       << ""
                                       << "hold a line break";
    // Only blanks and a comma remain, which gives zero recipients.
    QTest::newRow("no recipient") << " , " << me << ""
                                  << ""
                                  << "no recipient";
    QTest::newRow("no sender") << to << ""
                               << ""
                               << ""
                               << "No sender address";
    QTest::newRow("line break in sender") << to << "me@example.com\r\nRCPT TO:<x@y>"
                                          << ""
                                          << ""
                                          << "sender address";
    // The ">" would end the address and let an ESMTP parameter into the RCPT TO command.
    QTest::newRow("parameter smuggled into RCPT")
        << "bob@example.com> NOTIFY=SUCCESS" << me << ""
        << ""
        << "The recipient \"bob@example.com> NOTIFY=SUCCESS\" is not an e-mail address";
    // The first entry is valid, and the error names only the entry that is not an address.
    QTest::newRow("second recipient not an address")
        << "you@example.com; Jane Doe" << me << ""
        << ""
        << "The recipient \"Jane Doe\" is not an e-mail address";
    QTest::newRow("sender not an address") << to << "Mary Major"
                                           << ""
                                           << ""
                                           << "The sender address \"Mary Major\" is not";
    // Appending "/path" to host:port makes the server setting invalid.
    QTest::newRow("bad server setting") << to << me << "/path"
                                        << ""
                                        << "is not a server";
    QTest::newRow("missing attachment") << to << me << ""
                                        << "no-such-file.txt"
                                        << "cannot be read";
    // "." is resolved inside the environment folder, so the attachment names a folder.
    QTest::newRow("folder as attachment") << to << me << ""
                                          << "."
                                          << "it is a folder";
}

void TestMailJob::badMailIsRefusedBeforeSending() {
    QFETCH(QString, sendTo);
    QFETCH(QString, sender);
    QFETCH(QString, hostSuffix);
    QFETCH(QString, attachment);
    QFETCH(QString, expected);

    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort() + hostSuffix, sendTo);
    job->SenderAddress = sender;
    if (!attachment.isEmpty())
        job->Attachment = m_env->path(attachment);
    const JobOutcome outcome = RunJob(job);
    QVERIFY(outcome.done);
    QVERIFY(!outcome.sent);
    // The expected text is matched without regard to case, as a part of the error.
    QVERIFY2(outcome.error.contains(expected, Qt::CaseInsensitive), qPrintable(outcome.error));
    // Even when the input held CR or LF, the error text is one line.
    QVERIFY(!outcome.error.contains(u'\r') && !outcome.error.contains(u'\n'));
    // The failure is reported exactly once, with the same text as the error.
    QCOMPARE(outcome.reports, QStringList(outcome.error));
    // "Connected" never appears, so these mails are refused before any connection.
    QVERIFY(!outcome.statuses.contains(QStringLiteral("Connected")));
    QVERIFY(server.mails().isEmpty());
}

void TestMailJob::unreachableServerSaysWhy_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    // Listening on port 0 makes the system pick a free port. Closing it at once leaves a port
    // where connections are refused.
    QTcpServer probe; // a port that was free a moment ago and is closed now
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    QTest::newRow("nobody listening")
        << QStringLiteral("127.0.0.1:%1").arg(closedPort) << "Failed to connect to 127.0.0.1 port";
    // The .invalid top-level domain is reserved and never resolves.
    QTest::newRow("unknown host") << "no-such-host.invalid"
                                  << "Could not resolve host";
}

void TestMailJob::unreachableServerSaysWhy() {
    QFETCH(QString, host);
    QFETCH(QString, expected);
    const JobOutcome outcome = RunJob(NewTestJob(host, QStringLiteral("you@example.com")));
    QVERIFY(outcome.done);
    QVERIFY(!outcome.sent);
    QVERIFY2(outcome.error.startsWith(expected), qPrintable(outcome.error));
    // One report, matching the error.
    QCOMPARE(outcome.reports, QStringList(outcome.error));
}

void TestMailJob::stalledServerIsCancelledWithinASecond_data() {
    QTest::addColumn<bool>("holdsMessage");
    QTest::newRow("never greets") << false;
    QTest::newRow("never answers the message") << true;
}

void TestMailJob::stalledServerIsCancelledWithinASecond() {
    QFETCH(bool, holdsMessage);
    // One server takes the connection and never says a word; the other takes the whole
    // message and never answers it (it waits for a second mail that does not come).
    QTcpServer silent;
    SmtpTestServer::Options options;
    // The server holds each message until two are being sent, so this single job's message is
    // never answered.
    options.barrier = 2;
    SmtpTestServer holding(options);
    QString host;
    if (holdsMessage) {
        QVERIFY2(holding.start(), qPrintable(holding.errorText()));
        host = holding.hostPort();
    } else {
        // QTcpServer accepts nothing and sends nothing, so the client waits for a greeting that
        // never comes.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    }
    TSendMailThread* job = NewTestJob(host, "you@example.com");
    job->ShowProgress = true;
    const auto outcome = WatchJob(job);
    job->Start();
    const QString stalledAt =
        holdsMessage ? QStringLiteral("Sending e-mail") : QStringLiteral("Connecting...");
    // QTRY_VERIFY polls, while events run, until the job reaches the step where it stalls.
    QTRY_VERIFY(outcome->statuses.contains(stalledAt));
    // A further 300 ms shows the job really is stuck there rather than slow.
    QTest::qWait(300);
    QVERIFY(!outcome->done);

    const auto windows = progressWindows();
    QCOMPARE(windows.size(), 1);
    QElapsedTimer clock;
    clock.start();
    // The click cancels through the progress window, the only way offered here.
    windows[0]->btnCancel->click();
    QCOMPARE(outcome->reports, QStringList("Cancelled by user")); // at once, on the click
    // Up to 5000 ms are allowed for the wait, but the next check needs the job to end within 1000
    // ms of the click.
    QVERIFY(WaitForJob(*outcome, 5000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!outcome->sent);
    QCOMPARE(outcome->error, QStringLiteral("Cancelled by user"));
    // The report seen at the click is not followed by a second one when the job ends.
    QCOMPARE(outcome->reports, QStringList("Cancelled by user")); // and only once
}

void TestMailJob::certificatesAreVerified_data() {
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("implicitTls");
    QTest::addColumn<bool>("trustTestAuthority");
    // A non-empty value must appear in the error, without regard to case.
    QTest::addColumn<QString>("expectedError"); // empty: the mail goes out over TLS

    QTest::newRow("STARTTLS, self-signed")
        << m_certs.selfSignedCert << m_certs.selfSignedKey << false << true << "certificate";
    QTest::newRow("STARTTLS, trusted")
        << m_certs.serverCert << m_certs.serverKey << false << true << "";
    QTest::newRow("STARTTLS, authority not trusted")
        << m_certs.serverCert << m_certs.serverKey << false << false << "certificate";
    QTest::newRow("STARTTLS, trusted but for another name")
        << m_certs.otherNameCert << m_certs.otherNameKey << false << true << "127.0.0.1";
    QTest::newRow("smtps, trusted")
        << m_certs.serverCert << m_certs.serverKey << true << true << "";
    QTest::newRow("smtps, self-signed")
        << m_certs.selfSignedCert << m_certs.selfSignedKey << true << true << "certificate";
}

void TestMailJob::certificatesAreVerified() {
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(bool, implicitTls);
    QFETCH(bool, trustTestAuthority);
    QFETCH(QString, expectedError);

    SmtpTestServer::Options options;
    options.cert = cert;
    options.key = key;
    options.implicitTls = implicitTls;
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(
        (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + server.hostPort(),
        QStringLiteral("you@example.com"));
    // The test authority is only trusted when the row asks for it. Otherwise the job has no way to
    // accept the test certificates.
    if (trustTestAuthority)
        job->CAFile = m_certs.caFile;
    const JobOutcome outcome = RunJob(job);
    QVERIFY(outcome.done);
    if (expectedError.isEmpty()) {
        QVERIFY2(outcome.sent, qPrintable(describe(outcome)));
        const auto mails = server.mails();
        QCOMPARE(mails.size(), 1);
        // The server recorded that the message came over TLS.
        QVERIFY(mails[0].tls);
    } else {
        QVERIFY(!outcome.sent);
        QVERIFY2(outcome.error.contains(expectedError, Qt::CaseInsensitive),
                 qPrintable(outcome.error));
        QVERIFY(server.mails().isEmpty());
    }
}

void TestMailJob::encryptionOnceOfferedIsNeverDropped_data() {
    QTest::addColumn<QString>("mode"); // hostile_smtp.py's, or "no STARTTLS" for aiosmtpd
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("expected"); // the start of the error; empty: sent

    // The refusal text ends with the server's own 454 reply.
    const QString refused = QStringLiteral(
        "The server refused to encrypt the connection (STARTTLS), so the mail was not sent: 454 "
        "4.7.0 TLS not available due to local problem");
    // Only the start of this text is fixed; the reason for the failed handshake follows it.
    const QString broken = QStringLiteral(
        "The encrypted connection (STARTTLS) could not be set up, so the mail was not sent: ");
    QTest::newRow("refused, bare host") << "refuse-starttls"
                                        << "" << refused;
    QTest::newRow("refused, smtp://") << "refuse-starttls"
                                      << "smtp://" << refused;
    QTest::newRow("handshake fails, bare host") << "break-starttls"
                                                << "" << broken;
    QTest::newRow("handshake fails, smtp://") << "break-starttls"
                                              << "smtp://" << broken;
    QTest::newRow("not offered, bare host: plain as before") << "no STARTTLS"
                                                             << ""
                                                             << "";
    QTest::newRow("not offered, smtp://")
        << "no STARTTLS"
        << "smtp://"
        << "The server offers no encrypted connection (STARTTLS), which \"smtp://\" in the "
           "server setting asks for, so the mail was not sent.";
}

void TestMailJob::encryptionOnceOfferedIsNeverDropped() {
    QFETCH(QString, mode);
    QFETCH(QString, scheme);
    QFETCH(QString, expected);

    // Both servers are built, but only the one the row needs is started.
    const bool hostile = mode != QStringLiteral("no STARTTLS");
    HostileSmtpServer hostileServer(mode);
    SmtpTestServer plainServer;
    if (hostile)
        QVERIFY2(hostileServer.start(), qPrintable(hostileServer.errorText()));
    else
        QVERIFY2(plainServer.start(), qPrintable(plainServer.errorText()));
    const QString host = hostile ? hostileServer.hostPort() : plainServer.hostPort();
    const JobOutcome outcome = RunJob(NewTestJob(scheme + host, QStringLiteral("you@example.com")));
    QVERIFY(outcome.done);
    if (expected.isEmpty()) {
        QVERIFY2(outcome.sent, qPrintable(describe(outcome)));
        // The mail went through unencrypted.
        QCOMPARE(plainServer.mails().size(), 1);
        QVERIFY(!plainServer.mails()[0].tls);
        return;
    }
    QVERIFY(!outcome.sent);
    QVERIFY2(outcome.error.startsWith(expected), qPrintable(outcome.error));
    QCOMPARE(outcome.reports, QStringList(outcome.error));
    if (hostile) {
        // Nothing went over the connection after STARTTLS: no sender, no recipient, no message.
        const QStringList commands = hostileServer.commands();
        // STARTTLS must be the last command the server saw. The job stopped at the failed upgrade
        // and never fell back to plain text.
        QVERIFY2(!commands.isEmpty() && commands.last() == QStringLiteral("STARTTLS"),
                 qPrintable(commands.join(u'|')));
    } else {
        QVERIFY(plainServer.mails().isEmpty());
    }
}

void TestMailJob::connectionClosedInTheMessageIsSaidInWords() {
    HostileSmtpServer server(QStringLiteral("close-in-data"));
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    // Two hundred lines of 49 characters make about 9.8 KB, so the message is still being sent
    // when the connection closes.
    job->Body = QStringLiteral("A line long enough to be cut off by the server.\r\n").repeated(200);
    const JobOutcome outcome = RunJob(job);
    QVERIFY(outcome.done);
    QVERIFY(!outcome.sent);
    QCOMPARE(outcome.error, QStringLiteral("The server closed the connection in the middle of the "
                                           "message, so the mail was not sent."));
    QCOMPARE(outcome.reports, QStringList(outcome.error));
    // DATA was sent, so the close happened inside the message and not before it.
    QVERIFY(server.commands().contains(QStringLiteral("DATA")));
}

void TestMailJob::unansweredQuitIsNotWaitedFor() {
    // The server refuses the recipient and then never answers QUIT: the job ends with the
    // refusal after a few seconds instead of waiting a minute for the goodbye.
    HostileSmtpServer server(QStringLiteral("silent-quit"));
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const JobOutcome outcome =
        RunJob(NewTestJob(server.hostPort(), QStringLiteral("you@example.com")), 20000);
    QVERIFY2(outcome.done, "the job still waits for the reply to QUIT");
    QVERIFY(!outcome.sent);
    // The reported error is the recipient refusal, not anything about QUIT.
    QCOMPARE(outcome.error, QStringLiteral("550 5.1.1 No such user here"));
    // QUIT was still sent before the job gave up waiting for its answer.
    QVERIFY(server.commands().contains(QStringLiteral("QUIT")));
}

void TestMailJob::loginWithoutTlsIsRefusedBeforeThePassword() {
    SmtpTestServer::Options options;
    options.login = QStringLiteral("user:secret"); // offered in the clear
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->UserName = QStringLiteral("user");
    job->Password = QStringLiteral("secret");
    const JobOutcome outcome = RunJob(job);
    // The login is offered over a plain connection, so the job must stop before authenticating.
    QVERIFY(!outcome.sent);
    QCOMPARE(outcome.error,
             QStringLiteral("The server offers no encrypted connection (STARTTLS), so the "
                            "password was not sent. Use \"smtps://\" in the server setting, or a "
                            "server that supports STARTTLS."));
    // The server logged no AUTH attempt, so the password never crossed the plain connection.
    QCOMPARE(server.authLog(), QStringList()); // no login was ever tried
    QVERIFY(server.mails().isEmpty());
}

void TestMailJob::loginOverTls_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectedError");
    // The blank and the non-ASCII "ä" in the password check that the credentials are encoded
    // correctly.
    QTest::newRow("right password") << "s3cret ä"
                                    << "";
    QTest::newRow("wrong password") << "wrong"
                                    << "535 5.7.8 Authentication credentials invalid";
}

void TestMailJob::loginOverTls() {
    QFETCH(QString, password);
    QFETCH(QString, expectedError);

    SmtpTestServer::Options options;
    options.cert = m_certs.serverCert;
    options.key = m_certs.serverKey;
    options.login = QStringLiteral("user:s3cret ä");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    // The host has no scheme, so encryption comes from STARTTLS before the login.
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->CAFile = m_certs.caFile;
    job->UserName = QStringLiteral("user");
    job->Password = password;
    const JobOutcome outcome = RunJob(job);
    QVERIFY(outcome.done);
    const QStringList log = server.authLog();
    // Exactly one login attempt is made, for the right password and the wrong one alike, and no
    // retry.
    QCOMPARE(log.size(), 1);
    // The server's log entry shows the user and that TLS was active at login time.
    QVERIFY2(log[0].contains(QStringLiteral(" user tls=True")), qPrintable(log[0]));
    if (expectedError.isEmpty()) {
        QVERIFY2(outcome.sent, qPrintable(describe(outcome)));
        const auto mails = server.mails();
        QCOMPARE(mails.size(), 1);
        QVERIFY(mails[0].authenticated);
    } else {
        // The server's 535 reply is passed on verbatim.
        QCOMPARE(outcome.error, expectedError);
        QVERIFY(server.mails().isEmpty());
    }
}

void TestMailJob::twoJobsRunSideBySide() {
    // The server holds each message until both are being sent, so two jobs that waited for
    // each other would fail.
    SmtpTestServer::Options options;
    options.barrier = 2;
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* first = NewTestJob(server.hostPort(), QStringLiteral("one@example.com"));
    TSendMailThread* second = NewTestJob(server.hostPort(), QStringLiteral("two@example.com"));
    first->ShowProgress = second->ShowProgress = true;
    first->Caption = QStringLiteral("Alarm: One");
    second->Caption = QStringLiteral("Alarm: Two");
    const auto one = WatchJob(first);
    const auto two = WatchJob(second);
    first->Start();
    second->Start();
    // Both progress windows are open at the same time.
    QCOMPARE(progressWindows().size(), 2);
    QVERIFY(WaitForJob(*one));
    QVERIFY(WaitForJob(*two));
    QVERIFY2(one->sent, qPrintable(describe(*one)));
    QVERIFY2(two->sent, qPrintable(describe(*two)));
    QStringList recipients;
    // The arrival order of the two mails is not fixed, so the recipients are sorted before the
    // comparison.
    for (const auto& mail : server.mails())
        recipients << mail.rcptTos;
    recipients.sort();
    QCOMPARE(recipients, QStringList({"one@example.com", "two@example.com"}));
}

void TestMailJob::missingPasswordFailsClearly() {
    // No password given: the job asks the keyring, which a test machine does not have (or
    // which holds nothing for this user). Either way the job ends with a clear text.
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TSendMailThread* job = NewTestJob(server.hostPort(), QStringLiteral("you@example.com"));
    job->UserName = QStringLiteral("nobody-in-the-keyring");
    // The limit here is larger than in the other tests.
    const JobOutcome outcome = RunJob(job, 90000);
    QVERIFY(outcome.done);
    QVERIFY(!outcome.sent);
    // The error names the user in quotes, so the reader knows which account's password is missing.
    QVERIFY2(outcome.error.contains(QStringLiteral("SMTP user \"nobody-in-the-keyring\"")),
             qPrintable(outcome.error));
    QVERIFY(server.mails().isEmpty());
}

// QTEST_MAIN provides main and the application object, which the progress windows and
// topLevelWidgets need.
QTEST_MAIN(TestMailJob)
#include "tst_mailjob.moc"
