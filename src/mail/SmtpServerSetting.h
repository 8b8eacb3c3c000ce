#pragma once

#include <QString>

// Where the mail goes, from the "SMTPServer" setting. Accepted forms:
//   host                 port 25
//   host:port
//   smtp://host[:port]   port 25 by default
//   smtps://host[:port]  TLS from the first byte, port 465 by default
// Every form but smtps:// switches to TLS with STARTTLS whenever the server offers it.
struct SmtpServerSetting {
    QString Host; // ready for a URL: an international name in its ASCII form, IPv6 in brackets
    int Port = 25;
    bool ImplicitTls = false;

    QString Url() const; // "smtp://host:port" or "smtps://host:port"
};

// Raises MailError with a text for the user when the setting names no server.
SmtpServerSetting ParseServerSetting(const QString& setting);
