#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a mail carries besides its body parts: the envelope and the top-level headers, ready
// for the wire. Nothing here can hold a CR, LF or NUL of the user's text: names and subjects
// are single lines, and a recipients or sender text holding a line break is refused.

struct MailAddress {
    QString Name; // may be empty
    QString Address;
};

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

// The recipients text split at commas, each part trimmed: a bare address or "Name <address>".
// Raises MailError when the text holds a CR, LF or NUL, or names no recipient.
QList<MailAddress> ParseRecipients(const QString& sendTo);

// From (with the user's name when given), To, Subject, Date, Message-ID, MIME-Version and the
// mailer header. Raises MailError for a bad sender address or recipients text.
MailEnvelope BuildMailEnvelope(const QString& senderName, const QString& senderAddress,
                               const QString& sendTo, const QString& subject,
                               const QDateTime& date);

// The body as it is sent: UTF-8 with every line ending in CR LF.
QByteArray MailBodyText(const QString& body);
