/*
 * Runs the outside parties of the sync tests as child processes: a Radicale server started through
 * python, the python CalDAV peer script, and openssl for a throwaway certificate authority. Each
 * class keeps its files in its own QTemporaryDir, so they go when the object goes. Failures come
 * back as false, with the reason left in an error string. RunSync drives one CalDavSync to its
 * Finished signal and returns its result, or a timeout error.
 */
#include "sync_support.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {

// Used for both the server and the peer script.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Port 0 lets the system pick an unused port; the probe closes when it leaves scope, which leaves
// the port free for Radicale to bind.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

RadicaleServer::~RadicaleServer() {
    kill();
}

// The port is chosen only on the first start, so a start() after kill() reuses the same port and
// storage.
bool RadicaleServer::start(const Login& login) {
    if (m_port == 0)
        m_port = freePort();
    // A login with a user switches the server to https with htpasswd login; without one it runs
    // over http with no login.
    m_https = !login.user.isEmpty();
    const QString dir = m_folder.path() + u'/';
    QStringList arguments{QStringLiteral("-m"),
                          QStringLiteral("radicale"),
                          QStringLiteral("--server-hosts"),
                          QStringLiteral("127.0.0.1:%1").arg(m_port),
                          QStringLiteral("--storage-filesystem-folder"),
                          storage(),
                          QStringLiteral("--logging-level"),
                          QStringLiteral("warning")};
    if (m_https) {
        QFile users(dir + QStringLiteral("users"));
        QFile rights(dir + QStringLiteral("rights"));
        if (!users.open(QIODevice::WriteOnly) || !rights.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the server's files");
            return false;
        }
        // The users file holds the password as written, which matches the "plain" htpasswd
        // encryption passed below.
        users.write((login.user + u':' + login.password + u'\n').toUtf8());
        // Each user may read and write only collections under their own name, and any logged-in
        // user may only read the root.
        rights.write("[owner]\nuser: .+\ncollection: {user}(/.*)?\npermissions: RrWw\n"
                     "[root]\nuser: .+\ncollection:\npermissions: R\n");
        arguments << QStringLiteral("--auth-type") << QStringLiteral("htpasswd")
                  << QStringLiteral("--auth-htpasswd-filename") << users.fileName()
                  << QStringLiteral("--auth-htpasswd-encryption") << QStringLiteral("plain")
                  << QStringLiteral("--rights-type") << QStringLiteral("from_file")
                  << QStringLiteral("--rights-file") << rights.fileName()
                  << QStringLiteral("--server-ssl") << QStringLiteral("True")
                  << QStringLiteral("--server-certificate") << login.cert
                  << QStringLiteral("--server-key") << login.key;
    } else {
        QFile rights(dir + QStringLiteral("rights"));
        if (!rights.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the server's files");
            return false;
        }
        // Everyone may read and write everything, since no login is checked.
        rights.write("[all]\nuser: .*\ncollection: .*\npermissions: RrWw\n");
        arguments << QStringLiteral("--auth-type") << QStringLiteral("none")
                  << QStringLiteral("--rights-type") << QStringLiteral("from_file")
                  << QStringLiteral("--rights-file") << rights.fileName();
    }
    // Radicale's error output goes straight to the test's own error output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(kPython, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("Radicale did not start: ") + m_process.errorString();
        return false;
    }
    // Ready once it takes connections.
    for (int i = 0; i < 200; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(100))
            return true;
        // Stops waiting at once if Radicale has already exited, for example because the port was
        // taken.
        if (m_process.state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("Radicale does not listen on port %1").arg(m_port);
    return false;
}

void RadicaleServer::kill() {
    // Does nothing if the process is not running, so the destructor may call it after an earlier
    // kill().
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits up to 5 s for the process to end before returning.
        m_process.waitForFinished(5000);
    }
}

QString RadicaleServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

// Runs the peer script with the calendar URL, optional credentials and CA file, then the command
// words. Only a normal exit with code 0 within 60 s counts as success. On failure lastError holds
// the script's error output and output is left untouched.
bool CalDavPeer::run(const QStringList& command, QByteArray* output) {
    QStringList arguments{QStringLiteral(DORVANE_SYNC_TEST_DIR "/caldav_peer.py"), url};
    if (!user.isEmpty())
        arguments << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
    if (!ca.isEmpty())
        arguments << QStringLiteral("--ca") << ca;
    arguments += command;
    QProcess process;
    process.start(kPython, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        lastError = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// An empty array either when the script fails or when its output is not a JSON array.
QJsonArray CalDavPeer::list() {
    QByteArray output;
    if (!run({QStringLiteral("list")}, &output))
        return {};
    return QJsonDocument::fromJson(output).array();
}

QStringList CalDavPeer::summaries() {
    QStringList names;
    for (const QJsonValue& item : list())
        names << item.toObject().value(QStringLiteral("summary")).toString();
    // Sorted so that comparisons do not depend on the order the server lists items in.
    names.sort();
    return names;
}

bool CalDavPeer::put(const QString& uid, const QString& kind, const QString& summary,
                     const QString& lastModified, int reminderMinutes) {
    QStringList command{QStringLiteral("put"), uid, kind, summary};
    // The script always gets a last-modified argument, so a fixed placeholder stands in when none
    // is given.
    command << (lastModified.isEmpty() ? QStringLiteral("20000101T000000Z") : lastModified);
    // A negative value, the default -1, sends no reminder.
    if (reminderMinutes >= 0)
        command << QString::number(reminderMinutes);
    return run(command);
}

bool CalDavPeer::remove(const QString& uid) {
    return run({QStringLiteral("delete"), uid});
}

bool TestAuthority::openssl(const QStringList& arguments) {
    QProcess process;
    // Relative names in the arguments, such as ca.key and server.csr, resolve inside the temporary
    // folder.
    process.setWorkingDirectory(m_folder.path());
    process.start(QStringLiteral("openssl"), arguments);
    // A timeout or a nonzero exit fails, and error records the arguments and openssl's error
    // output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        error = QStringLiteral("openssl %1 failed: %2")
                    .arg(arguments.join(u' '), QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestAuthority::make() {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        error = QStringLiteral("the openssl command is needed for the test certificates");
        return false;
    }
    const QString dir = m_folder.path() + u'/';
    // Each request makes a new P-256 key that is stored without a passphrase, so Radicale can read
    // the server key with no prompt.
    const QStringList newKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    caFile = dir + QStringLiteral("ca.pem");
    cert = dir + QStringLiteral("server.pem");
    key = dir + QStringLiteral("server.key");
    QFile ext(dir + QStringLiteral("server.ext"));
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1\n") < 0)
        return false;
    ext.close();
    // Three openssl steps run in order: the self-signed CA, then the server key and request, then
    // the CA signing the request. && stops at the first failure, leaving that step's message in
    // error.
    return openssl(
               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
               QStringList{
                   QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                   caFile, QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Dorvane sync test CA"), QStringLiteral("-addext"),
                   QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                   QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
           openssl(QStringList{QStringLiteral("req")} + newKey +
                   QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                               QStringLiteral("server.csr"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=127.0.0.1")}) &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), caFile,
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), cert,
                    QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-extfile"),
                    ext.fileName()});
}

SyncResult RunSync(CalDavSync& sync, int timeoutMs) {
    // The spy is attached before Start(), so a Finished emitted during Start() itself is still
    // caught.
    QSignalSpy finished(&sync, &CalDavSync::Finished);
    sync.Start();
    // If Finished already fired inside Start(), there is no wait; otherwise it waits up to
    // timeoutMs and reports a timeout error.
    if (finished.isEmpty() && !finished.wait(timeoutMs)) {
        SyncResult result;
        result.error = QStringLiteral("the sync did not finish within %1 ms").arg(timeoutMs);
        return result;
    }
    return sync.Result();
}
