#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Only the user who runs the organizer may talk to it. The socket sits in a folder only that
// user can enter, and every connection's peer is checked on top of that.
bool peerIsSameUser(QLocalSocket* socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                   &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

bool SingleInstance::IsKnownMessage(int message) {
    switch (message) {
    case ShowMainWindow:
    case HideMainWindow:
    case NewNote:
    case NewAppointment:
    case NewTask:
    case NewAlarm:
        return true;
    default:
        return false;
    }
}

QString SingleInstance::RuntimeFolder() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString SingleInstance::LockFilePath() {
    return RuntimeFolder() + QStringLiteral("/Dorvane98.lock");
}

QString SingleInstance::ServerPath() {
    return RuntimeFolder() + QStringLiteral("/Dorvane98.socket");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), m_lock(LockFilePath()) {
    // Age never makes the lock stale, only the death of the process that holds it.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() {
    m_server.close();
    m_lock.unlock();
}

SingleInstance::Outcome SingleInstance::Start(int message, int answerWaitMs) {
    if (m_lock.tryLock(0)) {
        // The lock is ours, so a socket file left there belongs to a copy that died.
        QLocalServer::removeServer(ServerPath());
        m_server.listen(ServerPath());
        return Outcome::First;
    }
    QElapsedTimer waited;
    waited.start();
    do {
        if (SendMessage(message, 500))
            return Outcome::MessageSent;
        // The holder may have died since tryLock: then the lock is ours after all.
        if (m_lock.tryLock(0)) {
            QLocalServer::removeServer(ServerPath());
            m_server.listen(ServerPath());
            return Outcome::First;
        }
        QThread::msleep(100);
    } while (waited.elapsed() < answerWaitMs);
    return Outcome::NoAnswer;
}

bool SingleInstance::SendMessage(int message, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(QByteArray::number(message) + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(qMax<qint64>(0, deadline.remainingTime())));
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessages(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readMessages(socket);
    }
}

void SingleInstance::readMessages(QLocalSocket* socket) {
    // A sender writes a few bytes; anything longer than a line of digits is not one of ours.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(64).trimmed();
        bool ok = false;
        const int message = line.toInt(&ok);
        if (ok && IsKnownMessage(message))
            emit MessageReceived(message);
    }
    if (socket->bytesAvailable() > 64)
        socket->abort();
}
