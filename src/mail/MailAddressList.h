#pragma once

#include <QList>
#include <QString>

// One mailbox: the address that goes into MAIL FROM or RCPT TO, and the name shown with it.
struct MailAddress {
    QString Name; // may be empty
    QString Address;
};

// The recipients text as the user typed it, read as a list of addresses: each entry a bare
// address or Name <address>, the name plain or in double quotes (so "Doe, Jane" <j@x> is one
// entry), a (comment) after a bare address taken as its name; entries separated by commas or
// semicolons, empty ones passed over. Every address is checked before anything is sent.
// Raises MailError naming the first wrong entry, or when the text holds a CR, LF or NUL, or
// names no recipient.
QList<MailAddress> ParseRecipients(const QString& sendTo);

// The sender setting read the same way: exactly one address, with or without a name.
// Raises MailError when it is empty, holds a line break or is not one good address.
MailAddress ParseSenderAddress(const QString& sender);
