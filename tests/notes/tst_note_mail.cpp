// A note sent by mail from the Notes page, through the recipient chooser and the real mail job
// to a real SMTP server.
#include "MailDialogs.h"
#include "TestEnvironment.h"
#include "notes_ui_support.h"
#include "smtp_support.h"

#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "mail/ui/TfrmEMailSend.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/ItemListModel.h"
#include "shell/Settings.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QtTest>

namespace {

// The mail job reads the user's mail settings itself.
void useServer(const SmtpTestServer& server) {
    // The test server's host and port become the mail sender's server, and the name and address
    // set here come back as the mail's envelope sender, from_name and from_address checked below.
    Settings::Instance().SetMailSender(server.hostPort(), QStringLiteral("Nora Notes"),
                                       QStringLiteral("nora@example.com"));
}

} // namespace

// Each test queues its dialog answers before the click that opens the dialog; init empties the
// queue beforehand and cleanup checks afterwards that every queued answer was used.
class TestNoteMail : public QObject {
    Q_OBJECT
private slots:
    // Installed once for the whole run, before any test clicks a mail command.
    void initTestCase();
    void init();
    void cleanup();

    void noteArrivesAsItsMail_data();
    void noteArrivesAsItsMail();
    void cancelledChooserSendsNothing();
    void failedMailIsShown();
};

void TestNoteMail::initTestCase() {
    InstallDesktopMailFrontEnd();
}

// Answers and recorded messages left by an earlier test would otherwise be taken by this one.
void TestNoteMail::init() {
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
}

void TestNoteMail::cleanup() {
    // Every job ends and takes its progress window with it.
    QTRY_VERIFY_WITH_TIMEOUT(EMailProgressWindows().isEmpty(), 30000);
    // Read before ClearAnswers empties the queue; an answer still queued means a dialog the test
    // expected never opened.
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    // Checked only after clearing, so a failure here still leaves the next test an empty queue.
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

// Rows cover CR LF line breaks with a tab, an empty name, two recipients with non-ASCII text, and
// lines that begin with dots, which SMTP's transparency rule alters in transit and the receiving
// side must restore.
void TestNoteMail::noteArrivesAsItsMail_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QStringList>("to");

    QTest::newRow("plain") << "Shopping"
                           << "Milk\r\nBread\r\n\tEggs x6"
                           << "ann@example.com" << QStringList{"ann@example.com"};
    // The subject ends with the separator and nothing after it.
    QTest::newRow("empty name") << ""
                                << "Just text"
                                << "ann@example.com" << QStringList{"ann@example.com"};
    // The recipients text is separated by a comma and a space; to lists the envelope recipients
    // expected, in the same order.
    QTest::newRow("two recipients, accents")
        << "Grüße an Jürgen"
        << "Schöne Grüße\r\n€ 5"
        << "ann@example.com, bob@example.org" << QStringList{"ann@example.com", "bob@example.org"};
    QTest::newRow("dots and blank lines") << "Plan"
                                          << ".\r\n..x\r\n\r\nend"
                                          << "ann@example.com" << QStringList{"ann@example.com"};
}

void TestNoteMail::noteArrivesAsItsMail() {
    QFETCH(QString, name);
    QFETCH(QString, contents);
    QFETCH(QString, recipients);
    QFETCH(QStringList, to);
    // Each row starts its own server; if it cannot start, its errorText is the failure message.
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    // The second note is there to show that only the selected note is sent.
    NotesFixture f({MakeNote(name, 1, contents),
                    MakeNote(QStringLiteral("zzz other"), 2, QStringLiteral("Not this one"))});
    useServer(server);
    f.select(name);

    // Queued before the click, since the chooser opens during the click handler and takes this
    // text as the recipients.
    AnswerEMailChooser(recipients);
    f.page().btnEMailNoteClick();
    // Sent in the background, with its progress window meanwhile.
    QString progressTitle;
    // Read right after the click returns, while the job still runs in the background; if no
    // progress window is found, the title stays empty and the comparison below fails.
    if (const QList<TfrmEMailSend*> windows = EMailProgressWindows(); !windows.isEmpty())
        progressTitle = windows[0]->findChild<QLabel*>(QStringLiteral("lblDesc"))->text();
    // Polls until the server holds exactly one mail, for at most 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(server.mails().size(), 1, 30000);
    QCOMPARE(progressTitle, QStringLiteral("Note: ") + name);

    const SmtpTestServer::Mail mail = server.mails()[0];
    QCOMPARE(mail.mailFrom, QStringLiteral("nora@example.com"));
    QCOMPARE(mail.rcptTos, to);
    // decode reads the stored message into named fields such as subject, from_name, body and
    // defects.
    const QJsonObject decoded = SmtpTestServer::decode(mail.path);
    // The subject is a fixed prefix ending in " : " followed by the note's name, so the "empty
    // name" row expects the prefix alone.
    QCOMPARE(decoded.value("subject").toString(), QStringLiteral("Dorvane 98 Note : ") + name);
    QCOMPARE(decoded.value("from_name").toString(), QStringLiteral("Nora Notes"));
    QCOMPARE(decoded.value("from_address").toString(), QStringLiteral("nora@example.com"));
    // An empty defects array means the message parsed without any reported problem.
    QCOMPARE(decoded.value("defects").toArray(), QJsonArray());
    // The body is the note's text, line for line.
    QString body = decoded.value("body").toString();
    // Line ends are normalised on both sides before comparing, whatever form the decoded body
    // uses.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString expected = contents;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A single trailing line break added to the body in transit is dropped, but only when the
    // note's own text did not end with one.
    if (body.endsWith(u'\n') && !expected.endsWith(u'\n'))
        body.chop(1);
    QCOMPARE(body, expected);
    // A successful send reports nothing to the user.
    QVERIFY(DialogSeam::ShownMessages().isEmpty());
}

void TestNoteMail::cancelledChooserSendsNothing() {
    NotesFixture f({MakeNote(QStringLiteral("Plan"))});
    // No test server is started here; the test counts progress windows and shown messages instead
    // of mails.
    Settings::Instance().SetMailSender(QStringLiteral("127.0.0.1:1"), QString(),
                                       QStringLiteral("nora@example.com"));
    f.select(QStringLiteral("Plan"));
    const auto jobsBefore = EMailProgressWindows().size();
    // A null string cancels the chooser, whereas the empty string queued next is Ok with no
    // recipients typed.
    AnswerEMailChooser(QString());
    f.page().btnEMailNoteClick();
    // An empty recipients text after Ok is no mail either.
    AnswerEMailChooser(QStringLiteral(""));
    f.page().btnEMailNoteClick();
    // Neither click may have started a job, so the number of progress windows is unchanged.
    QCOMPARE(EMailProgressWindows().size(), jobsBefore);
    // Waits 200 ms so that a message reported a little later would still be seen.
    QTest::qWait(200);
    QVERIFY(DialogSeam::ShownMessages().isEmpty()); // nothing sent, nothing reported
}

void TestNoteMail::failedMailIsShown() {
    SmtpTestServer::Options options;
    // The server refuses the recipient "nobody", so the job fails at the recipient step.
    options.reject = QStringLiteral("nobody");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    NotesFixture f({MakeNote(QStringLiteral("Plan"), 2, QStringLiteral("Text"))});
    useServer(server);
    f.select(QStringLiteral("Plan"));

    AnswerEMailChooser(QStringLiteral("nobody@example.com"));
    // Queued second, for the error box that follows the chooser.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    f.page().btnEMailNoteClick();
    // The error box is shown only after the job fails in the background, hence the wait of up to
    // 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(DialogSeam::ShownMessages().size(), 1, 30000);
    // The message is a fixed prefix, a line break and the server's rejection reply, word for word.
    QCOMPARE(DialogSeam::ShownMessages()[0],
             QStringLiteral("There was an error sending e-mail:\n550 5.1.1 <nobody@example.com>: "
                            "Recipient address rejected: no such user here"));
    // A rejected recipient leaves the server with no stored mail.
    QVERIFY(server.mails().isEmpty());
}

QTEST_MAIN(TestNoteMail)
#include "tst_note_mail.moc"
