#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>

class TSendMailThread;

// A real SMTP server for one test: aiosmtpd (smtp_server.py) under /usr/bin/python3 on
// 127.0.0.1 and a free port, stopped when the object goes.
class SmtpTestServer {
public:
    struct Options {
        QString cert; // with key: STARTTLS, or TLS from the start with implicitTls
        QString key;
        bool implicitTls = false;
        QString login;   // "user:password": the server offers AUTH, even without TLS
        QString reject;  // recipients holding this text get a 550
        int barrier = 0; // hold each message until this many sessions are sending
    };
    struct Mail {
        QString path; // the message as received
        QByteArray raw;
        QString mailFrom;
        QStringList rcptTos;
        bool tls = false;
        bool authenticated = false;
    };

    SmtpTestServer();
    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();

    // Starts the server and waits until it listens; false with errorText() on failure.
    bool start();
    QString errorText() const { return m_error; }
    int port() const { return m_port; }
    QString hostPort() const; // "127.0.0.1:<port>"

    QList<Mail> mails() const;
    QStringList authLog() const;

    // The message read back with Python's email module (see smtp_server.py decode).
    static QJsonObject decode(const QString& emlPath);
    static QString script();

private:
    Options m_options;
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// An SMTP server that misbehaves on purpose (hostile_smtp.py) on 127.0.0.1 and a free port,
// stopped when the object goes. It records every command line it gets.
class HostileSmtpServer {
public:
    // refuse-starttls, break-starttls, close-in-data or silent-quit (see hostile_smtp.py).
    explicit HostileSmtpServer(const QString& mode) : m_mode(mode) {}
    ~HostileSmtpServer();

    bool start(); // false with errorText()
    QString errorText() const { return m_error; }
    QString hostPort() const; // "127.0.0.1:<port>"
    // The command lines that reached the server, oldest first.
    QStringList commands() const;

private:
    QString m_mode;
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Test certificates made with the openssl command in a temporary folder: a certificate
// authority, a server certificate for 127.0.0.1 signed by it, one signed by it for another
// name, and a self-signed one for 127.0.0.1.
class TestCertificates {
public:
    bool make(); // false with errorText()
    QString errorText() const { return m_error; }

    QString caFile;
    QString serverCert, serverKey;
    QString otherNameCert, otherNameKey;
    QString selfSignedCert, selfSignedKey;

private:
    bool openssl(const QStringList& arguments);
    QTemporaryDir m_folder;
    QString m_error;
};

// What one job did, collected on the main thread until it was done.
struct JobOutcome {
    bool done = false;
    bool sent = false;
    QString error;         // MailDone's error text
    QStringList statuses;  // every status line, in order, repeats dropped
    int lastPosition = -1; // the progress bar's last position
    QStringList reports;   // every text handed to OnFailure
    qint64 elapsedMs = 0;
};

// Hooks a shared outcome up to job (OnFailure is recorded unless keepOnFailure); the caller
// starts the job.
QSharedPointer<JobOutcome> WatchJob(TSendMailThread* job, bool keepOnFailure = false);
bool WaitForJob(const JobOutcome& outcome, int timeoutMs = 30000);
// Watches, starts and waits for job.
JobOutcome RunJob(TSendMailThread* job, int timeoutMs = 30000);

// A job addressed to nothing from the settings: every field a test needs set here.
TSendMailThread* NewTestJob(const QString& host, const QString& sendTo);
