#include "mail/MailAddressList.h"

#include "mail/MailError.h"

#include <optional>

namespace {

// What is wrong with one entry, in words that finish "... is not an e-mail address: ".
struct EntryError {
    QString reason;
};

bool holdsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Shown inside the error text: one line, as typed.
QString shown(const QString& text) {
    QString line = text.trimmed();
    for (QChar& c : line)
        if (isControl(c))
            c = u' ';
    return line;
}

// "it holds a ..." for one character.
QString holds(QChar c) {
    if (c == u'"')
        return QStringLiteral("it holds a quote mark");
    return QStringLiteral("it holds a \"%1\"").arg(c);
}

// An address fit for MAIL FROM, RCPT TO and a header as it is: local@domain with no blank,
// angle bracket, control character or other character that would end it early; the domain a
// name of non-empty parts or an address literal in square brackets.
std::optional<QString> addressProblem(const QString& address) {
    if (address.isEmpty())
        return QStringLiteral("the address is empty");
    for (QChar c : address) {
        if (isControl(c))
            return QStringLiteral("it holds a control character");
        if (c.isSpace())
            return QStringLiteral("it holds a blank");
        if (c == u'<' || c == u'>')
            return QStringLiteral("it holds an angle bracket");
    }
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return QStringLiteral("it has no \"@\"");
    if (address.indexOf(u'@') != at)
        return QStringLiteral("it holds more than one \"@\"");
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.isEmpty())
        return QStringLiteral("nothing comes before the \"@\"");
    if (domain.isEmpty())
        return QStringLiteral("nothing comes after the \"@\"");
    static const QString specials = QStringLiteral("\"(),;:\\[]");
    for (QChar c : local)
        if (specials.contains(c))
            return holds(c);
    const bool literal = domain.startsWith(u'[') && domain.endsWith(u']') && domain.size() > 2;
    const QString inner = literal ? domain.mid(1, domain.size() - 2) : domain;
    for (QChar c : inner)
        if (specials.contains(c) && !(literal && c == u':'))
            return holds(c);
    if (!literal && inner.split(u'.').contains(QString()))
        return QStringLiteral("\"%1\" is not a domain name").arg(domain);
    return std::nullopt;
}

// Reads the list entry by entry. Quotes, comments and angle brackets are followed so that a
// comma or semicolon inside them does not end an entry.
class AddressListReader {
public:
    explicit AddressListReader(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next entry; nullopt for an empty one.
    std::optional<MailAddress> next() {
        m_start = m_pos;
        QString name;    // bare words and quoted strings, for the name
        QString bare;    // the entry without its comments, for an address without brackets
        QString comment; // the first comment, the name of a bare address
        std::optional<QString> angle;
        bool afterAngle = false;

        for (; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c == u',' || c == u';')
                break;
            if (afterAngle && !c.isSpace() && c != u'(')
                throw EntryError{QStringLiteral("text follows the address in angle brackets")};
            if (c == u'"') {
                const QString inside = readQuoted();
                name += inside;
                bare += u'"' + inside + u'"';
            } else if (c == u'(') {
                const QString inside = readComment();
                if (comment.isEmpty())
                    comment = inside;
                name += u' ';
                bare += u' ';
            } else if (c == u'<') {
                const qsizetype close = m_text.indexOf(u'>', m_pos + 1);
                if (close < 0) {
                    m_pos = m_text.size();
                    throw EntryError{QStringLiteral("a \"<\" is never closed")};
                }
                angle = m_text.mid(m_pos + 1, close - m_pos - 1);
                if (angle->contains(u'<'))
                    throw EntryError{QStringLiteral("it holds an angle bracket")};
                m_pos = close;
                afterAngle = true;
            } else if (c == u'>') {
                throw EntryError{QStringLiteral("it holds an angle bracket")};
            } else {
                name += c;
                bare += c;
            }
        }
        MailAddress mailbox;
        if (angle) {
            mailbox.Address = angle->trimmed();
            mailbox.Name = name.simplified();
        } else {
            mailbox.Address = bare.trimmed();
            mailbox.Name = comment.simplified();
            if (mailbox.Address.isEmpty() && comment.isEmpty()) {
                skipSeparator();
                return std::nullopt;
            }
        }
        if (const auto problem = addressProblem(mailbox.Address))
            throw EntryError{*problem};
        skipSeparator();
        return mailbox;
    }

    // The entry that failed, as typed: from its start to the next comma or semicolon.
    QString failedEntry() const {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != u',' && m_text[end] != u';')
            ++end;
        return m_text.mid(m_start, end - m_start);
    }

private:
    void skipSeparator() {
        if (m_pos < m_text.size())
            ++m_pos;
    }

    // From the opening quote at m_pos to its closing one (m_pos ends there); backslash takes
    // the next character as it is.
    QString readQuoted() {
        QString inside;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c == u'\\' && m_pos + 1 < m_text.size()) {
                inside += m_text[++m_pos];
            } else if (c == u'"') {
                return inside;
            } else {
                inside += c;
            }
        }
        throw EntryError{QStringLiteral("a quote is never closed")};
    }

    // A comment may hold comments of its own and quoted characters.
    QString readComment() {
        QString inside;
        int depth = 1;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c == u'\\' && m_pos + 1 < m_text.size()) {
                inside += m_text[++m_pos];
                continue;
            }
            if (c == u'(')
                ++depth;
            else if (c == u')' && --depth == 0)
                return inside;
            inside += c;
        }
        throw EntryError{QStringLiteral("a \"(\" is never closed")};
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    qsizetype m_start = 0;
};

QList<MailAddress> readList(const QString& text, const QString& what) {
    QList<MailAddress> list;
    AddressListReader reader(text);
    while (!reader.atEnd()) {
        try {
            if (auto mailbox = reader.next())
                list.append(*mailbox);
        } catch (const EntryError& error) {
            throw MailError(QStringLiteral("%1 \"%2\" is not an e-mail address: %3.")
                                .arg(what, shown(reader.failedEntry()), error.reason));
        }
    }
    return list;
}

} // namespace

QList<MailAddress> ParseRecipients(const QString& sendTo) {
    if (holdsLineBreak(sendTo))
        throw MailError(
            QStringLiteral(
                "The recipients \"%1\" hold a line break, which a mail cannot carry: enter the "
                "addresses on one line, separated by commas.")
                .arg(shown(sendTo)));
    const QList<MailAddress> recipients = readList(sendTo, QStringLiteral("The recipient"));
    if (recipients.isEmpty())
        throw MailError(QStringLiteral("The mail has no recipient."));
    return recipients;
}

MailAddress ParseSenderAddress(const QString& sender) {
    const QString text = sender.trimmed();
    if (text.isEmpty())
        throw MailError(QStringLiteral(
            "No sender address is set: enter your e-mail address on the E-Mail tab of the "
            "Options."));
    if (holdsLineBreak(text))
        throw MailError(
            QStringLiteral("The sender address \"%1\" holds a line break.").arg(shown(text)));
    const QList<MailAddress> list = readList(text, QStringLiteral("The sender address"));
    if (list.size() != 1)
        throw MailError(
            QStringLiteral("The sender address \"%1\" is not one e-mail address: enter your own "
                           "address alone on the E-Mail tab of the Options.")
                .arg(shown(text)));
    return list.first();
}
