#include "storage/IniEncoding.h"

#include "storage/DataFileError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

const QString& MissingText() {
    static const QString missing(QChar(0x01));
    return missing;
}

QString EncodeIniString(const QString& text) {
    QString result(text.size() + 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    *out++ = u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            *out++ = 0x02;
            break;
        case u'\r':
            *out++ = 0x03;
            break;
        case u'\n':
            *out++ = 0x04;
            break;
        case 0:
            break; // a NUL would end the file's text when it is read back
        default:
            *out++ = c.unicode();
        }
    }
    *out++ = u'"';
    result.truncate(out - reinterpret_cast<const char16_t*>(result.constData()));
    return result;
}

namespace {

void restoreCodes(QString& text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x02:
            c = u'"';
            break;
        case 0x03:
            c = u'\r';
            break;
        case 0x04:
            c = u'\n';
            break;
        default:
            break;
        }
    }
}

template <class View>
View unquoted(View view) {
    if (view.startsWith('"'))
        view = view.sliced(1);
    if (!view.isEmpty() && view.endsWith('"'))
        view.chop(1);
    return view;
}

// Whether any byte is below 5, that is one of the codes; eight bytes at a time.
bool hasCodes(QByteArrayView text) {
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if ((word - ones * 5) & ~word & highs)
            return true;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) < 5)
            return true;
    return false;
}

} // namespace

QString DecodeIniString(const QString& text) {
    if (text.isEmpty())
        return text;
    QString result = unquoted(QStringView(text)).toString();
    restoreCodes(result);
    return result;
}

QString DecodeIniString(QByteArrayView utf8) {
    const QByteArrayView inner = unquoted(utf8);
    QString result = QString::fromUtf8(inner);
    // Most texts are one line without quotes: nothing to restore.
    if (hasCodes(inner))
        restoreCodes(result);
    return result;
}

int FloatToIniChars(double value, char* text) {
    const auto literal = [text](const char* word) {
        const int n = int(std::strlen(word));
        std::memcpy(text, word, size_t(n));
        return n;
    };
    if (std::isnan(value))
        return literal("NAN");
    if (std::isinf(value))
        return literal(value > 0 ? "INF" : "-INF");
    if (value == 0)
        return literal("0");
    // Most values written once already have at most 15 significant digits: their shortest exact
    // form is then also their 15-digit rounding, and it is found fastest.
    {
        char shortest[40];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        int significant = 0;
        bool leading = true;
        bool plain = true;
        for (const char* c = shortest; c < end; ++c) {
            if (*c == 'e') {
                plain = false;
                break;
            }
            if (*c >= '0' && *c <= '9') {
                if (*c != '0')
                    leading = false;
                if (!leading)
                    ++significant;
            }
        }
        const double magnitude = std::fabs(value);
        if (plain && significant <= 15 && magnitude >= 0.00001 && magnitude < 1e15) {
            // Fixed notation already, without trailing zeros after the point.
            const int n = int(end - shortest);
            std::memcpy(text, shortest, size_t(n));
            return n;
        }
    }
    // 15 significant digits, correctly rounded: d.dddddddddddddde[+-]x. to_chars never looks
    // at the C locale, which Qt sets from the user's environment.
    char scientific[40] = {};
    std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value),
                  std::chars_format::scientific, 14);
    char digits[16];
    int count = 0;
    const char* p = scientific;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    const int exponent = std::atoi(p + 1);
    while (count > 1 && digits[count - 1] == '0')
        --count;

    char* out = text;
    if (value < 0)
        *out++ = '-';
    const auto put = [&out](const char* from, int n) {
        std::memcpy(out, from, size_t(n));
        out += n;
    };
    if (exponent >= 15 || exponent < -5) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            put(digits + 1, count - 1);
        }
        *out++ = 'E';
        out = std::to_chars(out, text + kFloatTextSize, exponent).ptr;
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -exponent - 1; i > 0; --i)
            *out++ = '0';
        put(digits, count);
    } else if (count <= exponent + 1) {
        put(digits, count);
        for (int i = exponent + 1 - count; i > 0; --i)
            *out++ = '0';
    } else {
        put(digits, exponent + 1);
        *out++ = '.';
        put(digits + exponent + 1, count - exponent - 1);
    }
    return int(out - text);
}

QString FloatToIniText(double value) {
    char text[kFloatTextSize];
    return QString::fromLatin1(text, FloatToIniChars(value, text));
}

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Blanks around, an optional sign, digits with at most one point, an optional exponent.
bool parseFloat(QByteArrayView text, double& result) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;
    if (p == end)
        return false;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* number = p;
    bool digit = false;
    while (p < end && *p >= '0' && *p <= '9')
        ++p, digit = true;
    if (p < end && *p == '.')
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p)
            digit = true;
    if (!digit)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || *p < '0' || *p > '9')
            return false;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
    }
    if (p != end)
        return false;
    double value = 0;
    const auto [last, error] = std::from_chars(number, end, value);
    if (error != std::errc() || last != end)
        return false;
    result = negative ? -value : value;
    return true;
}

bool parseFloat(const QString& text, double& result) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return parseFloat(QByteArrayView(text.toLatin1()), result);
}

} // namespace

namespace {

bool parseDecimal(QByteArrayView text, qint32& result) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return false;
    result = qint32(value);
    return true;
}

// Hexadecimal digits of up to 32 bits; the value wraps to a signed 32-bit number.
bool parseHex(QByteArrayView digits, qint32& result) {
    if (digits.isEmpty())
        return false;
    quint64 value = 0;
    for (const char c : digits) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return false;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return false;
    }
    result = qint32(quint32(value));
    return true;
}

} // namespace

qint32 IniTextToInteger(QByteArrayView text, qint32 def) {
    qint32 result = def;
    if (text.size() > 2 && (text.startsWith("0x") || text.startsWith("0X")))
        return parseHex(text.sliced(2), result) ? result : def;
    if (text.startsWith('$'))
        return parseHex(text.sliced(1), result) ? result : def;
    return parseDecimal(text, result) ? result : def;
}

double IniTextToFloat(const QString& text) {
    double value = 0;
    if (!parseFloat(text, value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double IniTextToFloat(const QString& text, double fallback) {
    double value = 0;
    return parseFloat(text, value) ? value : fallback;
}

double IniTextToFloat(QByteArrayView text, double fallback) {
    double value = 0;
    return parseFloat(text, value) ? value : fallback;
}
