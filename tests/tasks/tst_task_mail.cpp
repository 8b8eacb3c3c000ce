// A task sent by mail from the Tasks page, through the recipient chooser and the real mail job
// to a real SMTP server: the whole main task with its sub-tasks, from whichever of its rows.
#include "MailDialogs.h"
#include "TestEnvironment.h"
#include "smtp_support.h"
#include "tasks_ui_support.h"

#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "mail/ui/TfrmEMailSend.h"
#include "shell/Settings.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskTexts.h"
#include "tasks/ui/TTasksPage.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

namespace {

// Main task Report lists both sub-tasks in its SubTasks, while Other is an unrelated main task
// that the sent body must never mention. Completion, estimate, department and description are set
// so that the mailed fields are not all empty.
QList<TTask> family() {
    TTask main = MakeTask("0000000A", "Report", 2, {}, {"0000000B", "0000000C"});
    main.Completed = 50;
    main.EstDays = 2;
    main.Category = "Sales";
    main.Description = "Buy paper";
    return {main, MakeTask("0000000B", "Draft", 1, "0000000A"),
            MakeTask("0000000C", "Proofread", 3, "0000000A"), MakeTask("0000000D", "Other")};
}

} // namespace

class TestTaskMail : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function, unlike init and cleanup, which run around each
    // one.
    void initTestCase() { InstallDesktopMailFrontEnd(); }
    void init();
    void cleanup();

    void theWholeMainTaskArrives_data();
    void theWholeMainTaskArrives();
    void cancelledChooserSendsNothing();
};

// Both stores are shared between tests, so an answer or a message left by an earlier row could
// otherwise be taken or counted here.
void TestTaskMail::init() {
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
}

void TestTaskMail::cleanup() {
    // The mail job goes on after the test returns, so waiting up to 30 s for its progress windows
    // to close keeps it from overlapping the next test. The queue is read first and emptied before
    // the check, so a failure here leaves no answers behind.
    QTRY_VERIFY_WITH_TIMEOUT(EMailProgressWindows().isEmpty(), 30000);
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestTaskMail::theWholeMainTaskArrives_data() {
    QTest::addColumn<QString>("selected");
    QTest::newRow("from the main task") << "Report";
    QTest::newRow("from a sub-task") << "Proofread";
}

void TestTaskMail::theWholeMainTaskArrives() {
    QFETCH(QString, selected);
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    TasksFixture f(family());
    Settings::Instance().SetMailSender(server.hostPort(), QStringLiteral("Tom Tasks"),
                                       QStringLiteral("tom@example.com"));
    f.select(selected);
    // Built from Report rather than from the selected row, because the sub-task row must mail the
    // same whole family.
    const QString expectedBody = TaskMailBody(f.tasks(), *f.task("Report"));

    // Queued before the click, since the click opens the chooser and takes the next queued answer.
    AnswerEMailChooser(QStringLiteral("ann@example.com"));
    f.page().btnEMailTaskClick();
    // Sending finishes asynchronously, so the server is polled.
    QTRY_COMPARE_WITH_TIMEOUT(server.mails().size(), 1, 30000);
    const SmtpTestServer::Mail mail = server.mails()[0];
    QCOMPARE(mail.rcptTos, QStringList{"ann@example.com"});
    const QJsonObject decoded = SmtpTestServer::decode(mail.path);
    QCOMPARE(decoded.value("subject").toString(), QStringLiteral("Dorvane 98 Task : Report"));
    QString body = decoded.value("body").toString();
    // Both sides get LF line ends so that only the content is compared.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString expected = expectedBody;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The transport may drop the blank line at the very start or end.
    QCOMPARE(body.trimmed(), expected.trimmed());
    // Proofread is second in Report's SubTasks, so it carries number 2.
    QVERIFY(body.contains(QStringLiteral("Sub-Task #2: \tProofread")));
    QVERIFY(!body.contains(QStringLiteral("Other")));
    QVERIFY(DialogSeam::ShownMessages().isEmpty());
}

void TestTaskMail::cancelledChooserSendsNothing() {
    TasksFixture f(family());
    Settings::Instance().SetMailSender(QStringLiteral("127.0.0.1:1"), QString(),
                                       QStringLiteral("tom@example.com"));
    f.select("Report");
    // An empty answer stands for a cancelled chooser. With the sender on loopback port 1, the
    // check rests only on no progress window opening.
    AnswerEMailChooser(QString());
    f.page().btnEMailTaskClick();
    QVERIFY(EMailProgressWindows().isEmpty());
}

QTEST_MAIN(TestTaskMail)
#include "tst_task_mail.moc"
