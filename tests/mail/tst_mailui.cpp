// The recipient chooser, the progress window and the login panel of the E-Mail options.
#include "TestEnvironment.h"
#include "smtp_support.h"

#include "mail/EMailHistory.h"
#include "mail/TSendMailThread.h"
#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/MailLoginPanel.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "mail/ui/TfrmEMailSend.h"
#include "storage/DataFolder.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The default history file in the data folder. It is used only while no EMailFilename setting
// points elsewhere (see chooserHistoryPathFromSettings).
QString historyPath() {
    return DataFilePath(QStringLiteral("EMailHist.dat"));
}

QStringList numbered(int count) {
    QStringList texts;
    for (int n = 1; n <= count; ++n)
        texts << QStringLiteral("u%1@example.com").arg(n);
    return texts;
}

// Answers the next chooser: checks what it offers, types text and presses Ok or Cancel.
void AnswerChooser(const QString& text, bool ok, QStringList* offered = nullptr,
                   QString* shownAtStart = nullptr) {
    // DialogSeam runs the queued answer when the next dialog comes up; any dialog that is not the
    // chooser is rejected. offered and shownAtStart are captured as pointers, so the lists they
    // point to must still exist when the chooser opens. Each caller ensures this by calling Ask in
    // the same scope.
    DialogSeam::QueueAnswer([=](QDialog* dialog) {
        auto* chooser = qobject_cast<TfrmChooseEMail*>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        // Records every item in the list in order, and the edit text as it stood before anything
        // was typed.
        if (offered)
            for (int i = 0; i < chooser->cbEMails->count(); ++i)
                *offered << chooser->cbEMails->itemText(i);
        if (shownAtStart)
            *shownAtStart = chooser->cbEMails->currentText();
        chooser->cbEMails->setEditText(text);
        (ok ? chooser->btnOk : chooser->btnCancel)->click();
        // The dialog's result after the click. When Ok is pressed on text the chooser refuses,
        // this is not Accepted (see chooserRefusesRecipientsItCannotSend).
        return chooser->result();
    });
}

} // namespace

// Checks TfrmChooseEMail, TfrmEMailSend and MailLoginPanel through DialogSeam. Each test queues
// answers for the dialogs it expects, and cleanup fails if any answer goes unused. main removes
// the session bus, so no keyring is available here.
class TestMailUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chooserHistoryRules_data();
    void chooserHistoryRules();
    void chooserRefusesRecipientsItCannotSend_data();
    void chooserRefusesRecipientsItCannotSend();
    void chooserCompletesFromTheFirstCharacter();
    void chooserHistoryPathFromSettings();
    void chooserLeavesUnreadableHistoryAlone();

    void progressWindowFollowsItsJob();

    void loginPanelLoadsWithoutKeyring();
    void loginPanelKeepsPasswordOutOfSettings();
    void testMailGoesToOwnAddress_data();
    void testMailGoesToOwnAddress();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestMailUi::initTestCase() {
    InstallDesktopMailFrontEnd();
}

void TestMailUi::init() {
    m_env = std::make_unique<TestEnvironment>();
    // Each test starts with no queued answers and an empty list of shown messages.
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
}

void TestMailUi::cleanup() {
    // An answer left in the queue means a dialog the test expected never appeared.
    QCOMPARE(DialogSeam::HasQueuedAnswers(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_env.reset();
}

void TestMailUi::chooserHistoryRules_data() {
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("existing entry in other case moves up as stored")
        << QStringList{"a@x.com", "Bob@Example.com", "c@x.com"} << "bob@example.com" << true
        << "Bob@Example.com" << QStringList{"Bob@Example.com", "a@x.com", "c@x.com"};
    QTest::newRow("new text goes on top") << QStringList{"a@x.com"} << "new@x.com" << true
                                          << "new@x.com" << QStringList{"new@x.com", "a@x.com"};
    QTest::newRow("cancel returns nothing, history unchanged")
        << QStringList{"a@x.com", "b@x.com"} << "new@x.com" << false << ""
        << QStringList{"a@x.com", "b@x.com"};
    QTest::newRow("several addresses are one entry")
        << QStringList{"a@x.com"} << "b@x.com, c@x.com" << true << "b@x.com, c@x.com"
        << QStringList{"b@x.com, c@x.com", "a@x.com"};
    // A 100-entry history plus one new entry gives the new entry followed by u1..u99. u100, the
    // oldest, is dropped, so the history holds at most 100 entries.
    QTest::newRow("a full history drops its oldest")
        << numbered(100) << "new@x.com" << true << "new@x.com"
        << QStringList{"new@x.com"} + numbered(99);
    QTest::newRow("the same text twice in the file is offered once")
        << QStringList{"a@x.com", "A@X.com", "b@x.com"} << "b@x.com" << true << "b@x.com"
        << QStringList{"b@x.com", "a@x.com"};
    QTest::newRow("empty text sends nothing")
        << QStringList{"a@x.com"} << "" << true << "" << QStringList{"a@x.com"};
    // One entry can hold several recipients: quoted names and semicolons are kept exactly as
    // typed.
    QTest::newRow("names and semicolons are kept as typed")
        << QStringList{"a@x.com"} << "\"Doe, Jane\" <jane@x.com>;bob@x.com" << true
        << "\"Doe, Jane\" <jane@x.com>;bob@x.com"
        << QStringList{"\"Doe, Jane\" <jane@x.com>;bob@x.com", "a@x.com"};
}

void TestMailUi::chooserHistoryRules() {
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    QFETCH(QStringList, after);

    // The history file is written first, then the answer is queued, and then Ask opens the chooser
    // that consumes it.
    SaveEMailHistory(history, historyPath());
    QStringList offered;
    QString shownAtStart = QStringLiteral("not asked");
    AnswerChooser(typed, ok, &offered, &shownAtStart);
    QCOMPARE(TfrmChooseEMail::Ask(nullptr), result);

    // Builds the expected list: the first spelling of each entry, compared case-insensitively, in
    // file order.
    QStringList unique;
    for (const QString& entry : history)
        if (!unique.contains(entry, Qt::CaseInsensitive))
            unique << entry;
    QCOMPARE(offered, unique);
    // The starting value "not asked" tells a chooser that never opened apart from one that opened
    // with empty edit text.
    QCOMPARE(shownAtStart, QString()); // offered, not chosen
    QCOMPARE(LoadEMailHistory(historyPath()), after);
}

void TestMailUi::chooserRefusesRecipientsItCannotSend_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("parameter after the address")
        << "bob@x.com> NOTIFY=SUCCESS"
        << "The recipient \"bob@x.com> NOTIFY=SUCCESS\" is not an e-mail address: it holds an "
           "angle bracket.";
    QTest::newRow("one good, one wrong")
        << "a@x.com; Jane Doe"
        << "The recipient \"Jane Doe\" is not an e-mail address: it holds a blank.";
    QTest::newRow("unquoted comma in a name")
        << "Doe, Jane <jane@x.com>"
        << "The recipient \"Doe\" is not an e-mail address: it has no \"@\".";
}

void TestMailUi::chooserRefusesRecipientsItCannotSend() {
    QFETCH(QString, typed);
    QFETCH(QString, message);

    SaveEMailHistory({"a@x.com"}, historyPath());
    // Ok is pressed on the wrong text: the dialog says why and stays; the user then cancels.
    bool stayedOpen = false;
    // Captured by reference, since stayedOpen must be read after Ask returns.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* chooser = qobject_cast<TfrmChooseEMail*>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->cbEMails->setEditText(typed);
        chooser->btnOk->click();
        // Read right after Ok: a result other than Accepted means the refused text kept the dialog
        // open.
        stayedOpen = chooser->result() != QDialog::Accepted;
        chooser->btnCancel->click();
        return chooser->result();
    });
    // Answers are used in the order the dialogs appear: the chooser first, then the message box
    // its Ok raises.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    QCOMPARE(TfrmChooseEMail::Ask(nullptr), QString());
    QVERIFY(stayedOpen);
    QCOMPARE(DialogSeam::ShownMessages(), QStringList(message));
    // Refused text adds nothing to the history.
    QCOMPARE(LoadEMailHistory(historyPath()), QStringList{"a@x.com"});
}

void TestMailUi::chooserCompletesFromTheFirstCharacter() {
    SaveEMailHistory({"alice@example.com", "bob@example.com"}, historyPath());
    {
        TfrmChooseEMail chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        chooser.cbEMails->setFocus();
        // Typing "B" completes to the first history entry starting with b in any case. The typed
        // capital is kept and the rest is selected, so further typing replaces the completion.
        QTest::keyClicks(chooser.cbEMails->lineEdit(), QStringLiteral("B"));
        QCOMPARE(chooser.cbEMails->lineEdit()->text(), QStringLiteral("Bob@example.com"));
        QCOMPARE(chooser.cbEMails->lineEdit()->selectedText(), QStringLiteral("ob@example.com"));
        chooser.btnOk->click();
        QCOMPARE(chooser.Recipients(), QStringLiteral("bob@example.com"));
    }
    QCOMPARE(LoadEMailHistory(historyPath()),
             QStringList({"bob@example.com", "alice@example.com"}));
}

void TestMailUi::chooserHistoryPathFromSettings() {
    const QString path = m_env->path(QStringLiteral("Elsewhere.dat"));
    PreferenceStore store;
    // EMailFilename is written under the key that SetProgramKey selects with no argument.
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("EMailFilename"), path);
    SaveEMailHistory({"kept@x.com"}, path);
    QStringList offered;
    AnswerChooser(QStringLiteral("new@x.com"), true, &offered);
    QCOMPARE(TfrmChooseEMail::Ask(nullptr), QStringLiteral("new@x.com"));
    QCOMPARE(offered, QStringList{"kept@x.com"});
    QCOMPARE(LoadEMailHistory(path), QStringList({"new@x.com", "kept@x.com"}));
    // The default history file is never created when the setting points elsewhere.
    QVERIFY(!QFile::exists(historyPath()));
}

void TestMailUi::chooserLeavesUnreadableHistoryAlone() {
    // mkpath makes a folder at the history path, so the chooser cannot read a history file there.
    QVERIFY(QDir().mkpath(historyPath())); // a folder where the file should be
    // This answer comes before the chooser's because the message about the unreadable history
    // appears when the chooser opens, before the chooser itself.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    AnswerChooser(QStringLiteral("new@x.com"), true);
    QCOMPARE(TfrmChooseEMail::Ask(nullptr), QStringLiteral("new@x.com"));
    QCOMPARE(DialogSeam::ShownMessages().size(), 1); // told once, at opening
    // The folder is still there, so saving the history did not replace it.
    QVERIFY(QFileInfo(historyPath()).isDir());
}

void TestMailUi::progressWindowFollowsItsJob() {
    auto* job = new TSendMailThread; // never started: the test plays its part
    job->Caption = QStringLiteral("Note: <b>Shopping</b>");
    // QPointer turns null once the window is deleted, which the end of the test checks.
    QPointer<TfrmEMailSend> window = new TfrmEMailSend(*job);
    window->ShowBesideOthers();
    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget());
    QCOMPARE(window->size(), QSize(349, 126));
    // The caption holds markup but is shown as plain text, so "<b>" appears as typed.
    QCOMPARE(window->lblDesc->text(), job->Caption);
    QCOMPARE(window->lblDesc->textFormat(), Qt::PlainText);
    QVERIFY(window->lblDesc->font().bold());
    QCOMPARE(window->lblAction->text(), QString());

    // Emits status text with 0 and 100 as the range, so 40 becomes the bar's value.
    emit job->StatusChanged(QStringLiteral("Encoding a.bin (10 bytes)"), 0, 100, 40);
    QCOMPARE(window->lblAction->text(), QStringLiteral("Encoding a.bin (10 bytes)"));
    QCOMPARE(window->pbProgress->value(), 40);

    // The window still exists after close, so it can keep showing the job's progress.
    window->close(); // only hides
    QVERIFY(window);
    QVERIFY(!window->isVisible());

    emit job->MailDone(true, QString()); // the job is done: its window goes
    // The window goes through a deferred delete, which is flushed here so the QPointer can be
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The window does not own the job, so the test deletes the job itself.
    delete job;
}

void TestMailUi::loginPanelLoadsWithoutKeyring() {
    PreferenceStore store;
    // SMTPUser is read from the "EMail\" subkey.
    store.SetProgramKey(QStringLiteral("EMail\\"));
    store.WriteValue(QStringLiteral("SMTPUser"), QStringLiteral("jm"));
    MailLoginPanel panel;
    QSignalSpy loaded(&panel, &MailLoginPanel::PasswordLoaded);
    panel.Load();
    QCOMPARE(panel.ebxSMTPUser->text(), QStringLiteral("jm"));
    // The keyring answers later; the panel does not wait for it.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(panel.lblKeyring->text(), QStringLiteral("Reading the password from the keyring..."));
    // Waits up to 90 s for the keyring to fail. It cannot succeed, because main removed the
    // session bus address.
    QVERIFY(loaded.wait(90000));
    QVERIFY2(
        panel.lblKeyring->text().startsWith(QStringLiteral("The desktop keyring is not available")),
        qPrintable(panel.lblKeyring->text()));
    QCOMPARE(panel.ebxSMTPPassword->text(), QString());
}

void TestMailUi::loginPanelKeepsPasswordOutOfSettings() {
    MailLoginPanel panel;
    panel.CurrentSettings = [] {
        return MailSettings{"smtps://mail.example.com", "Jürgen", "j@example.com", {}};
    };
    panel.Load();
    QTest::keyClicks(panel.ebxSMTPUser, QStringLiteral("jm"));
    QTest::keyClicks(panel.ebxSMTPPassword, QStringLiteral("hunter2-secret"));
    // Acknowledges the failure message, which arrives later, once the keyring attempt has failed.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    panel.Save();

    // The user name is saved even though storing the password fails.
    QCOMPARE(MailSettings::Load().SMTPUser, QStringLiteral("jm"));
    // No keyring here: the user is told, and the password goes nowhere else.
    QTRY_COMPARE_WITH_TIMEOUT(DialogSeam::ShownMessages().size(), 1, 90000);
    QVERIFY2(DialogSeam::ShownMessages()[0].startsWith(
                 QStringLiteral("The SMTP password could not be stored in the keyring: ")),
             qPrintable(DialogSeam::ShownMessages()[0]));
    QVERIFY(!TestEnvironment::readFile(m_env->settingsFile()).contains("hunter2"));
    // Every file in the data folder is also searched for the password, not just the settings file.
    const QStringList leftovers =
        QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers)
        QVERIFY(!TestEnvironment::readFile(m_env->path(name)).contains("hunter2"));
}

void TestMailUi::testMailGoesToOwnAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("line");

    QTest::newRow("sent") << "me@example.com" << false << "The test mail went to me@example.com.";
    QTest::newRow("refused by the server")
        << "me@example.com" << true
        << "The test mail failed: 550 5.1.1 <me@example.com>: Recipient address rejected: no "
           "such user here";
    QTest::newRow("no address") << "" << false
                                << "Enter your e-mail address first: the test mail goes to it.";
}

void TestMailUi::testMailGoesToOwnAddress() {
    QFETCH(QString, address);
    QFETCH(bool, refused);
    QFETCH(QString, line);

    SmtpTestServer::Options options;
    if (refused)
        options.reject = QStringLiteral("me@");
    SmtpTestServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    MailLoginPanel panel;
    const QString host = server.hostPort();
    // The lambda keeps its own copies of host and address, so the panel can call it at any time
    // during the test.
    panel.CurrentSettings = [host, address] {
        return MailSettings{host, QStringLiteral("Jürgen Müller"), address, {}};
    };
    // The result is shown on lblTestMail, which is polled for up to 30 s.
    panel.btnSendTestMail->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel.lblTestMail->text(), line, 30000);
    QCOMPARE(DialogSeam::ShownMessages(), QStringList()); // told on the panel, not in a box

    const auto mails = server.mails();
    // With no address, or with the recipient refused, no mail may reach the server.
    if (address.isEmpty() || refused) {
        QVERIFY(mails.isEmpty());
        return;
    }
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].rcptTos, QStringList{address});
    // Decodes the stored mail into JSON fields for the checks below.
    const QJsonObject mail = SmtpTestServer::decode(mails[0].path);
    QCOMPARE(mail.value("from_name").toString(), QStringLiteral("Jürgen Müller"));
    QCOMPARE(mail.value("from_address").toString(), address);
    QCOMPARE(mail.value("subject").toString(), QStringLiteral("Dorvane 98 test mail"));
}

// No secret service for this test: the keyring is missing, as on a headless machine.
int main(int argc, char** argv) {
    // Both are removed before QApplication is built, so this process has no session bus and
    // therefore no keyring.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    TestMailUi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mailui.moc"
