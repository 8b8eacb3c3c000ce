/*
 * Checks that an alarm popup also posts a desktop notification over D-Bus, using a fake service on
 * a private bus. initTestCase starts the bus once and exports NotificationService's slots at the
 * standard path on a second connection. Tests claim the well-known name only when they want a
 * service present, and cleanup releases it again. Each test fires an alarm by setting Clock and
 * calling tmrAlarmsTimer, then reads what the fake recorded or sends it ActionInvoked signals.
 * init clears the records and closes the windows, so every test starts with none.
 */
#include "alarms_ui_support.h"
#include "bus_support.h"

#include "alarms/AlarmSnoozes.h"
#include "alarms/ui/DesktopAlarmFrontEnd.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtTest>

using namespace alarms_test;

namespace {

// A notification service as small as it gets: it keeps what it is sent and answers with numbers
// of its own.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The arguments of one Notify call, kept for comparison; replacesId, icon and timeout are
    // dropped.
    struct Received {
        QString appName, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Received> notified;
    // Ids passed to CloseNotification, in arrival order.
    QList<uint> closed;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(timeout);
        notified.append({appName, summary, body, actions, hints});
        // The id is 100 plus the count after appending, so a test's first notification gets 101
        // and its second 102. init clears notified, which restarts the numbering and lets the
        // tests hard-code 101.
        return uint(100 + notified.size());
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

} // namespace

// Each popup also posts a desktop notification, through a service on a private bus: what the
// service is sent, its actions acting on the popup, the option, and a desktop without a service.
class TestAlarmNotifications : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Without a daemon the whole test case is skipped, not failed.
        if (!m_bus.start())
            QSKIP("dbus-daemon is not available");
        m_serviceBus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("service"));
        QVERIFY(m_serviceBus.isConnected());
        // Only the object is exported here, not the well-known name, so no service is reachable
        // until registerService claims it.
        QVERIFY(m_serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            &m_service, QDBusConnection::ExportAllSlots));
    }
    void init() {
        closeAlarmWindows();
        m_service.notified.clear();
        m_service.closed.clear();
    }
    void cleanup() {
        closeAlarmWindows();
        // Releasing the name leaves the next test without a service unless it registers one
        // itself.
        m_serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void withoutAServiceThePopupStillShows() {
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Tea"), Daily));
        Clock::Set(at(2024, 6, 3, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        // The failed call's answer comes and goes without a trace.
        QTest::qWait(200);
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QVERIFY(m_service.notified.isEmpty());
    }

    void eachPopupPostsANotification() {
        registerService();
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Tea <b>now</b>"), Daily);
        alarm.Description = QStringLiteral("Green & black\r\nnot <i>red</i>");
        organizer.add(alarm);
        Clock::Set(at(2024, 6, 3, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        // The call crosses the bus, so it only shows up once the event loop has run, hence QTRY.
        QTRY_COMPARE(m_service.notified.size(), 1);
        const NotificationService::Received& got = m_service.notified.first();
        QCOMPARE(got.appName, QStringLiteral("Dorvane 98"));
        QCOMPARE(got.summary, QStringLiteral("Tea <b>now</b>"));
        // Shown as written, whatever markup the service reads.
        QCOMPARE(got.body, QStringLiteral("Green &amp; black\nnot &lt;i&gt;red&lt;/i&gt;"));
        QCOMPARE(got.actions,
                 (QStringList{QStringLiteral("dismiss"), QStringLiteral("Dismiss"),
                              QStringLiteral("snooze-10"), QStringLiteral("Snooze 10 minutes")}));

        // Closing the popup takes the notification away.
        closeAlarmWindows();
        // 101 is the id this test's single Notify returned, as traced in
        // NotificationService::Notify.
        QTRY_COMPARE(m_service.closed, QList<uint>{101});
    }

    void theNotificationsActionsActOnThePopup_data() {
        QTest::addColumn<QString>("action");
        // The number of snooze entries expected after the action; the unknown action "open"
        // expects the popup to stay.
        QTest::addColumn<int>("snoozes");
        QTest::newRow("Dismiss") << QStringLiteral("dismiss") << 0;
        QTest::newRow("Snooze 10 minutes") << QStringLiteral("snooze-10") << 1;
        QTest::newRow("unknown") << QStringLiteral("open") << 0;
    }
    void theNotificationsActionsActOnThePopup() {
        QFETCH(QString, action);
        QFETCH(int, snoozes);
        registerService();
        Organizer organizer;
        organizer.add(makeAlarm(QStringLiteral("Tea"), Daily));
        Clock::Set(at(2024, 6, 3, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QTRY_COMPARE(m_service.notified.size(), 1);
        // Its number is known once the answer has come back.
        QTest::qWait(100);

        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        // 101 is the id of the only notification, so the signal names the popup's notification.
        signal << uint(101) << action;
        QVERIFY(m_serviceBus.send(signal));
        // An unknown action gives nothing to wait for, so a fixed pause is used and the snooze
        // checks are skipped.
        if (action == QLatin1String("open")) {
            QTest::qWait(200);
            QCOMPARE(openWindows<TfrmPopup>().size(), 1);
            return;
        }
        QTRY_COMPARE(openWindows<TfrmPopup>().size(), 0);
        QCOMPARE(organizer.scheduler().Snoozes().Entries().size(), snoozes);
        if (snoozes)
            QCOMPARE(organizer.scheduler().Snoozes().Entries().first().Due,
                     at(2024, 6, 3, 10, 10, 5));
    }

    void theOptionSwitchesThemOff() {
        registerService();
        Organizer organizer;
        // The service name is owned here, so an empty record can only come from the switched-off
        // option.
        Settings::Instance().SetDesktopNotifications(false);
        organizer.add(makeAlarm(QStringLiteral("Tea"), Daily));
        Clock::Set(at(2024, 6, 3, 10, 0, 5));
        organizer.scheduler().tmrAlarmsTimer();
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
        QTest::qWait(200);
        QVERIFY(m_service.notified.isEmpty());
    }

private:
    void registerService() {
        QVERIFY(m_serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    PrivateBus m_bus;
    // An unconnected placeholder until initTestCase replaces it with the real connection.
    QDBusConnection m_serviceBus{QString()};
    NotificationService m_service;
};

QTEST_MAIN(TestAlarmNotifications)
#include "tst_alarm_notifications.moc"
