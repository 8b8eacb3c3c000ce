#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While a dialog or a wait of some handler runs, a message waits this long before it looks
// again whether it may be acted on.
constexpr int RetryMs = 100;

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

// Creates the missing folders of `path` for the user alone. Folders that exist already keep
// their mode: widening one could open someone else's runtime folder, and narrowing one is not
// ours to decide.
void makeOwnerOnlyPath(const QString& path) {
    QStringList missing;
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo::exists(folder)) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& create : missing)
        ::mkdir(QFile::encodeName(create).constData(), S_IRWXU);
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
    case ImportICalendar:
    case SyncNow:
        return true;
    default:
        return false;
    }
}

QString SingleInstance::RuntimeFolder() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        // Qt's fallback is made for the user alone (0700) already.
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    } else {
        makeOwnerOnlyPath(folder);
    }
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
    // QLocalServer closes itself, socket file and all, when an accept fails (out of file
    // descriptors, for one): the watch opens it again.
    m_listenWatch.setInterval(1000);
    connect(&m_listenWatch, &QTimer::timeout, this, &SingleInstance::keepListening);
    m_deliveryTimer.setSingleShot(true);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &SingleInstance::deliver);
}

SingleInstance::~SingleInstance() {
    // The server takes its connections with it; none of them may call back into this half-gone
    // object while it does.
    for (QLocalSocket* socket : std::as_const(m_connections))
        socket->disconnect(this);
    m_connections.clear();
    m_server.disconnect(this);
    m_serving = false;
    m_server.close();
    m_lock.unlock();
}

bool SingleInstance::listen() {
    // The lock is ours, so a socket file left there belongs to a copy that died, or to our own
    // server that closed.
    QLocalServer::removeServer(ServerPath());
    m_serving = true;
    m_listenWatch.start();
    return m_server.listen(ServerPath());
}

void SingleInstance::keepListening() {
    if (m_serving && !m_server.isListening())
        listen();
}

SingleInstance::Outcome SingleInstance::Start(int message, int answerWaitMs) {
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::First;
    }
    QElapsedTimer waited;
    waited.start();
    do {
        if (SendMessage(message, 500))
            return Outcome::MessageSent;
        // The holder may have died since tryLock: then the lock is ours after all.
        if (m_lock.tryLock(0)) {
            listen();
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
        // A sender writes its line at once; the connection that has been quiet longest is the
        // one to give up for a new one.
        if (m_connections.size() >= MaxConnections)
            drop(m_connections.front());
        socket->setReadBufferSize(ReadBufferBytes);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        idle->setInterval(IdleTimeoutMs);
        connect(idle, &QTimer::timeout, this, [this, socket] { idleTimeout(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            m_connections.removeOne(socket);
            m_connections.append(socket);
            idle->start();
            readMessages(socket);
        });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { connectionClosed(socket); });
        m_connections.append(socket);
        idle->start();
        readMessages(socket);
    }
    keepListening();
}

void SingleInstance::readMessages(QLocalSocket* socket) {
    bool queued = false;
    while (int(m_queue.size()) < MaxQueued && socket->canReadLine()) {
        const QByteArray line = socket->readLine(MaxLineBytes + 1);
        if (!line.endsWith('\n')) {
            // A line of digits is a few bytes: this sender speaks something else.
            drop(socket);
            break;
        }
        bool ok = false;
        const int message = line.trimmed().toInt(&ok);
        if (ok && IsKnownMessage(message)) {
            enqueue(message);
            queued = true;
        }
    }
    if (m_connections.contains(socket)) {
        if (!socket->canReadLine() && socket->bytesAvailable() > MaxLineBytes)
            drop(socket);
        else if (socket->state() == QLocalSocket::UnconnectedState && !socket->canReadLine())
            drop(socket);
    }
    if (queued)
        scheduleDelivery();
}

void SingleInstance::connectionClosed(QLocalSocket* socket) {
    // What the sender wrote before it went is still read; the connection goes once it is.
    if (m_connections.contains(socket))
        readMessages(socket);
}

void SingleInstance::idleTimeout(QLocalSocket* socket) {
    if (!m_connections.contains(socket))
        return;
    // Lines waiting because the queue is full are no sign of an idle sender.
    if (socket->bytesAvailable() > 0) {
        if (auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle")))
            idle->start();
        return;
    }
    drop(socket);
}

void SingleInstance::drop(QLocalSocket* socket) {
    m_connections.removeOne(socket);
    if (auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle")))
        idle->stop();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::enqueue(int message) {
    // Only the last of several shows and hides in a row matters; a flood of them costs one.
    const auto showOrHide = [](int m) { return m == ShowMainWindow || m == HideMainWindow; };
    if (showOrHide(message) && !m_queue.empty() && showOrHide(m_queue.back())) {
        m_queue.back() = message;
        return;
    }
    m_queue.push_back(message);
}

void SingleInstance::Post(int message) {
    if (!IsKnownMessage(message))
        return;
    enqueue(message);
    scheduleDelivery();
}

void SingleInstance::StartDelivering() {
    m_deliveryEnabled = true;
    if (!m_queue.empty())
        scheduleDelivery();
}

void SingleInstance::StopDelivering() {
    m_deliveryEnabled = false;
    m_queue.clear();
    m_deliveryTimer.stop();
}

void SingleInstance::scheduleDelivery(int delayMs) {
    if (!m_deliveryEnabled)
        return;
    if (m_deliveryTimer.isActive() && m_deliveryTimer.interval() <= delayMs)
        return;
    m_deliveryTimer.start(delayMs);
}

bool SingleInstance::safeToAct() {
    // The main loop itself (or none yet, as in a test): not inside a dialog's loop or the sound
    // wait, whose handler is still in the middle of its work.
    if (QThread::currentThread()->loopLevel() > 1)
        return false;
    // A modal window that runs no loop of its own (a progress dialog) has a handler under it too.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::modalWindow())
        return false;
    return true;
}

void SingleInstance::deliver() {
    if (!m_deliveryEnabled || m_delivering || m_queue.empty())
        return;
    if (!safeToAct()) {
        scheduleDelivery(RetryMs);
        return;
    }
    // A handler may open a modal editor; until it returns, no other message is acted on.
    m_delivering = true;
    for (int i = 0; i < BatchSize && m_deliveryEnabled && !m_queue.empty(); ++i) {
        const int message = m_queue.front();
        m_queue.pop_front();
        emit MessageReceived(message);
    }
    m_delivering = false;
    // There is room in the queue again: read on where reading stopped.
    const QList<QLocalSocket*> connections = m_connections;
    for (QLocalSocket* socket : connections) {
        if (int(m_queue.size()) >= MaxQueued)
            break;
        if (m_connections.contains(socket))
            readMessages(socket);
    }
    if (!m_queue.empty())
        scheduleDelivery();
}
