#pragma once

#include <QString>

// Where the mail goes, from the "SMTPServer" setting. Accepted forms:
//   host                 port 25, STARTTLS whenever the server offers it
//   host:port            the same on another port
//   smtp://host[:port]   port 25 by default, STARTTLS required
//   smtps://host[:port]  TLS from the first byte, port 465 by default
// A bare host may still send in plain text to a server that offers no STARTTLS (old local
// servers); a server that offers STARTTLS and then fails it is never used without TLS.
struct SmtpServerSetting {
    QString Host; // ready for a URL: an international name in its ASCII form, IPv6 in brackets
    int Port = 25;
    bool ImplicitTls = false;
    bool RequireTls = false; // smtp:// and smtps://: no mail goes out unencrypted

    QString Url() const; // "smtp://host:port" or "smtps://host:port"
};

// Raises MailError with a text for the user when the setting names no server.
SmtpServerSetting ParseServerSetting(const QString& setting);
