#pragma once

#include "mail/MailMessage.h"
#include "mail/SmtpServerSetting.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Everything one SMTP exchange needs.
struct SmtpRequest {
    SmtpServerSetting Server;
    QString UserName; // empty: no login
    QString Password;
    QString CAFile; // certificates to trust besides the system's; empty: the system's only
    MailEnvelope Envelope;
    QByteArray Body;        // UTF-8, CR LF line ends
    QString AttachmentName; // empty: no attachment
    QByteArray Attachment;
    QString AttachmentType; // its MIME type
};

// One SMTP exchange through libcurl on the calling thread: connect, STARTTLS (required for a
// login and for smtp://, else whenever the server offers it), login, the message, quit.
// Certificates are always verified. The server's reply lines are watched to tell the caller how
// far it got and, on failure, to give the server's own first failure reply instead of libcurl's
// summary; a server that offers STARTTLS and then refuses it gets nothing more, and a server
// that does not answer QUIT is left after a few seconds.
class SmtpSession {
public:
    struct Events {
        std::function<void()> Connected;  // the server's greeting arrived
        std::function<void()> BeforeSend; // the server waits for the message
        std::function<void(int percent)> SendProgress;
        std::function<void(const QString& reply)> AfterSend; // the server took the message
        std::function<void()> Closing;                       // saying goodbye
    };

    SmtpSession() = default;
    ~SmtpSession();
    SmtpSession(const SmtpSession&) = delete;
    SmtpSession& operator=(const SmtpSession&) = delete;

    // Runs the whole exchange; returns the error text, or an empty text when the mail went out.
    QString Send(const SmtpRequest& request, const Events& events);
    // Any thread: stops the exchange within moments; Send then returns "Cancelled by user",
    // unless the server had already taken the message.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }
    // Any thread: the server has taken the message (it may still be saying goodbye).
    bool MessageAccepted() const { return m_accepted; }

    // libcurl's process-wide set-up; call once from the main thread before the first Send.
    static void InitializeLibrary();

private:
    friend struct SmtpCallbacks;
    void progress(qint64 total, qint64 now);
    void serverLine(const QByteArray& line);
    void commandLine(const QByteArray& line);
    void serverReply(int code, const QString& reply);
    void shutDownSockets(); // under m_mutex
    void cutConnection();
    void watchQuit();
    QString failureText(int result, const char* errorBuffer, bool login,
                        const SmtpRequest& request) const;

    std::atomic<bool> m_cancelled = false;
    std::atomic<bool> m_accepted = false;
    std::mutex m_mutex;
    void* m_multi = nullptr;    // CURLM*, under m_mutex, so Cancel can wake it
    std::vector<int> m_sockets; // open sockets, under m_mutex, so Cancel can end them
    // The watch on the goodbye, under m_mutex: when QUIT went out, and whether Send is over.
    std::condition_variable m_quitWatch;
    std::optional<std::chrono::steady_clock::time_point> m_quitSent;
    bool m_sendOver = false;

    // The exchange as seen so far; only the sending thread touches these.
    const Events* m_events = nullptr;
    QByteArray m_partialLine;
    QByteArray m_lastCommand;
    QString m_reply;
    bool m_greeted = false;
    bool m_inData = false;
    bool m_offersStartTls = false;
    bool m_startTlsAccepted = false; // 220 to STARTTLS: the TLS handshake comes next
    QString m_startTlsRefusal;       // the server's reply when it refused STARTTLS
    QString m_firstFailure;
    QString m_ehloFailure;
    qint64 m_estimatedSize = 0;
    int m_lastPercent = -1;
};
