#pragma once

#include "sync/SyncAccount.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

class QNetworkReply;

// What one request came back with. error is set when there is no HTTP answer to speak of (no
// connection, a certificate that does not verify, a login refused, no answer in time); an
// answer with any HTTP status, 404 and 412 included, is for the caller to judge.
struct DavReply {
    int status = 0;
    QByteArray body;
    QString etag;
    QString error;
    bool timedOut = false;

    bool Ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// The HTTP side of CalDAV on Qt Network. Every request has a time-out that runs while no data
// moves, so a slow or silent server ends in an error and never in a wait. Certificates are
// always verified; the account's own authority file is trusted besides the system's. The login
// is answered only over https.
class CalDavClient : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Done = std::function<void(const DavReply&)>;

    explicit CalDavClient(const SyncAccount& account, QObject* parent = nullptr);

    // done runs once, later, on this object's thread (unless Abort() came first).
    void Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
              const Headers& headers, Done done);
    // Ends every request under way; their done functions are not called.
    void Abort();

private:
    void authenticate(QNetworkReply* reply, class QAuthenticator* authenticator);

    SyncAccount m_account;
    QNetworkAccessManager m_network;
    QList<QSslCertificate> m_extraCertificates;
};
