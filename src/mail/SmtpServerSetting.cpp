/*
 * Reads the SMTPServer setting into a host, a port and TLS flags. When the setting names no usable
 * server it raises MailError, with a text that shows the setting. The scheme prefix sets the flags
 * and the default port. The rest may not hold a path, a user, a query or a fragment, and QUrl in
 * strict mode then parses it for the host and the port.
 */
#include "mail/SmtpServerSetting.h"

#include "mail/MailError.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

[[noreturn]] void refuse(const QString& setting) {
    throw MailError(QStringLiteral("The SMTP server setting \"%1\" is not a server: use a host "
                                   "name, \"host:port\", \"smtp://host:port\" or "
                                   "\"smtps://host:port\".")
                        .arg(setting));
}

bool hasBlankOrControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace())
            return true;
    return false;
}

} // namespace

QString SmtpServerSetting::Url() const {
    return QStringLiteral("%1://%2:%3")
        .arg(ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), Host)
        .arg(Port);
}

SmtpServerSetting ParseServerSetting(const QString& setting) {
    const QString text = setting.trimmed();
    if (text.isEmpty())
        throw MailError(
            QStringLiteral("No SMTP server is set: enter it on the E-Mail tab of the Options."));
    if (hasBlankOrControl(text))
        refuse(QString(text).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")),
                                     QStringLiteral(" ")));

    SmtpServerSetting server;
    QString rest = text;
    if (text.startsWith(QLatin1String("smtps://"), Qt::CaseInsensitive)) {
        server.ImplicitTls = true;
        server.RequireTls = true;
        server.Port = 465;
        rest = text.mid(8);
    } else if (text.startsWith(QLatin1String("smtp://"), Qt::CaseInsensitive)) {
        server.RequireTls = true;
        rest = text.mid(7);
    } else if (text.contains(QLatin1String("://"))) {
        refuse(text);
    }
    if (rest.endsWith(u'/'))
        rest.chop(1);
    if (rest.isEmpty() || rest.contains(u'/') || rest.contains(u'@') || rest.contains(u'?') ||
        rest.contains(u'#'))
        refuse(text);

    const QUrl url(QStringLiteral("smtp://") + rest, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        refuse(text);
    // A colon after the last "]" means a port was given. In "[::1]" the last colon is at index 2
    // and "]" at 4, so no port; in "[::1]:587" the colon is at 5.
    const bool portGiven = rest.lastIndexOf(u':') > rest.lastIndexOf(u']');
    if (portGiven) {
        const int port = url.port(-1);
        // port(-1) gives -1 for an empty port, so "host:" is refused here.
        if (port < 1 || port > 65535)
            refuse(text);
        server.Port = port;
    }
    server.Host = url.host(QUrl::EncodeUnicode);
    if (server.Host.isEmpty())
        refuse(text);
    // QUrl gives an IPv6 host without brackets; they are put back so that Url() can use Host as it
    // is.
    if (server.Host.contains(u':'))
        server.Host = u'[' + server.Host + u']';
    return server;
}
