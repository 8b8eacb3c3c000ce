// Two-way sync of appointments and tasks with a real Radicale, the python caldav module being
// the other side.
#include "sync_support.h"

#include "TestEnvironment.h"
#include "alarms/AlarmKind.h"
#include "appointments/ReminderAlarm.h"
#include "shell/OrganizerData.h"
#include "storage/UniqueId.h"
#include "sync/SyncState.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

// The organizer's side: its lists, files in a folder of their own, and one sync at a time.
struct Organizer {
    // Gives this organizer a data folder of its own, so tests do not share files.
    TestEnvironment env;
    OrganizerData data;
    SyncAccount account;

    Organizer() {
        // Each list file is placed in the test's folder; the sync state file is expected beside
        // them.
        data.AppointmentFilePath = env.path(QStringLiteral("Appointments.dat"));
        data.TaskFilePath = env.path(QStringLiteral("Tasks.dat"));
        data.NoteFilePath = env.path(QStringLiteral("Notes.dat"));
        data.AlarmFilePath = env.path(QStringLiteral("Alarms.dat"));
        // Sync requests give up after 10 s.
        account.timeoutMs = 10000;
    }

    TAppointment& addAppointment(const QString& name, int reminder = -1) {
        auto a = std::make_unique<TAppointment>();
        a->UniqueID = NewUniqueID(data.AppointmentList);
        a->Name = name;
        a->Type = Once;
        a->Day = 14;
        a->Month = 3;
        a->Year = 2030;
        // Time is a fraction of a day: 9.5 / 24 is 09:30.
        a->Time = 9.5 / 24;
        a->StartFrom = -1;
        // With no reminder asked for, the lead time is still set to 5 minutes, but no alarm is
        // created.
        a->MinBefore = reminder >= 0 ? reminder : 5;
        TAppointment& added = data.AppointmentItems.Append(std::move(a));
        // Only a non-negative reminder creates an alarm, so addAppointment(name) leaves the alarm
        // list unchanged.
        if (reminder >= 0)
            CreateReminderAlarm(data.AlarmItems, added, reminder);
        return added;
    }
    TTask& addTask(const QString& name) {
        auto t = std::make_unique<TTask>();
        t->UniqueID = NewUniqueID(data.TaskList);
        t->Name = name;
        return data.TaskItems.Append(std::move(t));
    }
    // Returns the first appointment with that name, or null; the pointer is into the list and is
    // only valid until the list changes.
    TAppointment* appointment(const QString& name) {
        for (int i = 0; i < data.AppointmentList.count(); ++i)
            if (data.AppointmentList.at(i).Name == name)
                return &data.AppointmentList.at(i);
        return nullptr;
    }
    // Appointments and tasks together, sorted, so tests compare sets of names whatever the order
    // of the lists.
    QStringList names() const {
        QStringList names;
        for (int i = 0; i < data.AppointmentList.count(); ++i)
            names << data.AppointmentList.at(i).Name;
        for (int i = 0; i < data.TaskList.count(); ++i)
            names << data.TaskList.at(i).Name;
        names.sort();
        return names;
    }
    // Each call builds a fresh CalDavSync over the same data and account; changes gives local
    // change times keyed by SyncState::Key.
    SyncResult sync(QHash<QString, QDateTime> changes = {}) {
        CalDavSync run(data, account);
        run.LocalChanges = changes;
        return RunSync(run);
    }
};

// A server of the test's own making for what Radicale never does: say nothing, answer
// garbage, or ask for a login over plain http. It notes whether a password ever came.
class HostileServer : public QObject {
public:
    // Listens on a free local port; every chunk of data that arrives on any connection is answered
    // by answer().
    enum Mode { Silent, Garbage, LoginOverHttp };
    explicit HostileServer(Mode mode) : m_mode(mode) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/cal/").arg(m_server.serverPort());
    }
    bool sawPassword = false;

private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        // Lower-casing and the leading newline match an Authorization header at the start of any
        // line, in any case.
        if (request.toLower().contains("\nauthorization:"))
            sawPassword = true;
        switch (m_mode) {
        // No reply at all, so the client can only run into its timeout.
        case Silent:
            return;
        case Garbage:
            // Content-Length 21 is exactly the body: 3 + 14 + 3 characters and the newline.
            socket->write("HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                          "Content-Length: 21\r\n\r\n<<<this is no xml>>>\n");
            return;
        case LoginOverHttp:
            // Asks for Basic login over plain http, which a client should refuse in order to keep
            // the password out of the clear.
            socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cal\"\r\n"
                          "Content-Length: 0\r\n\r\n");
            return;
        }
    }
    Mode m_mode;
    QTcpServer m_server;
};

} // namespace

class TestCalDavSync : public QObject {
    Q_OBJECT
private slots:
    void init();
    void itemsMadeOnEachSideAppearOnTheOther();
    void changesOnEachSideReachTheOther();
    void deletesOnEachSideReachTheOther();
    void conflictKeepsTheOtherVersionAsACopy_data();
    void conflictKeepsTheOtherVersionAsACopy();
    void serverStoppedMidSyncLosesNothing();
    void brokenServerGivesAStatus_data();
    void brokenServerGivesAStatus();
    void loginOverHttps_data();
    void loginOverHttps();

private:
    // A fresh Radicale with one empty calendar, and the peer pointed at it.
    bool startServer(RadicaleServer& server, CalDavPeer& peer, Organizer& organizer);
};

void TestCalDavSync::init() {
    // Checks only for the radicale program; the server itself is started through python.
    if (!QFile::exists(QStringLiteral("/usr/bin/radicale")))
        QSKIP("Radicale is not installed (scripts/setup installs it)");
}

// Starts the server without a login, so over http and open to anyone, then makes the calendar
// "cal/" through the peer and points the organizer at the same URL.
bool TestCalDavSync::startServer(RadicaleServer& server, CalDavPeer& peer, Organizer& organizer) {
    if (!server.start()) {
        qWarning() << server.error();
        return false;
    }
    peer.url = server.baseUrl() + QStringLiteral("cal/");
    if (!peer.makeCalendar()) {
        qWarning() << peer.lastError;
        return false;
    }
    organizer.account.url = QUrl(peer.url);
    return true;
}

void TestCalDavSync::itemsMadeOnEachSideAppearOnTheOther() {
    RadicaleServer server;
    CalDavPeer peer;
    Organizer organizer;
    QVERIFY(startServer(server, peer, organizer));
    organizer.addAppointment(QStringLiteral("Dentist"), 15);
    organizer.addTask(QStringLiteral("File the taxes"));
    QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("event"),
                     QStringLiteral("Lunch with Ada")));
    QVERIFY(
        peer.put(QStringLiteral("phone-2"), QStringLiteral("todo"), QStringLiteral("Buy milk")));

    const SyncResult result = organizer.sync();
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    // Two items came from the peer and two went up from here.
    QCOMPARE(result.received, 2);
    QCOMPARE(result.sent, 2);
    QCOMPARE(peer.summaries(),
             QStringList({"Buy milk", "Dentist", "File the taxes", "Lunch with Ada"}));
    QCOMPARE(organizer.names(),
             QStringList({"Buy milk", "Dentist", "File the taxes", "Lunch with Ada"}));
    // The event from the phone is an appointment with its time; the dentist kept its reminder.
    const TAppointment* lunch = organizer.appointment(QStringLiteral("Lunch with Ada"));
    QVERIFY(lunch);
    QCOMPARE(lunch->Year, quint16(2030));
    QVERIFY(HasReminderAlarm(organizer.data.AlarmList,
                             *organizer.appointment(QStringLiteral("Dentist"))));

    // A second sync has nothing to do, and the state file is its own, beside the data files.
    const SyncResult again = organizer.sync();
    QVERIFY2(again.ok, qPrintable(again.Summary()));
    QCOMPARE(again.received + again.sent + again.conflicts, 0);
    SyncState state(SyncState::FilePathFor(organizer.env.dataFolder()));
    QVERIFY(state.Load());
    // Four entries, one for each item now on both sides.
    QCOMPARE(state.Entries().size(), 4);
}

void TestCalDavSync::changesOnEachSideReachTheOther() {
    RadicaleServer server;
    CalDavPeer peer;
    Organizer organizer;
    QVERIFY(startServer(server, peer, organizer));
    TTask& task = organizer.addTask(QStringLiteral("Call mum"));
    QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("event"), QStringLiteral("Meeting"),
                     {}, 10));
    // The first sync brings the meeting and its reminder lead time of 10 minutes.
    QVERIFY(organizer.sync().ok);
    const TAppointment* meeting = organizer.appointment(QStringLiteral("Meeting"));
    QVERIFY(meeting);
    QCOMPARE(meeting->MinBefore, 10);

    task.Name = QStringLiteral("Call mum and dad");
    // NotifyChanged marks the task as changed here, so the next sync sends it.
    organizer.data.TaskItems.NotifyChanged(&task);
    // The same uid with a new summary and lead time is an edit on the server, not a new item.
    QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("event"),
                     QStringLiteral("Board meeting"), {}, 20));
    const SyncResult result = organizer.sync();
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    QCOMPARE(result.sent, 1);
    QCOMPARE(result.received, 1);
    // The two edits touch different items, so neither counts as a conflict.
    QCOMPARE(result.conflicts, 0);
    QCOMPARE(peer.summaries(), QStringList({"Board meeting", "Call mum and dad"}));
    QCOMPARE(organizer.names(), QStringList({"Board meeting", "Call mum and dad"}));
    // The reminder follows its appointment: its name and its new lead time.
    meeting = organizer.appointment(QStringLiteral("Board meeting"));
    QVERIFY(meeting);
    QCOMPARE(meeting->MinBefore, 20);
    const int reminder = FindReminderAlarm(organizer.data.AlarmList, *meeting);
    QVERIFY(reminder >= 0);
    QVERIFY2(organizer.data.AlarmList.at(reminder).Name.contains(QStringLiteral("Board meeting")),
             qPrintable(organizer.data.AlarmList.at(reminder).Name));
}

void TestCalDavSync::deletesOnEachSideReachTheOther() {
    RadicaleServer server;
    CalDavPeer peer;
    Organizer organizer;
    QVERIFY(startServer(server, peer, organizer));
    TAppointment& here = organizer.addAppointment(QStringLiteral("Goes here"));
    organizer.addAppointment(QStringLiteral("Stays"));
    QVERIFY(
        peer.put(QStringLiteral("phone-1"), QStringLiteral("event"), QStringLiteral("Goes there")));
    QVERIFY(organizer.sync().ok);
    const TAppointment* there = organizer.appointment(QStringLiteral("Goes there"));
    QVERIFY(there);
    // The reminder is made here after the first sync, so the second sync has a change to send.
    QVERIFY(CreateReminderAlarm(organizer.data.AlarmItems, *there, 30));
    QVERIFY(organizer.sync().ok); // the reminder went up with it

    organizer.data.AppointmentItems.Remove(&here);
    QVERIFY(peer.remove(QStringLiteral("phone-1")));
    // Only "Goes there" has an alarm, since "Goes here" was added without a reminder, so exactly
    // one alarm should go.
    const int alarmsBefore = organizer.data.AlarmList.count();
    const SyncResult result = organizer.sync();
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    // One item deleted here because the server lost it, and one deleted on the server because it
    // went here.
    QCOMPARE(result.removedHere, 1);
    QCOMPARE(result.removedThere, 1);
    QCOMPARE(peer.summaries(), QStringList({"Stays"}));
    QCOMPARE(organizer.names(), QStringList({"Stays"}));
    // Its reminder went with the appointment deleted on the server.
    QCOMPARE(organizer.data.AlarmList.count(), alarmsBefore - 1);
}

void TestCalDavSync::conflictKeepsTheOtherVersionAsACopy_data() {
    QTest::addColumn<QString>("serverChangedAt");
    QTest::addColumn<QDateTime>("changedHereAt");
    QTest::addColumn<QStringList>("onServer");
    QTest::addColumn<QStringList>("here");
    // The side whose change is older keeps its version as a copy with this suffix, and both sides
    // end up with both items.
    const QString copy = QStringLiteral(" (conflict copy)");
    // The server's time is a year after the local change, so the server's title wins.
    QTest::newRow("server newer") << "20350101T120000Z"
                                  << QDateTime(QDate(2034, 1, 1), QTime(12, 0), QTimeZone::utc())
                                  << QStringList{"Phone title", "Title here" + copy}
                                  << QStringList{"Phone title", "Title here" + copy};
    // The local change is a year after the server's, so the local title wins.
    QTest::newRow("here newer") << "20340101T120000Z"
                                << QDateTime(QDate(2035, 1, 1), QTime(12, 0), QTimeZone::utc())
                                << QStringList{"Phone title" + copy, "Title here"}
                                << QStringList{"Phone title" + copy, "Title here"};
}

void TestCalDavSync::conflictKeepsTheOtherVersionAsACopy() {
    QFETCH(QString, serverChangedAt);
    QFETCH(QDateTime, changedHereAt);
    QFETCH(QStringList, onServer);
    QFETCH(QStringList, here);
    RadicaleServer server;
    CalDavPeer peer;
    Organizer organizer;
    QVERIFY(startServer(server, peer, organizer));
    TTask& task = organizer.addTask(QStringLiteral("Original"));
    QVERIFY(organizer.sync().ok);
    // The only item on the server is the task sent by the first sync.
    const QString uid = peer.list().at(0).toObject().value(QStringLiteral("uid")).toString();

    task.Name = QStringLiteral("Title here");
    organizer.data.TaskItems.NotifyChanged(&task);
    // Both sides now change the same item between syncs, with the server's last-modified time
    // taken from the row.
    QVERIFY(peer.put(uid, QStringLiteral("todo"), QStringLiteral("Phone title"), serverChangedAt));
    // The local change time comes in through LocalChanges under the task's sync key.
    const SyncResult result =
        organizer.sync({{SyncState::Key(QStringLiteral("task"), task.UniqueID), changedHereAt}});
    QVERIFY2(result.ok, qPrintable(result.Summary()));
    QCOMPARE(result.conflicts, 1);
    QCOMPARE(organizer.names(), here);
    QCOMPARE(peer.summaries(), onServer);
    // Settled: the next sync finds nothing to do.
    const SyncResult again = organizer.sync();
    QVERIFY2(again.ok, qPrintable(again.Summary()));
    QCOMPARE(again.conflicts + again.sent + again.received, 0);
}

void TestCalDavSync::serverStoppedMidSyncLosesNothing() {
    RadicaleServer server;
    CalDavPeer peer;
    Organizer organizer;
    QVERIFY(startServer(server, peer, organizer));
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        // Zero-padded to two digits, so a sorted list keeps numeric order.
        const QString name = QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'));
        organizer.addTask(name);
        expected << name;
    }
    QVERIFY(peer.put(QStringLiteral("phone-1"), QStringLiteral("event"),
                     QStringLiteral("From the phone")));
    expected << QStringLiteral("From the phone");
    expected.sort();

    // The server dies after it stored a few of the items.
    CalDavSync first(organizer.data, organizer.account);
    QTimer watch;
    const QString calendarFolder = server.storage() + QStringLiteral("/collection-root/cal");
    // Polls every millisecond and kills the server once ten items are stored as .ics files,
    // partway through the upload.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (QDir(calendarFolder).entryList({QStringLiteral("*.ics")}, QDir::Files).size() >= 10) {
            watch.stop();
            server.kill();
        }
    });
    watch.start(1);
    const SyncResult broken = RunSync(first);
    watch.stop();
    QVERIFY(!broken.ok);
    // The failure message names the server's address.
    QVERIFY2(broken.Summary().contains(QStringLiteral("127.0.0.1")), qPrintable(broken.Summary()));
    QCOMPARE(organizer.names(), expected); // nothing lost here

    // It comes back on the same port and storage, holding the items stored before the kill.
    QVERIFY(server.start());
    const SyncResult resumed = organizer.sync();
    QVERIFY2(resumed.ok, qPrintable(resumed.Summary()));
    QCOMPARE(resumed.conflicts, 0);
    // The resumed sync neither duplicates items nor makes conflict copies of the ones stored
    // before the kill.
    QCOMPARE(organizer.names(), expected); // no copies, nothing twice
    QCOMPARE(peer.summaries(), expected);
}

void TestCalDavSync::brokenServerGivesAStatus_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    // With timeoutMs 1000 below, the message reads "1 seconds".
    QTest::newRow("silent") << int(HostileServer::Silent) << "did not answer within 1 seconds";
    QTest::newRow("garbage") << int(HostileServer::Garbage) << "cannot be read";
    QTest::newRow("login over http")
        << int(HostileServer::LoginOverHttp) << "the password is sent only over https";
}

void TestCalDavSync::brokenServerGivesAStatus() {
    QFETCH(int, mode);
    QFETCH(QString, status);
    HostileServer server{HostileServer::Mode(mode)};
    Organizer organizer;
    organizer.addAppointment(QStringLiteral("Kept"));
    organizer.account.url = QUrl(server.url());
    // Credentials are set so that the test can check they are never sent, whatever the server
    // answers.
    organizer.account.user = QStringLiteral("ada");
    organizer.account.password = QStringLiteral("secret");
    organizer.account.timeoutMs = 1000;
    const SyncResult result = organizer.sync();
    QVERIFY(!result.ok);
    QVERIFY2(result.Summary().contains(status), qPrintable(result.Summary()));
    // The password is not sent in any mode, not even after the 401 over http.
    QVERIFY(!server.sawPassword);
    // A failed sync leaves local data untouched.
    QCOMPARE(organizer.names(), QStringList{"Kept"});
}

void TestCalDavSync::loginOverHttps_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("trustAuthority");
    // Only the first row succeeds.
    QTest::addColumn<QString>("failure"); // empty: the sync succeeds
    QTest::newRow("right password") << "s3cret" << true << QString();
    QTest::newRow("wrong password") << "guess" << true << "refused the login of ada";
    QTest::newRow("certificate not trusted") << "s3cret" << false << "cannot be trusted";
}

void TestCalDavSync::loginOverHttps() {
    QFETCH(QString, password);
    QFETCH(bool, trustAuthority);
    QFETCH(QString, failure);
    TestAuthority authority;
    // Skipped when openssl is missing or the certificates cannot be made.
    if (!authority.make())
        QSKIP(qPrintable(authority.error));
    RadicaleServer server;
    // A login makes the server use https with the authority's server certificate.
    QVERIFY2(server.start(
                 {QStringLiteral("ada"), QStringLiteral("s3cret"), authority.cert, authority.key}),
             qPrintable(server.error()));
    CalDavPeer peer;
    // The peer uses the right password and trusts the CA, so the calendar exists for every row; it
    // lies under the user's own collection, as the rights file requires.
    peer.url = server.baseUrl() + QStringLiteral("ada/work/");
    peer.user = QStringLiteral("ada");
    peer.password = QStringLiteral("s3cret");
    peer.ca = authority.caFile;
    QVERIFY2(peer.makeCalendar(), qPrintable(peer.lastError));

    Organizer organizer;
    organizer.addAppointment(QStringLiteral("Over https"));
    // The server's address only: the calendar is found through the user's principal.
    organizer.account.url = QUrl(server.baseUrl());
    organizer.account.user = QStringLiteral("ada");
    organizer.account.password = password;
    // Without the CA file the client has no reason to trust the server's certificate, which gives
    // the untrusted row.
    if (trustAuthority)
        organizer.account.caFile = authority.caFile;
    CalDavSync sync(organizer.data, organizer.account);
    const SyncResult result = RunSync(sync);
    if (failure.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.Summary()));
        // The calendar path was found from the server root alone.
        QCOMPARE(sync.Collection().path(), QStringLiteral("/ada/work/"));
        QCOMPARE(peer.summaries(), QStringList{"Over https"});
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.Summary().contains(failure), qPrintable(result.Summary()));
        // On failure nothing reached the calendar.
        QCOMPARE(peer.summaries(), QStringList());
    }
}

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestCalDavSync)
#include "tst_caldav_sync.moc"
