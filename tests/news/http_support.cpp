/*
 * Runs a real HTTP server for a test by starting Python's http.server as a child process that
 * serves a temporary folder on 127.0.0.1. Files go into the folder through addFile before or after
 * start. start blocks until the child prints the port it bound, and url builds addresses from that
 * port. requests reads the access log the child writes to stderr. The destructor stops the child,
 * so a server lives exactly as long as its object.
 */
#include "http_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

HttpTestServer::HttpTestServer() = default;

HttpTestServer::~HttpTestServer() {
    // Stops the child gently first and kills it only if it is still running after 5 s, so no
    // server outlives the test.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

void HttpTestServer::addFile(const QString& name, const QByteArray& bytes) {
    QFile file(m_root.filePath(name));
    // A failed open or a short write ends the test run at once, because a test would otherwise
    // fetch a file that is missing or cut short.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

bool HttpTestServer::start() {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // -u keeps the child's output unbuffered, so the "Serving" line reaches the pipe right away.
    // Port 0 lets the system pick a free port, which the loop below then reads back.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                     QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--directory"), m_root.path()});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
    static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(15000);
    // Polls in 200 ms steps for up to 15 s and stops early if the child exits. Output is collected
    // across reads because the line with the port may arrive in pieces.
    while (!deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
            break;
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = serving.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    m_error = QStringLiteral("http.server did not start: ") +
              QString::fromUtf8(out + m_process.readAllStandardError());
    return false;
}

QUrl HttpTestServer::url(const QString& name) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name));
}

QStringList HttpTestServer::requests() {
    // readAllStandardError drains the pipe, so m_log keeps everything read so far. Each call
    // therefore returns every request logged up to now, not only the new ones. Requests still on
    // their way through the pipe are not included yet.
    m_log += m_process.readAllStandardError();
    // 127.0.0.1 - - [16/Dec/2026 23:40:00] "GET /a.html HTTP/1.1" 200 -
    static const QRegularExpression request(QStringLiteral("\"GET ([^ ]+) HTTP"));
    QStringList paths;
    auto matches = request.globalMatch(QString::fromUtf8(m_log));
    while (matches.hasNext())
        paths << matches.next().captured(1);
    return paths;
}
