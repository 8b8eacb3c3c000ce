/*
 * Turns the user's text into header bytes ready for the wire. OneLine flattens control characters,
 * EncodeHeaderText chooses raw ASCII or base64 encoded words, and FormatMailbox joins a name to an
 * address. BuildMailEnvelope first parses the sender and the recipients, which may raise
 * MailError, and then builds the headers, folding To at 78 characters. MailBodyText evens out the
 * line ends of the body.
 */
#include "mail/MailMessage.h"

#include "storage/SharedHelpers.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

// Encoded words stay within 75 characters: 42 bytes of UTF-8 make 56 characters of base64.
constexpr int kEncodedWordBytes = 42;
// The width of one To line, counted from the start of each line, "To: " included.
constexpr int kFoldAt = 78;

bool isPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

QList<QByteArray> encodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // Backs off while the byte at end is a UTF-8 continuation byte (10xxxxxx), so the next
        // word starts on a whole character; the end > start + 1 guard keeps each word at least one
        // byte, so the loop always moves on.
        qsizetype end = std::min(start + kEncodedWordBytes, utf8.size());
        // Never split a character between two words.
        while (end < utf8.size() && end > start + 1 && (quint8(utf8[end]) & 0xC0) == 0x80)
            --end;
        words.append("=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    return words;
}

QByteArray quotedName(const QString& name) {
    QByteArray quoted = name.toLatin1();
    // Backslashes are doubled first, so the backslashes added before quote marks are not doubled
    // again.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QString messageIdDomain(const QString& address) {
    static const QRegularExpression domainPattern(QStringLiteral("^[A-Za-z0-9.-]+$"));
    // section(-1) gives the text after the last "@". Without an "@" it would give the whole
    // address, hence the contains test.
    const QString domain = address.section(u'@', -1);
    if (address.contains(u'@') && domainPattern.match(domain).hasMatch())
        return domain;
    // A fixed domain used when the sender's domain holds anything but letters, digits, dots and
    // hyphens, such as an address literal in brackets.
    return QStringLiteral("dorvane.localdomain");
}

QByteArray header(const char* name, const QByteArray& value) {
    return QByteArray(name) + ": " + value;
}

} // namespace

QString OneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return line;
}

QByteArray EncodeHeaderText(const QString& text) {
    // Printable ASCII goes as it is, unless it could be taken for an encoded word or is too
    // long for one header line.
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?")) && text.size() < 900)
        return text.toLatin1();
    // Each encoded word goes on a folded line of its own: CR LF and then a blank.
    return encodedWords(text).join("\r\n ");
}

QByteArray FormatMailbox(const MailAddress& mailbox) {
    const QByteArray address = mailbox.Address.toUtf8();
    const QString name = OneLine(mailbox.Name).trimmed();
    if (name.isEmpty())
        return address;
    // Plain names are quoted, so a comma in a name cannot split the mailbox; any other name is
    // encoded.
    const QByteArray shownName = isPrintableAscii(name) && !name.contains(QLatin1String("=?"))
                                     ? quotedName(name)
                                     : EncodeHeaderText(name);
    return shownName + " <" + address + '>';
}

MailEnvelope BuildMailEnvelope(const QString& senderName, const QString& senderAddress,
                               const QString& sendTo, const QString& subject,
                               const QDateTime& date) {
    MailAddress sender = ParseSenderAddress(senderAddress);
    const QList<MailAddress> recipients = ParseRecipients(sendTo);
    // The given name replaces the parsed one only when it has visible text: a name of "  " keeps
    // the name written with the sender address.
    if (!OneLine(senderName).trimmed().isEmpty())
        sender.Name = senderName;
    const QString& from = sender.Address;

    MailEnvelope envelope;
    envelope.From = from.toUtf8();
    QByteArray to;
    qsizetype lineLength = 4; // "To: "
    for (const MailAddress& recipient : recipients) {
        envelope.To.append(recipient.Address.toUtf8());
        const QByteArray mailbox = FormatMailbox(recipient);
        if (!to.isEmpty()) {
            // lineLength counts the current line; for example, at 70 with a 10-byte mailbox, 70 +
            // 2 + 10 > 78 folds the line, and the new line starts at 1 for its leading blank.
            if (lineLength + 2 + mailbox.size() > kFoldAt) {
                to += ",\r\n ";
                lineLength = 1;
            } else {
                to += ", ";
                lineLength += 2;
            }
        }
        to += mailbox;
        const qsizetype lastBreak = mailbox.lastIndexOf('\n');
        // A mailbox with an encoded name brings its own folds, so the length then counts only what
        // follows its last line break.
        lineLength = lastBreak >= 0 ? mailbox.size() - lastBreak - 1 : lineLength + mailbox.size();
    }

    envelope.Headers = {
        header("Date", date.toString(Qt::RFC2822Date).toLatin1()),
        header("From", FormatMailbox(sender)),
        header("To", to),
        header("Subject", EncodeHeaderText(OneLine(subject))),
        header("Message-ID", '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
                                 messageIdDomain(from).toLatin1() + '>'),
        header("MIME-Version", "1.0"),
        header("X-Mailer", EncodeHeaderText(ApplicationTitle())),
    };
    return envelope;
}

QByteArray MailBodyText(const QString& body) {
    QString text = body;
    // CR LF becomes LF and a lone CR becomes LF, then every LF becomes CR LF: "a\r\nb\rc" gives
    // "a\r\nb\r\nc" with nothing doubled.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text.toUtf8();
}
