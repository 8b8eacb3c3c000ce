/*
 * Sends HTTP requests with any method for one sync account through one QNetworkAccessManager. Send
 * sets up each reply with a restartable time-out and captures of SSL errors. It attaches a finish
 * handler that turns the reply into a DavReply with a readable error text. authenticate answers
 * the manager's login requests at most once per reply, over https only. State passes between these
 * handlers through dynamic properties on the reply. Abort marks every pending reply, so its finish
 * handler skips done.
 */
#include "sync/CalDavClient.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

CalDavClient::CalDavClient(const SyncAccount& account, QObject* parent)
    : QObject(parent), m_account(account) {
    // The extra CA certificates are loaded once, here. A path that yields none leaves the list
    // empty, and Send then adds nothing.
    if (!m_account.caFile.isEmpty())
        m_extraCertificates = QSslCertificate::fromPath(m_account.caFile);
    connect(&m_network, &QNetworkAccessManager::authenticationRequired, this,
            &CalDavClient::authenticate);
}

void CalDavClient::authenticate(QNetworkReply* reply, QAuthenticator* authenticator) {
    // Once per request: a refused password is not offered again and again.
    if (reply->property("dorvaneAuthTried").toBool())
        return;
    reply->setProperty("dorvaneAuthTried", true);
    // With no user, the authenticator stays empty and the request ends with the server's 401,
    // reported as needing a login.
    if (m_account.user.isEmpty())
        return;
    // Credentials are never sent over plain http. The flag makes the finish handler report this
    // cause instead of the bare 401.
    if (reply->url().scheme() != QLatin1String("https")) {
        reply->setProperty("dorvaneAuthInsecure", true);
        return;
    }
    authenticator->setUser(m_account.user);
    authenticator->setPassword(m_account.password);
}

void CalDavClient::Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                        const Headers& headers, Done done) {
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Every request goes to the server and never comes from the HTTP cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Dorvane98/" DORVANE_VERSION));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The peer must present a valid certificate. The extra CAs are added to the defaults, not
        // in place of them.
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_extraCertificates.isEmpty())
            ssl.addCaCertificates(m_extraCertificates);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    // Parenting to the client lets Abort find the reply with findChildren, and the reply is
    // destroyed along with the client.
    reply->setParent(this);
    // The time-out starts again whenever data moves: a large calendar is not cut short.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // The timer is single-shot, and each download or upload progress restarts it. So timeoutMs
    // limits idle time, not total time.
    timer->setInterval(m_account.timeoutMs);
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty("dorvaneTimedOut", true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, timer, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::uploadProgress, timer, qOverload<>(&QTimer::start));
    // No SSL errors are ignored, so the connection fails. The joined texts are kept for the error
    // message.
    connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        reply->setProperty("dorvaneSslErrors", texts.join(QStringLiteral("; ")));
    });
    timer->start();

    connect(reply, &QNetworkReply::finished, this, [this, reply, timer, done = std::move(done)] {
        timer->stop();
        // deleteLater keeps the reply readable for the rest of this handler.
        reply->deleteLater();
        // A reply stopped by Abort never reaches done.
        if (reply->property("dorvaneAborted").toBool())
            return;
        DavReply result;
        // Status is 0 when no HTTP response arrived, for example after a time-out or a network
        // error.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen())
            result.body = reply->readAll();
        result.etag = QString::fromUtf8(reply->rawHeader("ETag"));
        const QString host = reply->url().host();
        // Causes are checked in a fixed order: time-out, certificate, insecure login, 401, then no
        // response. An aborted time-out also has status 0 but gets the time-out text. Other
        // statuses, such as 404, leave error empty for the caller to judge.
        if (reply->property("dorvaneTimedOut").toBool()) {
            result.timedOut = true;
            // Dividing by 1000.0 shows fractions, so a timeoutMs of 2500 reads "2.5 seconds".
            result.error = QStringLiteral("%1 did not answer within %2 seconds")
                               .arg(host)
                               .arg(m_account.timeoutMs / 1000.0);
        } else if (const QString ssl = reply->property("dorvaneSslErrors").toString();
                   !ssl.isEmpty()) {
            result.error =
                QStringLiteral("the certificate of %1 cannot be trusted: %2").arg(host, ssl);
        } else if (reply->property("dorvaneAuthInsecure").toBool()) {
            result.error = QStringLiteral("%1 asks for a login; the password is sent only over "
                                          "https, so use an https:// address")
                               .arg(host);
        } else if (result.status == 401) {
            result.error =
                m_account.user.isEmpty()
                    ? QStringLiteral("%1 asks for a login: set the user name and "
                                     "password")
                          .arg(host)
                    : QStringLiteral("%1 refused the login of %2").arg(host, m_account.user);
        } else if (result.status == 0) {
            result.error = QStringLiteral("%1: %2").arg(host, reply->errorString());
        }
        done(result);
    });
}

void CalDavClient::Abort() {
    // Each pending reply is marked before abort, because abort emits finished and the handler must
    // see the mark.
    const QList<QNetworkReply*> replies = findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        reply->setProperty("dorvaneAborted", true);
        reply->abort();
    }
}
