// An appointment sent by mail from the Appointments page, through the recipient chooser and the
// real mail job to a real SMTP server.
#include "MailDialogs.h"
#include "TestDates.h"
#include "appointments_ui_support.h"
#include "smtp_support.h"

#include "appointments/AppointmentTexts.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "mail/ui/DesktopMailFrontEnd.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "mail/ui/TfrmEMailSend.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QtTest>

// Each test ends by waiting up to 30 seconds for every mail progress window to close, so a send
// still running cannot spill into the next test.
class TestAppointmentMail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallDesktopMailFrontEnd(); }
    void init() {
        // Now is fixed at Monday 13 May 2024, 10:00, so the body the page sends and the body
        // rebuilt below from Clock::Now() use the same moment.
        Clock::Set(at("2024-05-13 10:00"));
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }
    void cleanup() {
        QTRY_VERIFY_WITH_TIMEOUT(EMailProgressWindows().isEmpty(), 30000);
        // The queue is read before ClearAnswers empties it, and it is checked only after the clock
        // is reset, so a failing check still leaves no answer or fixed time behind.
        const bool pending = DialogSeam::HasQueuedAnswers();
        DialogSeam::ClearAnswers();
        Clock::Reset();
        QVERIFY2(!pending, "a dialog that was expected did not open");
    }

    void appointmentArrivesAsItsMail();
    void cancelledChooserSendsNothing();
};

void TestAppointmentMail::appointmentArrivesAsItsMail() {
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    AppointmentsFixture f(
        {MakeAppointment("Dentist", Weekly, "09:00", 1, 6, 1, 2024, "Dr. Molar", "Main St. 5",
                         0.0625, "Bring the card.\r\nSecond floor.")});
    Settings::Instance().SetMailSender(server.hostPort(), QStringLiteral("Ann"),
                                       QStringLiteral("ann@example.com"));
    f.page().SetAllView(true);
    f.select(QStringLiteral("Dentist"));

    // Queued before the click, since the chooser opens inside btnEMailAppointmentClick and takes
    // this address as its answer.
    AnswerEMailChooser(QStringLiteral("bob@example.org"));
    f.page().btnEMailAppointmentClick();
    // Sending goes on after the click returns, so the test polls the server for up to 30 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(server.mails().size(), 1, 30000);
    const SmtpTestServer::Mail mail = server.mails()[0];
    QCOMPARE(mail.rcptTos, QStringList{"bob@example.org"});
    const QJsonObject decoded = SmtpTestServer::decode(mail.path);
    QCOMPARE(decoded.value("subject").toString(),
             QStringLiteral("Dorvane 98 Appointment/event : Dentist"));
    QCOMPARE(decoded.value("defects").toArray(), QJsonArray());
    QString body = decoded.value("body").toString();
    // Both sides get bare line feeds and are trimmed, so line endings and outer blank lines do not
    // decide the comparison.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString expected = AppointmentMailBody(*f.appointment(QStringLiteral("Dentist")), Clock::Now());
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(body.trimmed(), expected.trimmed());
    // These pin the layout on their own, in case AppointmentMailBody and the sent body change
    // together: tabs after the labels, and the notes' CRLF lines kept as separate lines.
    QVERIFY(body.contains(QStringLiteral("Appointment:\tDentist\nWith:\t\tDr. Molar\n")));
    QVERIFY(body.contains(QStringLiteral("Notes:\nBring the card.\nSecond floor.")));
    QVERIFY(DialogSeam::ShownMessages().isEmpty());
}

void TestAppointmentMail::cancelledChooserSendsNothing() {
    AppointmentsFixture f({MakeAppointment("Dentist", Daily, "12:00")});
    Settings::Instance().SetMailSender(QStringLiteral("127.0.0.1:1"), QString(),
                                       QStringLiteral("ann@example.com"));
    f.select(QStringLiteral("Dentist"));
    // An empty address stands for leaving the chooser without a recipient, so no progress window
    // may open.
    AnswerEMailChooser(QString());
    f.page().btnEMailAppointmentClick();
    QCOMPARE(EMailProgressWindows().size(), 0);
    // Without a selection the chooser does not open at all.
    f.page().RefreshAppointmentList();
    f.page().btnEMailAppointmentClick();
    // No answer is queued for this click, and the short wait gives any dialog or message box time
    // to appear before the check.
    QTest::qWait(200);
    QVERIFY(DialogSeam::ShownMessages().isEmpty());
}

QTEST_MAIN(TestAppointmentMail)
#include "tst_appointment_mail.moc"
