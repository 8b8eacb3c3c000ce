#include "storage/IniFileBuilder.h"

#include "storage/AtomicFile.h"
#include "storage/IniEncoding.h"

#include <charconv>
#include <cstring>

namespace {

// Writes c as UTF-8 at p (room for four bytes); returns the end.
char* putCodePoint(char* p, char32_t c) {
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | (c >> 18));
        *p++ = char(0x80 | ((c >> 12) & 0x3F));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

// The next code point of text at i (a lone surrogate becomes U+FFFD); advances i.
char32_t nextCodePoint(QStringView text, qsizetype& i) {
    const char16_t c = text[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++].unicode());
    return QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c);
}

} // namespace

IniFileBuilder::IniFileBuilder(const QString& fileName) : m_fileName(fileName) {}

IniFileBuilder::~IniFileBuilder() = default;

char* IniFileBuilder::room(qsizetype bytes) {
    if (m_size + bytes > m_capacity) {
        const qsizetype capacity = std::max(m_size + bytes, m_capacity * 2 + 4096);
        std::unique_ptr<char[]> data(new char[std::size_t(capacity)]);
        if (m_size)
            std::memcpy(data.get(), m_data.get(), std::size_t(m_size));
        m_data = std::move(data);
        m_capacity = capacity;
    }
    return m_data.get() + m_size;
}

void IniFileBuilder::used(const char* end) {
    m_size = end - m_data.get();
}

void IniFileBuilder::append(const char* text, qsizetype length) {
    char* p = room(length);
    std::memcpy(p, text, std::size_t(length));
    used(p + length);
}

void IniFileBuilder::append(QStringView text) {
    char* p = room(text.size() * 3);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *p++ = char(c);
            ++i;
        } else {
            p = putCodePoint(p, nextCodePoint(text, i));
        }
    }
    used(p);
}

bool IniFileBuilder::beginLine(const QString& section, const QString& key) {
    // A saver passes the same string for every key of a section.
    const bool sameSection =
        m_inSection && (section.constData() == m_section.constData() || section == m_section);
    if (!sameSection) {
        append("\r\n[", 3);
        append(section);
        append("]\r\n", 3);
        m_section = section;
        m_inSection = true;
    }
    if (key.isEmpty())
        return false;
    append(key);
    append("=", 1);
    return true;
}

void IniFileBuilder::WriteString(const QString& section, const QString& key, QStringView value) {
    if (!beginLine(section, key))
        return;
    append(value);
    append("\r\n", 2);
}

void IniFileBuilder::WriteInteger(const QString& section, const QString& key, qint32 value) {
    if (!beginLine(section, key))
        return;
    char* p = room(16);
    p = std::to_chars(p, p + 16, value).ptr;
    *p++ = '\r';
    *p++ = '\n';
    used(p);
}

void IniFileBuilder::WriteBool(const QString& section, const QString& key, bool value) {
    if (!beginLine(section, key))
        return;
    append(value ? "1\r\n" : "0\r\n", 3);
}

void IniFileBuilder::WriteFloat(const QString& section, const QString& key, double value) {
    if (!beginLine(section, key))
        return;
    char* p = room(kFloatTextSize + 2);
    p += FloatToIniChars(value, p);
    *p++ = '\r';
    *p++ = '\n';
    used(p);
}

void IniFileBuilder::WriteText(const QString& section, const QString& key, QStringView text) {
    if (!beginLine(section, key))
        return;
    // EncodeIniString, straight into the file's bytes.
    char* p = room(text.size() * 3 + 4);
    *p++ = '"';
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit < 0x80 && unit != u'"') {
            *p++ = char(unit);
            ++i;
            continue;
        }
        const char32_t c = nextCodePoint(text, i);
        switch (c) {
        case U'"':
            *p++ = 0x02;
            break;
        case U'\r':
            *p++ = 0x03;
            break;
        case U'\n':
            *p++ = 0x04;
            break;
        case 0:
            break; // a NUL would end the file's text when it is read back
        default:
            p = putCodePoint(p, c);
        }
    }
    *p++ = '"';
    *p++ = '\r';
    *p++ = '\n';
    used(p);
}

QByteArray IniFileBuilder::Bytes() const {
    return QByteArray(m_data.get(), m_size);
}

void IniFileBuilder::UpdateFile() {
    WriteFileAtomically(m_fileName, Bytes());
}
