#pragma once

#include "mail/MailMessage.h"
#include "mail/SmtpServerSetting.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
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

// One SMTP exchange through libcurl on the calling thread: connect, STARTTLS when the server
// offers it (always required for a login), login, the message, quit. Certificates are always
// verified. The server's reply lines are watched to tell the caller how far it got and, on
// failure, to give the server's own first failure reply instead of libcurl's summary.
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
    // Any thread: stops the exchange within moments; Send then returns "Cancelled by user".
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

    // libcurl's process-wide set-up; call once from the main thread before the first Send.
    static void InitializeLibrary();

private:
    friend struct SmtpCallbacks;
    void progress(qint64 total, qint64 now);
    void serverLine(const QByteArray& line);
    void commandLine(const QByteArray& line);
    void serverReply(int code, const QString& reply);

    std::atomic<bool> m_cancelled = false;
    std::mutex m_mutex;
    void* m_multi = nullptr;    // CURLM*, under m_mutex, so Cancel can wake it
    std::vector<int> m_sockets; // open sockets, under m_mutex, so Cancel can end them

    // The exchange as seen so far; only the sending thread touches these.
    const Events* m_events = nullptr;
    QByteArray m_partialLine;
    QByteArray m_lastCommand;
    QString m_reply;
    bool m_greeted = false;
    bool m_inData = false;
    QString m_firstFailure;
    QString m_ehloFailure;
    qint64 m_estimatedSize = 0;
    int m_lastPercent = -1;
};
