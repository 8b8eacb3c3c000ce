/*
 * Helpers for the mail tests. SmtpTestServer and HostileSmtpServer run Python scripts as local
 * SMTP servers on a port the script reports, and read back what the scripts wrote into their
 * output folder. TestCertificates uses openssl to make an authority, two server certificates
 * signed by it and one self-signed pair. WatchJob, WaitForJob and RunJob attach to a
 * TSendMailThread's signals, gather its statuses and result in a shared JobOutcome, and run the
 * event loop until the job reports done. Each server is stopped in its destructor, and hostPort()
 * only holds a real port after start() has succeeded.
 */
#include "smtp_support.h"

#include "mail/TSendMailThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>

namespace {

// Given as an absolute path, so whichever python3 comes first on PATH plays no part.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Starts one of the test servers' scripts and waits for its "READY <port>" line.
int startServerScript(QProcess& process, const QStringList& arguments, QString& error) {
    // Stdout carries only the ready line; stderr is kept apart and added to the message on
    // failure.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The server ends with the test, even when the test crashes.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(kPython, arguments);
    if (!process.waitForStarted(10000)) {
        error = QStringLiteral("%1 does not start: %2").arg(kPython, process.errorString());
        return 0;
    }
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    // Reads until a full line has arrived, giving up after 20 seconds. Each wait lasts 500 ms, so
    // a script that exits is noticed quickly.
    while (!output.contains('\n') && timer.elapsed() < 20000) {
        // A timed-out wait on a process that has already exited means no line will come.
        if (!process.waitForReadyRead(500) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
    }
    const QByteArray line = output.trimmed();
    if (!line.startsWith("READY ")) {
        error =
            QStringLiteral("The SMTP server did not start: %1 %2")
                .arg(QString::fromUtf8(output), QString::fromUtf8(process.readAllStandardError()));
        return 0;
    }
    // Skips the six characters of "READY ": for "READY 2525" the port is 2525.
    return line.mid(6).toInt();
}

void stopServerScript(QProcess& process) {
    // Asks with SIGTERM first; a script still running after 5 seconds is killed.
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
}

} // namespace

QString SmtpTestServer::script() {
    // Built from the compile-time test data folder; cleanPath resolves the "..".
    return QDir::cleanPath(QStringLiteral(DORVANE_TEST_DATA "/../mail/smtp_server.py"));
}

SmtpTestServer::SmtpTestServer() = default;

SmtpTestServer::SmtpTestServer(const Options& options) : m_options(options) {}

SmtpTestServer::~SmtpTestServer() {
    stopServerScript(m_process);
}

bool SmtpTestServer::start() {
    // Each option adds its flags only when set: --key always goes with --cert, and --barrier is
    // added only when the value is positive.
    QStringList arguments{script(), QStringLiteral("serve"), QStringLiteral("--out"), m_out.path()};
    if (!m_options.cert.isEmpty())
        arguments << QStringLiteral("--cert") << m_options.cert << QStringLiteral("--key")
                  << m_options.key;
    if (m_options.implicitTls)
        arguments << QStringLiteral("--implicit-tls");
    if (!m_options.login.isEmpty())
        arguments << QStringLiteral("--auth") << m_options.login;
    if (!m_options.reject.isEmpty())
        arguments << QStringLiteral("--reject") << m_options.reject;
    if (m_options.barrier > 0)
        arguments << QStringLiteral("--barrier") << QString::number(m_options.barrier);
    m_port = startServerScript(m_process, arguments, m_error);
    // A port of 0 from startServerScript means failure, with m_error already filled.
    return m_port > 0;
}

QString SmtpTestServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// Reads msg-1, msg-2 and so on, stopping at the first missing .json file, so a gap in the
// numbering ends the list. A missing .eml leaves raw empty instead of dropping the mail.
QList<SmtpTestServer::Mail> SmtpTestServer::mails() const {
    QList<Mail> mails;
    for (int n = 1;; ++n) {
        const QString base = m_out.filePath(QStringLiteral("msg-%1").arg(n));
        QFile envelopeFile(base + QStringLiteral(".json"));
        if (!envelopeFile.open(QIODevice::ReadOnly))
            break;
        // Text that is not a JSON object gives an empty object, whose fields then read as empty
        // strings and false.
        const QJsonObject envelope = QJsonDocument::fromJson(envelopeFile.readAll()).object();
        Mail mail;
        mail.path = base + QStringLiteral(".eml");
        QFile raw(mail.path);
        if (raw.open(QIODevice::ReadOnly))
            mail.raw = raw.readAll();
        mail.mailFrom = envelope.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& to : envelope.value(QStringLiteral("rcpt_tos")).toArray())
            mail.rcptTos << to.toString();
        mail.tls = envelope.value(QStringLiteral("tls")).toBool();
        mail.authenticated = envelope.value(QStringLiteral("authenticated")).toBool();
        mails << mail;
    }
    return mails;
}

QStringList SmtpTestServer::authLog() const {
    QFile file(m_out.filePath(QStringLiteral("auth.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One entry per non-empty line; a missing file gives an empty list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

HostileSmtpServer::~HostileSmtpServer() {
    stopServerScript(m_process);
}

// The same start-up protocol as SmtpTestServer, with the behavior chosen by m_mode.
bool HostileSmtpServer::start() {
    const QString script =
        QDir::cleanPath(QStringLiteral(DORVANE_TEST_DATA "/../mail/hostile_smtp.py"));
    m_port = startServerScript(
        m_process,
        {script, QStringLiteral("--out"), m_out.path(), QStringLiteral("--mode"), m_mode}, m_error);
    return m_port > 0;
}

QString HostileSmtpServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// Reads commands.log from the output folder as non-empty lines; the list is empty when the file is
// missing.
QStringList HostileSmtpServer::commands() const {
    QFile file(m_out.filePath(QStringLiteral("commands.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Runs the script's decode mode on one .eml file and parses its stdout. A timeout or a non-zero
// exit logs stderr and returns an empty object.
QJsonObject SmtpTestServer::decode(const QString& emlPath) {
    QProcess python;
    python.start(kPython, {script(), QStringLiteral("decode"), emlPath});
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning("decode failed: %s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Runs in the certificate folder, so the relative names that make() passes refer to files there. A
// timeout, a crash or a non-zero exit sets m_error and returns false.
bool TestCertificates::openssl(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2 %3")
                      .arg(arguments.join(u' '), process.errorString(),
                           QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestCertificates::make() {
    // Checked first, so a missing tool gives a clear message instead of a failed process start.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        m_error = QStringLiteral("The openssl command is needed to make the test certificates.");
        return false;
    }
    const QString dir = m_folder.path() + u'/';
    // Each key is a new P-256 elliptic-curve key written without a passphrase (-nodes), so nothing
    // has to be typed in to load it.
    const QStringList newKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    auto writeFile = [&](const QString& name, const QByteArray& text) {
        QFile file(dir + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The authority is made first, because signedFor signs with ca.pem and ca.key.
    caFile = dir + QStringLiteral("ca.pem");
    if (!openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                 QStringList{
                     QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                     QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3650"),
                     QStringLiteral("-subj"), QStringLiteral("/CN=Dorvane test CA"),
                     QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                     QStringLiteral("-addext"),
                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
        return false;

    // A server certificate signed by the authority for the given names.
    auto signedFor = [&](const QString& name, const QByteArray& altNames, QString& cert,
                         QString& key) {
        // Fills cert and key with absolute paths, which end up in the members passed by the
        // caller.
        cert = dir + name + QStringLiteral(".pem");
        key = dir + name + QStringLiteral(".key");
        // The extension file marks the certificate as a server certificate that is not an
        // authority, and lists the names it is valid for.
        if (!writeFile(name + QStringLiteral(".ext"),
                       "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                       "subjectAltName=" +
                           altNames + "\n"))
            return false;
        // A request with its own new key, then signed by the authority; -CAcreateserial makes the
        // serial file at the first signing.
        return openssl(QStringList{QStringLiteral("req")} + newKey +
                       QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                                   name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=") + name}) &&
               openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        name + QStringLiteral(".csr"), QStringLiteral("-CA"),
                        QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
                        QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                        QStringLiteral("-out"), cert, QStringLiteral("-days"),
                        QStringLiteral("3650"), QStringLiteral("-extfile"),
                        name + QStringLiteral(".ext")});
    };
    if (!signedFor(QStringLiteral("server"), "IP:127.0.0.1,DNS:localhost", serverCert, serverKey) ||
        !signedFor(QStringLiteral("othername"), "DNS:mail.example.com", otherNameCert,
                   otherNameKey))
        return false;

    selfSignedCert = dir + QStringLiteral("self.pem");
    selfSignedKey = dir + QStringLiteral("self.key");
    return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                   QStringList{QStringLiteral("-keyout"), selfSignedKey, QStringLiteral("-out"),
                               selfSignedCert, QStringLiteral("-days"), QStringLiteral("3650"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                               QStringLiteral("-addext"),
                               QStringLiteral("subjectAltName=IP:127.0.0.1")});
}

QSharedPointer<JobOutcome> WatchJob(TSendMailThread* job, bool keepOnFailure) {
    // Shared between the caller and both lambdas, so it stays valid whichever of them is released
    // last.
    auto outcome = QSharedPointer<JobOutcome>::create();
    auto* context = new QObject(job); // goes with the job; lives on the main thread
    // Timing starts here rather than at Start(), so elapsedMs also counts any time before the job
    // started.
    auto timer = QSharedPointer<QElapsedTimer>::create();
    timer->start();
    QObject::connect(job, &TSendMailThread::StatusChanged, context,
                     [outcome](const QString& status, int, int, int position) {
                         // A status equal to the previous one is stored only once; lastPosition
                         // takes every update.
                         if (outcome->statuses.isEmpty() || outcome->statuses.last() != status)
                             outcome->statuses << status;
                         outcome->lastPosition = position;
                     });
    QObject::connect(job, &TSendMailThread::MailDone, context,
                     [outcome, timer](bool sent, const QString& error) {
                         outcome->done = true;
                         outcome->sent = sent;
                         outcome->error = error;
                         outcome->elapsedMs = timer->elapsed();
                     });
    // Unless keepOnFailure is set, the job's OnFailure is replaced by a handler that only collects
    // the reports.
    if (!keepOnFailure)
        job->OnFailure = [outcome](const QString& error) { outcome->reports << error; };
    return outcome;
}

bool WaitForJob(const JobOutcome& outcome, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Processes events in slices of at most 20 ms, so the job's queued signals reach the handlers
    // on this thread.
    while (!outcome.done && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Let the job's deferred deletion run too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // False on timeout; outcome keeps whatever arrived before then.
    return outcome.done;
}

JobOutcome RunJob(TSendMailThread* job, int timeoutMs) {
    // Watched before Start, so no early signal is missed.
    const QSharedPointer<JobOutcome> outcome = WatchJob(job);
    job->Start();
    WaitForJob(*outcome, timeoutMs);
    // Returns a copy; a timed-out job shows done as false.
    return *outcome;
}

TSendMailThread* NewTestJob(const QString& host, const QString& sendTo) {
    // Fixed values: one sender address, empty sender and user names, and a two-line body with a
    // CRLF break.
    auto* job = new TSendMailThread;
    job->Host = host;
    job->SenderName = QString();
    job->SenderAddress = QStringLiteral("me@example.com");
    job->UserName = QString();
    job->SendTo = sendTo;
    job->Subject = QStringLiteral("Dorvane 98 Alarm : Test");
    job->Body = QStringLiteral("Line one\r\nLine two");
    return job;
}
