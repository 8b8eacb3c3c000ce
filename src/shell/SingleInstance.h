#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One organizer per user. The first copy holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later copy finds the lock taken and hands its message
// to the first copy instead of starting. A message is its decimal number on one line.
//
// A lock left behind by a copy that died (kill -9, a crash) names a process that no longer runs:
// it counts as stale and is taken over, and the dead copy's socket file is replaced.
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
    };
    static bool IsKnownMessage(int message);

    enum class Outcome {
        First,       // this copy runs; messages arrive through MessageReceived
        MessageSent, // another copy runs and took the message
        NoAnswer,    // another copy holds the lock but nothing answers on its socket
    };

    // $XDG_RUNTIME_DIR when set, else Qt's runtime location; the lock and the socket live there.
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

signals:
    void MessageReceived(int message);

private:
    void acceptConnections();
    void readMessages(class QLocalSocket* socket);

    QLockFile m_lock;
    QLocalServer m_server;
};
