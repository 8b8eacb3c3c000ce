#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QLocalSocket;

// One organizer per user. The first copy holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later copy finds the lock taken and hands its message
// to the first copy instead of starting. A message is its decimal number on one line.
//
// A lock left behind by a copy that died (kill -9, a crash) names a process that no longer runs:
// it counts as stale and is taken over, and the dead copy's socket file is replaced.
//
// Messages are only queued while they are read. They reach MessageReceived later, a few at a
// time, from the event loop itself and never from inside another handler's dialog or wait: a
// handler may open a modal editor, and nothing it runs may pull a socket away under the reader.
// Until StartDelivering() (the window is ready) they wait in the queue.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The messages a running copy accepts.
    enum Message {
        ShowMainWindow = 4024,
        HideMainWindow = 4025,
        NewNote = 5024,
        NewAppointment = 5025,
        NewTask = 5026,
        NewAlarm = 5027,
        // Import the iCalendar files waiting in ICalImportDropFolder() (--import-ics).
        ImportICalendar = 6024,
        // Sync now, and answer the requests waiting in SyncHandOver::Folder() (--sync).
        SyncNow = 6025,
    };
    static bool IsKnownMessage(int message);

    enum class Outcome {
        First,       // this copy runs; messages arrive through MessageReceived
        MessageSent, // another copy runs and took the message
        NoAnswer,    // another copy holds the lock but nothing answers on its socket
    };

    // Limits that keep a misbehaving sender from starving the program or its file descriptors.
    static constexpr int MaxConnections = 16;    // beyond it, the quietest connection goes
    static constexpr int IdleTimeoutMs = 3000;   // a connection that sends nothing is closed
    static constexpr int MaxLineBytes = 64;      // a longer line is no message of ours
    static constexpr int ReadBufferBytes = 4096; // per connection; the rest waits in the kernel
    static constexpr int MaxQueued = 1024;       // reading pauses while the queue is this long
    static constexpr int BatchSize = 32;         // messages acted on per turn of the event loop

    // $XDG_RUNTIME_DIR when set, else Qt's runtime location; the lock and the socket live there.
    // A folder that is missing is created for the user alone (0700); an existing one is left
    // exactly as it is.
    static QString RuntimeFolder();
    static QString LockFilePath();
    static QString ServerPath();

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening, or passes `message` to the copy that holds the lock.
    // A copy that is itself still starting gets `answerWaitMs` to open its socket.
    Outcome Start(int message, int answerWaitMs = 3000);

    // Sends one message to the running copy; false when none answered within timeoutMs.
    static bool SendMessage(int message, int timeoutMs = 1000);

    // Queues a message of this copy's own (the launcher's command it was started with, the tray
    // menu's commands), to be acted on in turn like one that came in.
    void Post(int message);
    // Messages queued so far, and those that come later, now reach MessageReceived.
    void StartDelivering();
    // The program is ending: queued and later messages are dropped.
    void StopDelivering();
    int QueuedCount() const { return int(m_queue.size()); }
    int ConnectionCount() const { return int(m_connections.size()); }

signals:
    void MessageReceived(int message);

private:
    bool listen();
    void keepListening();
    void acceptConnections();
    void readMessages(QLocalSocket* socket);
    void connectionClosed(QLocalSocket* socket);
    void idleTimeout(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    void enqueue(int message);
    void scheduleDelivery(int delayMs = 0);
    void deliver();
    static bool safeToAct();

    QLockFile m_lock;
    QLocalServer m_server;
    bool m_serving = false;
    QTimer m_listenWatch;
    // Oldest activity first: the front is the connection that has been quiet longest.
    QList<QLocalSocket*> m_connections;
    std::deque<int> m_queue;
    QTimer m_deliveryTimer;
    bool m_delivering = false;
    bool m_deliveryEnabled = false;
};
