#pragma once

#include "mail/MailAddressList.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a mail carries besides its body parts: the envelope and the top-level headers, ready
// for the wire. Nothing here can hold a CR, LF or NUL of the user's text: names and subjects
// are single lines, and every address has been checked (MailAddressList.h).

struct MailEnvelope {
    QByteArray From;           // the sender's address, for MAIL FROM
    QList<QByteArray> To;      // one address per recipient, for RCPT TO
    QList<QByteArray> Headers; // "Name: value" (folded lines joined by CR LF and a blank)
};

// Names, subjects and file names are one line: CR, LF, NUL and the other control characters
// become blanks.
QString OneLine(const QString& text);

// Header text: printable ASCII as it is, anything else as RFC 2047 encoded words (UTF-8,
// base64), folded so that no line grows long.
QByteArray EncodeHeaderText(const QString& text);

// "address", or "Name" <address> with the name quoted or encoded.
QByteArray FormatMailbox(const MailAddress& mailbox);

// From (with the user's name when given, else the name written with the sender address), To,
// Subject, Date, Message-ID, MIME-Version and the mailer header. Raises MailError for a bad
// sender address or recipients text, before anything is sent.
MailEnvelope BuildMailEnvelope(const QString& senderName, const QString& senderAddress,
                               const QString& sendTo, const QString& subject,
                               const QDateTime& date);

// The body as it is sent: UTF-8 with every line ending in CR LF.
QByteArray MailBodyText(const QString& body);
