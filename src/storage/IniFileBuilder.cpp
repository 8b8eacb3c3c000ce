#include "storage/IniFileBuilder.h"

#include "storage/AtomicFileWriter.h"
#include "storage/IniEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Copies n bytes. Keys and line ends are a few bytes each: two overlapping copies of a fixed
// size, made in place, cost less than a call to memcpy.
Q_ALWAYS_INLINE void copyBytes(char* to, const char* from, qsizetype n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        std::memcpy(to, from, std::size_t(n));
    }
}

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

// Copies the units of text from i on as bytes to p while they are ASCII, eight at a time; advances
// both. Texts are mostly such runs.
Q_ALWAYS_INLINE void copyAsciiRun(QStringView text, qsizetype& i, char*& p) {
#if defined(__SSE2__)
    const auto* units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    while (n - i >= 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // Signed comparisons: a unit from 0x8000 up reads as below 0 too.
        const __m128i other = _mm_or_si128(_mm_cmpgt_epi16(eight, _mm_set1_epi16(0x7F)),
                                           _mm_cmplt_epi16(eight, _mm_setzero_si128()));
        const int mask = _mm_movemask_epi8(other);
        // All eight are written; where another unit stands, the rest is written over later.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(eight, eight));
        if (mask) {
            const int plain = __builtin_ctz(unsigned(mask)) / 2;
            i += plain;
            p += plain;
            return;
        }
        i += 8;
        p += 8;
    }
#else
    Q_UNUSED(text);
    Q_UNUSED(i);
    Q_UNUSED(p);
#endif
}

// The quoted form of the units of text from i on, written to p while they are ASCII other than
// NUL: a double quote, CR and LF become 0x02, 0x03 and 0x04, every other unit its byte. Eight
// at a time, the last few through a padded copy, so that a text leaves this only at a unit
// that is not ASCII or at a NUL; advances both. p has room for eight bytes more than it needs.
Q_ALWAYS_INLINE void encodeAsciiRun(QStringView text, qsizetype& i, char*& p) {
#if defined(__SSE2__)
    const auto* units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype count = n - i;
        __m128i eight;
        if (count >= 8) {
            eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            count = 8;
        } else {
            char16_t padded[8] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
            std::memcpy(padded, units + i, std::size_t(count) * sizeof(char16_t));
            eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
        }
        // NUL or not ASCII: unit - 1 is 0x7F or more, compared without sign (SSE2 compares
        // with sign, hence the flipped top bits).
        const __m128i top = _mm_set1_epi16(short(0x8000));
        const __m128i other =
            _mm_cmpgt_epi16(_mm_xor_si128(_mm_sub_epi16(eight, _mm_set1_epi16(1)), top),
                            _mm_xor_si128(_mm_set1_epi16(0x7E), top));
        const __m128i quote =
            _mm_and_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16('"')), _mm_set1_epi16('"' ^ 0x02));
        const __m128i cr = _mm_and_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16('\r')),
                                         _mm_set1_epi16('\r' ^ 0x03));
        const __m128i lf = _mm_and_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16('\n')),
                                         _mm_set1_epi16('\n' ^ 0x04));
        const __m128i bytes = _mm_xor_si128(eight, _mm_or_si128(quote, _mm_or_si128(cr, lf)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(bytes, bytes));
        const int mask = _mm_movemask_epi8(other);
        if (mask) {
            const int plain = __builtin_ctz(unsigned(mask)) / 2;
            i += plain;
            p += plain;
            return;
        }
        i += count;
        p += count;
    }
#else
    Q_UNUSED(text);
    Q_UNUSED(i);
    Q_UNUSED(p);
#endif
}

} // namespace

namespace {

// What a builder with an output holds at a time: large enough that the calls are few, small
// enough that the same memory serves the whole file. (A builder for a file fills FileBlocks.)
constexpr qsizetype kBlockSize = 64 * 1024;

} // namespace

IniFileBuilder::IniFileBuilder() = default;

IniFileBuilder::IniFileBuilder(const QString& fileName)
    : m_file(std::make_unique<AtomicFileWriter>(fileName)) {}

IniFileBuilder::IniFileBuilder(Output output) : m_output(std::move(output)) {}

IniFileBuilder::~IniFileBuilder() {
    if (m_file)
        FileBlock::GiveBack({std::move(m_data), 0, m_capacity});
}

void IniFileBuilder::grow(qsizetype bytes) {
    if (m_file) {
        // A full block is written on the file's writer thread while the builder fills the next.
        FileBlock full{std::move(m_data), m_size, m_capacity};
        m_size = 0;
        m_capacity = 0;
        FileBlock next;
        if (full.size > 0) {
            next = m_file->WriteLater(std::move(full), bytes);
        } else {
            FileBlock::GiveBack(std::move(full));
            next = FileBlock::Take(bytes);
        }
        m_data = std::move(next.data);
        m_capacity = next.capacity;
        return;
    }
    if (m_output && m_size > 0) {
        m_output(QByteArrayView(m_data.get(), m_size));
        m_size = 0;
        if (bytes <= m_capacity)
            return;
    }
    const qsizetype capacity =
        m_output ? std::max(bytes, kBlockSize) : std::max(m_size + bytes, m_capacity * 2 + 4096);
    std::unique_ptr<char[]> data(new char[std::size_t(capacity)]);
    if (m_size)
        std::memcpy(data.get(), m_data.get(), std::size_t(m_size));
    m_data = std::move(data);
    m_capacity = capacity;
}

void IniFileBuilder::append(const char* text, qsizetype length) {
    char* p = room(length);
    copyBytes(p, text, length);
    used(p + length);
}

void IniFileBuilder::append(QStringView text) {
    // Room for three bytes a unit, and for eight written at once.
    char* p = room(text.size() * 3 + 8);
    for (qsizetype i = 0; i < text.size();) {
        copyAsciiRun(text, i, p);
        if (i == text.size())
            break;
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
    if (beginLine(section, key))
        Plain(value);
}

void IniFileBuilder::WriteInteger(const QString& section, const QString& key, qint32 value) {
    if (beginLine(section, key))
        Integer(value);
}

void IniFileBuilder::WriteBool(const QString& section, const QString& key, bool value) {
    if (beginLine(section, key))
        Bool(value);
}

void IniFileBuilder::WriteFloat(const QString& section, const QString& key, double value) {
    if (beginLine(section, key))
        Float(value);
}

void IniFileBuilder::WriteText(const QString& section, const QString& key, QStringView text) {
    if (beginLine(section, key))
        Text(text);
}

void IniFileBuilder::BeginSection(QLatin1StringView name) {
    char* p = room(name.size() + 6);
    std::memcpy(p, "\r\n[", 3);
    std::memcpy(p + 3, name.data(), std::size_t(name.size()));
    p += 3 + name.size();
    std::memcpy(p, "]\r\n", 3);
    used(p + 3);
    m_inSection = false;
}

void IniFileBuilder::BeginSection(QLatin1StringView prefix, int number) {
    char* p = room(prefix.size() + 18);
    std::memcpy(p, "\r\n[", 3);
    copyBytes(p + 3, prefix.data(), prefix.size());
    p += 3 + prefix.size();
    p = std::to_chars(p, p + 11, number).ptr;
    std::memcpy(p, "]\r\n", 3);
    used(p + 3);
    m_inSection = false;
}

void IniFileBuilder::Key(QLatin1StringView key) {
    char* p = room(key.size() + 1);
    copyBytes(p, key.data(), key.size());
    p[key.size()] = '=';
    used(p + key.size() + 1);
}

void IniFileBuilder::endLine() {
    append("\r\n", 2);
}

void IniFileBuilder::Integer(qint32 value) {
    char* p = room(16);
    p = std::to_chars(p, p + 14, value).ptr;
    *p++ = '\r';
    *p++ = '\n';
    used(p);
}

void IniFileBuilder::Bool(bool value) {
    append(value ? "1\r\n" : "0\r\n", 3);
}

void IniFileBuilder::Float(double value) {
    char* p = room(kFloatTextSize + 2);
    p += FloatToIniChars(value, p);
    *p++ = '\r';
    *p++ = '\n';
    used(p);
}

void IniFileBuilder::Plain(QStringView text) {
    append(text);
    endLine();
}

void IniFileBuilder::WriteNameList(QLatin1StringView section, const QStringList& names, int max) {
    const int count = std::min(int(names.size()), max);
    BeginSection(section);
    Key(QLatin1StringView("Count"));
    Integer(count);
    for (int n = 1; n <= count; ++n) {
        QString name = names[n - 1];
        name.replace(u'\r', u' ').replace(u'\n', u' ');
        char* p = room(16);
        std::memcpy(p, "Name", 4);
        p = std::to_chars(p + 4, p + 15, n).ptr;
        *p++ = '=';
        used(p);
        Plain(name);
    }
}

void IniFileBuilder::Text(QStringView text) {
    // EncodeIniString, straight into the file's bytes.
    char* p = room(text.size() * 3 + 12);
    *p++ = '"';
    for (qsizetype i = 0; i < text.size();) {
        encodeAsciiRun(text, i, p);
        if (i == text.size())
            break;
        const char16_t unit = text[i].unicode(); // with SSE2, not ASCII or a NUL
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
    Q_ASSERT(!m_output && !m_file);
    return QByteArray(m_data.get(), m_size);
}

void IniFileBuilder::UpdateFile() {
    Q_ASSERT(m_file);
    Finish();
    m_file->Commit();
}

void IniFileBuilder::Finish() {
    if (m_file) {
        if (m_size > 0)
            m_file->WriteLast({std::move(m_data), m_size, m_capacity});
        m_size = 0;
        m_capacity = m_data ? m_capacity : 0;
        return;
    }
    if (!m_output)
        return;
    if (m_size > 0)
        m_output(QByteArrayView(m_data.get(), m_size));
    m_size = 0;
}
