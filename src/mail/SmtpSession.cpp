#include "mail/SmtpSession.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

const QString kCancelled = QStringLiteral("Cancelled by user");

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kReplyTimeoutSeconds = 60;
constexpr int kPollMilliseconds = 500;
constexpr int kCancelGraceMilliseconds = 500;
// Once QUIT is out nothing more can go wrong with the mail: a server slow to say goodbye is
// not waited for long.
constexpr std::chrono::seconds kQuitWait{5};

// The commands whose replies matter; anything else sent (the lines of a login) is not looked at.
bool isCommand(const QByteArray& word) {
    static const QByteArray commands[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                          "RCPT", "DATA", "QUIT",     "RSET", "NOOP"};
    return std::find(std::begin(commands), std::end(commands), word) != std::end(commands);
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void append(Slist& list, const QByteArray& text) {
    curl_slist* grown = curl_slist_append(list.get(), text.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

bool isPlainFileName(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

qint64 estimatedMessageSize(const SmtpRequest& request) {
    qint64 size = 1024; // boundaries and part headers
    for (const QByteArray& line : request.Envelope.Headers)
        size += line.size() + 2;
    size += request.Body.size() + request.Body.size() / 20;
    const qint64 attachment = request.Attachment.size();
    size += (attachment + 2) / 3 * 4 + attachment / 57 * 2;
    return size;
}

} // namespace

// libcurl calls these with the session as its user pointer.
struct SmtpCallbacks {
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        auto* session = static_cast<SmtpSession*>(user);
        if (type == CURLINFO_HEADER_IN) {
            session->m_partialLine.append(data, qsizetype(size));
            qsizetype end;
            while ((end = session->m_partialLine.indexOf('\n')) >= 0) {
                QByteArray line = session->m_partialLine.left(end);
                session->m_partialLine.remove(0, end + 1);
                if (line.endsWith('\r'))
                    line.chop(1);
                session->serverLine(line);
            }
        } else if (type == CURLINFO_HEADER_OUT) {
            session->commandLine(QByteArray(data, qsizetype(size)));
        }
        return 0;
    }

    // The connection's sockets are kept where Cancel can shut them down: a transfer then fails
    // at once wherever it waits, and libcurl never finishes a half-sent message on its way out.
    static curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto* session = static_cast<SmtpSession*>(user);
        const curl_socket_t socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return socket;
        std::lock_guard lock(session->m_mutex);
        session->m_sockets.push_back(socket);
        if (session->m_cancelled)
            ::shutdown(socket, SHUT_RDWR);
        return socket;
    }

    static int closeSocket(void* user, curl_socket_t socket) {
        auto* session = static_cast<SmtpSession*>(user);
        std::lock_guard lock(session->m_mutex);
        std::erase(session->m_sockets, socket);
        return ::close(socket);
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
        auto* session = static_cast<SmtpSession*>(user);
        if (session->m_cancelled)
            return 1;
        session->progress(ultotal, ulnow);
        return 0;
    }
};

void SmtpSession::InitializeLibrary() {
    static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(once);
}

SmtpSession::~SmtpSession() = default;

void SmtpSession::Cancel() {
    m_cancelled = true;
    cutConnection();
}

void SmtpSession::shutDownSockets() {
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// Wherever the transfer waits or writes next, it fails at once: nothing more reaches the
// server over this connection.
void SmtpSession::cutConnection() {
    std::lock_guard lock(m_mutex);
    shutDownSockets();
}

// Runs beside Send: libcurl waits for the reply to QUIT inside its own calls, so only another
// thread can end that wait.
void SmtpSession::watchQuit() {
    std::unique_lock lock(m_mutex);
    while (!m_sendOver) {
        if (!m_quitSent) {
            m_quitWatch.wait(lock);
            continue;
        }
        if (!m_quitWatch.wait_until(lock, *m_quitSent + kQuitWait, [this] { return m_sendOver; })) {
            shutDownSockets();
            m_quitSent.reset();
        }
    }
}

void SmtpSession::serverLine(const QByteArray& line) {
    const QString text = QString::fromUtf8(line).trimmed();
    const bool coded = line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3,
                                                       [](char c) { return c >= '0' && c <= '9'; });
    if (!coded)
        return;
    const bool more = line.size() > 3 && line[3] == '-';
    if (m_lastCommand == "EHLO" && line.startsWith("250") &&
        text.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
        m_offersStartTls = true;
    // A reply of several lines is kept as one: the first line whole, then the others' texts.
    if (m_reply.isEmpty())
        m_reply = more ? text.left(3) + u' ' + text.mid(4).trimmed() : text;
    else
        m_reply += u' ' + text.mid(4).trimmed();
    if (more)
        return;
    const QString reply = m_reply.trimmed();
    m_reply.clear();
    serverReply(line.left(3).toInt(), reply);
}

void SmtpSession::commandLine(const QByteArray& line) {
    const QByteArray word = line.trimmed().split(' ').value(0).toUpper();
    if (isCommand(word)) {
        m_lastCommand = word;
        if (word == "QUIT") {
            {
                std::lock_guard lock(m_mutex);
                m_quitSent = std::chrono::steady_clock::now();
            }
            m_quitWatch.notify_all();
            if (m_events->Closing)
                m_events->Closing();
        }
    }
}

void SmtpSession::serverReply(int code, const QString& reply) {
    if (!m_greeted) {
        m_greeted = true;
        if (code == 220 && m_events->Connected)
            m_events->Connected();
    }
    if (code >= 400) {
        // A server that does not know EHLO is asked again with HELO, so that refusal is only
        // worth telling when nothing better comes.
        QString& failure = m_lastCommand == "EHLO" ? m_ehloFailure : m_firstFailure;
        if (failure.isEmpty())
            failure = reply;
    }
    if (m_lastCommand == "STARTTLS") {
        if (code == 220) {
            m_startTlsAccepted = true;
        } else if (m_startTlsRefusal.isEmpty()) {
            // Unless told to insist, libcurl would go on in plain text; this reply is seen
            // before it sends the next command, which then fails on the cut connection.
            m_startTlsRefusal = reply;
            cutConnection();
        }
    }
    if (m_inData) {
        m_inData = false;
        if (code / 100 == 2) {
            m_accepted = true;
            if (m_events->SendProgress)
                m_events->SendProgress(100);
            if (m_events->AfterSend)
                m_events->AfterSend(reply);
        }
    } else if (m_lastCommand == "DATA" && code == 354) {
        m_inData = true;
        m_lastPercent = -1;
        if (m_events->BeforeSend)
            m_events->BeforeSend();
    }
}

void SmtpSession::progress(qint64 total, qint64 now) {
    if (!m_inData || !m_events->SendProgress)
        return;
    const qint64 size = total > 0 ? total : m_estimatedSize;
    if (size <= 0)
        return;
    const int percent = int(std::clamp<qint64>(now * 100 / size, 0, 99));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_events->SendProgress(percent);
    }
}

QString SmtpSession::Send(const SmtpRequest& request, const Events& events) {
    if (m_cancelled)
        return kCancelled;
    m_events = &events;
    m_estimatedSize = estimatedMessageSize(request);

    CURL* curl = curl_easy_init();
    if (!curl)
        return QStringLiteral("The mail library could not be started.");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const bool login = !request.UserName.isEmpty();
    const QByteArray url = request.Server.Url().toUtf8();
    const QByteArray from = request.Envelope.From;
    const QByteArray user = request.UserName.toUtf8();
    QByteArray password = request.Password.toUtf8();
    const QByteArray caFile = request.CAFile.toLocal8Bit();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutSeconds);
    // Each mail has a connection of its own, closed (with QUIT) as soon as the mail is done.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // A login is only ever made over TLS: without STARTTLS from the server, the exchange stops
    // before the password is sent. smtp:// asks for TLS as well; a bare host uses it whenever
    // the server offers it.
    const bool requireTls = login || request.Server.ImplicitTls || request.Server.RequireTls;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (login) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &SmtpCallbacks::debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &SmtpCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &SmtpCallbacks::openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &SmtpCallbacks::closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);

    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    Slist recipients;
    for (const QByteArray& to : request.Envelope.To)
        append(recipients, to);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    Slist headers;
    for (const QByteArray& line : request.Envelope.Headers)
        append(headers, line);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* text = curl_mime_addpart(mime);
    curl_mime_data(text, request.Body.constData(), size_t(request.Body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    Slist attachmentHeaders;
    if (!request.AttachmentName.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime);
        curl_mime_data(file, request.Attachment.constData(), size_t(request.Attachment.size()));
        curl_mime_type(file, request.AttachmentType.toLatin1().constData());
        curl_mime_encoder(file, "base64");
        if (isPlainFileName(request.AttachmentName)) {
            curl_mime_filename(file, request.AttachmentName.toLatin1().constData());
        } else {
            append(attachmentHeaders, "Content-Disposition: attachment; filename*=UTF-8''" +
                                          QUrl::toPercentEncoding(request.AttachmentName));
            curl_mime_headers(file, attachmentHeaders.release(), 1);
        }
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);

    {
        std::lock_guard lock(m_mutex);
        m_sendOver = false;
        m_quitSent.reset();
    }
    std::thread quitWatch(&SmtpSession::watchQuit, this);

    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    {
        std::lock_guard lock(m_mutex);
        m_multi = multi;
    }
    CURLcode result = CURLE_OK;
    QElapsedTimer sinceCancel;
    for (;;) {
        // After a cancel the transfer fails by itself within moments (its socket is shut
        // down and the progress callback says stop); it is only cut off if it does not.
        if (m_cancelled && !sinceCancel.isValid())
            sinceCancel.start();
        if (sinceCancel.isValid() && sinceCancel.elapsed() > kCancelGraceMilliseconds)
            break;
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, m_cancelled ? 20 : kPollMilliseconds, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    {
        std::lock_guard lock(m_mutex);
        m_multi = nullptr;
    }
    curl_multi_cleanup(multi);
    curl_easy_cleanup(curl);
    curl_mime_free(mime);
    {
        std::lock_guard lock(m_mutex);
        m_sendOver = true;
    }
    m_quitWatch.notify_all();
    quitWatch.join();
    password.fill('\0');
    m_events = nullptr;

    // Once the server has taken the message, the mail is out whatever came after.
    if (m_accepted)
        return QString();
    if (m_cancelled || result == CURLE_ABORTED_BY_CALLBACK)
        return kCancelled;
    if (result == CURLE_OK)
        return QString();
    return failureText(result, errorBuffer, login, request);
}

QString SmtpSession::failureText(int code, const char* errorBuffer, bool login,
                                 const SmtpRequest& request) const {
    const auto result = CURLcode(code);
    const QString library = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed()
                                           : QString::fromUtf8(curl_easy_strerror(result));
    if (!m_startTlsRefusal.isEmpty())
        return QStringLiteral("The server refused to encrypt the connection (STARTTLS), so the "
                              "mail was not sent: ") +
               m_startTlsRefusal;
    if (m_startTlsAccepted && m_lastCommand == "STARTTLS")
        return QStringLiteral("The encrypted connection (STARTTLS) could not be set up, so the "
                              "mail was not sent: ") +
               library;
    if (result == CURLE_USE_SSL_FAILED && !m_offersStartTls && !request.Server.ImplicitTls) {
        if (login)
            return QStringLiteral(
                "The server offers no encrypted connection (STARTTLS), so the password was not "
                "sent. Use \"smtps://\" in the server setting, or a server that supports "
                "STARTTLS.");
        return QStringLiteral(
            "The server offers no encrypted connection (STARTTLS), which \"smtp://\" in the "
            "server setting asks for, so the mail was not sent. Use \"smtps://\", or write the "
            "server without \"smtp://\" to let mail go unencrypted to it.");
    }
    if (!m_firstFailure.isEmpty())
        return m_firstFailure;
    // libcurl tells a connection that the server closed as a failed read or write ("response
    // reading failed (errno: 115)"): say where in the exchange it happened.
    if (result == CURLE_RECV_ERROR || result == CURLE_SEND_ERROR || result == CURLE_GOT_NOTHING) {
        if (m_inData)
            return QStringLiteral("The server closed the connection in the middle of the "
                                  "message, so the mail was not sent.");
        if (!m_greeted)
            return QStringLiteral("The server closed the connection before its greeting, so "
                                  "the mail was not sent.");
        if (!m_lastCommand.isEmpty())
            return QStringLiteral("The server closed the connection after the %1 command, so "
                                  "the mail was not sent.")
                .arg(QString::fromLatin1(m_lastCommand));
    }
    if (!m_ehloFailure.isEmpty())
        return m_ehloFailure;
    return library;
}
