// A mail still on its way when the program ends. The event loop really stops here, which a
// process can do only once, so this test has a program of its own.
#include "TestEnvironment.h"
#include "smtp_support.h"

#include "alarms/Alarm.h"
#include "mail/TSendMailThread.h"

#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestMailClosing : public QObject {
    Q_OBJECT
private slots:
    void closingTheProgramCancelsTheAlarmMail();
};

void TestMailClosing::closingTheProgramCancelsTheAlarmMail() {
    TestEnvironment env;
    // The server takes the connection and never greets: the mail is still waiting for it when
    // the program ends.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));

    // The alarm action's way: the alarm is looked up by its identifier when the report comes.
    TAlarmList alarms;
    auto alarm = std::make_unique<TAlarm>();
    alarm->Name = QStringLiteral("Dentist");
    alarm->LastMessage = QStringLiteral("earlier text");
    alarms.append(QStringLiteral("0A1B2C3D"), std::move(alarm));

    TSendMailThread* job = NewTestJob(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()),
                                      QStringLiteral("you@example.com"));
    job->AlarmID = QStringLiteral("0A1B2C3D");
    const auto outcome = WatchJob(job, true);
    QStringList reports;
    job->OnFailure = [&alarms, &reports, id = job->AlarmID](const QString& error) {
        reports << error;
        const int i = alarms.indexOf(id);
        if (i >= 0)
            alarms.at(i).LastMessage = error;
    };
    job->Start();
    QTRY_VERIFY(outcome->statuses.contains(QStringLiteral("Connecting...")));
    QTest::qWait(300);
    QVERIFY(!outcome->done);

    // The program ends as Terminate ends it: the event loop stops.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    const QString closing = QStringLiteral("Cancelled: the program was closing.");
    QCOMPARE(reports, QStringList(closing));
    QCOMPARE(alarms.at(0).LastMessage, closing);
    QVERIFY(outcome->done); // told before the program went on to end
    QVERIFY(!outcome->sent);
    QCOMPARE(outcome->error, closing);
}

QTEST_GUILESS_MAIN(TestMailClosing)
#include "tst_mailclosing.moc"
