#include "storage/IniEncoding.h"

#include "storage/ByteScan.h"
#include "storage/DataFileError.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

char16_t restoredCode(char16_t c) {
    return c == 0x02 ? u'"' : c == 0x03 ? u'\r' : c == 0x04 ? u'\n' : c;
}

void restoreCodes(QString& text) {
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    const char16_t* end = p + text.size();
    for (; p < end; ++p)
        if (*p < 5)
            *p = restoredCode(*p);
}

// Restores the codes of sixteen ASCII bytes: each code gets the distance to its letter added.
// Without a branch: in texts of several lines about half the blocks hold a code, and a guess
// that is wrong that often costs more than the few steps.
#if defined(__SSE2__)
Q_ALWAYS_INLINE __m128i restoredCodes(__m128i bytes) {
    const __m128i quote = _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x02)),
                                        _mm_set1_epi8('"' - 0x02));
    const __m128i cr = _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x03)),
                                     _mm_set1_epi8('\r' - 0x03));
    const __m128i lf = _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x04)),
                                     _mm_set1_epi8('\n' - 0x04));
    return _mm_add_epi8(bytes, _mm_or_si128(_mm_or_si128(quote, cr), lf));
}
#endif

// UTF-8 text straight into UTF-16 with the codes restored on the way, its ASCII runs sixteen
// bytes at a time where the processor allows. out has room for one unit per byte. Returns the
// units written, or -1 for text that is not valid UTF-8.
template <bool restore>
qsizetype decodeText(QByteArrayView text, char16_t* out) {
    const char16_t* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        bool beyondAscii = false; // p stands on a byte beyond ASCII
        while (end - p >= 16) {
            // All sixteen are written; where a byte beyond ASCII stands, only the ones before it
            // are kept, and the rest is written over. There is room: one unit per byte.
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int high = _mm_movemask_epi8(bytes);
            const __m128i restored = restore ? restoredCodes(bytes) : bytes;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(restored, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8),
                             _mm_unpackhi_epi8(restored, zero));
            if (high) {
                const int ascii = __builtin_ctz(unsigned(high));
                p += ascii;
                out += ascii;
                // A letter of two bytes, the most common beyond ASCII here, is taken without
                // leaving the loop.
                if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
                    *out++ = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
                    p += 2;
                    continue;
                }
                beyondAscii = true;
                break;
            }
            p += 16;
            out += 16;
        }
        if (!beyondAscii && end - p >= 8) {
            // The same for eight, which most texts end with.
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            const int high = _mm_movemask_epi8(bytes) & 0xFF;
            const __m128i restored = restore ? restoredCodes(bytes) : bytes;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(restored, zero));
            const int ascii = high ? __builtin_ctz(unsigned(high)) : 8;
            p += ascii;
            out += ascii;
        }
#endif
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = restore ? restoredCode(c) : c;
            ++p;
            continue;
        }
        // Most letters beyond ASCII in these files take two bytes.
        if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        char32_t code = 0;
        const int length = ByteScan::Utf8Letter(p, end, code);
        if (!length)
            return -1;
        if (code >= 0x10000) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = char16_t(code);
        }
        p += length;
    }
    return out - start;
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
    if (inner.isEmpty())
        return QString();
    QString result(inner.size(), Qt::Uninitialized);
    const qsizetype length = decodeText<true>(inner, reinterpret_cast<char16_t*>(result.data()));
    if (length >= 0) {
        result.truncate(length);
        return result;
    }
    // Not UTF-8 (the data files never hand such text here): Qt's own replacement rules.
    result = QString::fromUtf8(inner);
    if (hasCodes(inner))
        restoreCodes(result);
    return result;
}

qsizetype DecodeIniChars(QByteArrayView utf8, char16_t* out) {
    return decodeText<true>(unquoted(utf8), out);
}

qsizetype AsciiToChars(QByteArrayView text, char16_t* out) {
    const char* end = text.data() + text.size();
    if (ByteScan::SkipAscii(text.data(), end) != end)
        return -1;
    return decodeText<false>(text, out);
}

namespace {

// The significant digits of the 15-digit rounding of a finite, non-zero value, without trailing
// zeros, and the power of ten of the first. Found from the shortest form that reads back as the
// value: that form lies closer to the value than any other number of its length or shorter, so
// no 15-digit rounding boundary lies between the two unless it is the form itself (for a normal
// double, whose neighbours lie far closer than 15 digits apart). Returns false for that one case
// (a 16-digit form ending in 5), where only the exact value can tell.
bool roundedFromShortest(const char* shortest, const char* end, char* digits, int& count,
                         int& exponent) {
    char all[24];
    int n = 0;
    int beforePoint = -1;
    const char* p = shortest;
    if (*p == '-')
        ++p;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            beforePoint = n;
        else if (n < int(sizeof all))
            all[n++] = *p;
        else
            return false;
    }
    if (beforePoint < 0)
        beforePoint = n;
    int power = 0;
    if (p < end) {
        const char* first = p + 1;
        if (*first == '+')
            ++first;
        std::from_chars(first, end, power);
    }
    int first = 0;
    while (first < n && all[first] == '0')
        ++first;
    int last = n;
    while (last > first && all[last - 1] == '0')
        --last;
    if (first == last)
        return false;
    exponent = beforePoint - first - 1 + power;
    const int significant = last - first;
    if (significant <= 15) {
        count = significant;
        std::memcpy(digits, all + first, std::size_t(count));
        return true;
    }
    const char next = all[first + 15];
    if (next == '5' && significant == 16)
        return false;
    std::memcpy(digits, all + first, 15);
    count = 15;
    if (next >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return true;
}

// The text of a 15-digit rounding: fixed notation from 0.00001 up to 10^15, else d.dddE[-]x.
int fifteenDigitText(bool negative, const char* digits, int count, int exponent, char* text) {
    char* out = text;
    if (negative)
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

// The 15-digit rounding of a magnitude from 0.00001 up to 10^15 (where the files write fixed
// notation: every date and time), straight from its exact binary value m / 2^shift: times
// 10^k, with k chosen to give 15 digits, it is rounded to a whole number in 128-bit arithmetic,
// exact ties to the even digit as printf rounds them. About a tenth of the work of finding the
// shortest form first. False outside that range.
bool fifteenDigitsExactly(double magnitude, char* digits, int& count, int& exponent) {
    if (!(magnitude >= 0.00001 && magnitude < 1e15))
        return false;
    static constexpr quint64 powers[20] = {1ull,
                                           10ull,
                                           100ull,
                                           1000ull,
                                           10000ull,
                                           100000ull,
                                           1000000ull,
                                           10000000ull,
                                           100000000ull,
                                           1000000000ull,
                                           10000000000ull,
                                           100000000000ull,
                                           1000000000000ull,
                                           10000000000000ull,
                                           100000000000000ull,
                                           1000000000000000ull,
                                           10000000000000000ull,
                                           100000000000000000ull,
                                           1000000000000000000ull,
                                           10000000000000000000ull};
    // A normal double in this range: magnitude = m / 2^53 * 2^binaryExponent, m of 53 bits.
    const auto bits = std::bit_cast<quint64>(magnitude);
    const quint64 m = (bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52);
    const int binaryExponent = int(bits >> 52) - 1022;
    const int shift = 53 - binaryExponent; // from 3 (just under 10^15) to 69 (0.00001)
    // The power of ten of the first digit: that of 2^(binaryExponent - 1), or one more.
    int power = ((binaryExponent - 1) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - power;
        if (k < 0 || k > 19)
            return false;
        const unsigned __int128 product = static_cast<unsigned __int128>(m) * powers[k];
        unsigned __int128 whole = product >> shift;
        const unsigned __int128 rest = product - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (whole & 1)))
            ++whole;
        if (whole >= powers[15]) {
            ++power;
            continue;
        }
        if (whole < powers[14]) {
            --power;
            continue;
        }
        // Two digits at a time: seven, then eight.
        static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324"
                                        "25262728293031323334353637383940414243444546474849"
                                        "50515253545556575859606162636465666768697071727374"
                                        "75767778798081828384858687888990919293949596979899";
        const auto n = quint64(whole);
        auto high = quint32(n / 100000000);
        auto low = quint32(n % 100000000);
        for (int i = 13; i >= 7; i -= 2) {
            std::memcpy(digits + i, pairs + 2 * (low % 100), 2);
            low /= 100;
        }
        for (int i = 5; i >= 1; i -= 2) {
            std::memcpy(digits + i, pairs + 2 * (high % 100), 2);
            high /= 100;
        }
        digits[0] = char('0' + high);
        count = 15;
        while (count > 1 && digits[count - 1] == '0')
            --count;
        exponent = power;
        return true;
    }
    return false;
}

} // namespace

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
    char digits[16];
    int count = 0;
    int exponent = 0;
    if (fifteenDigitsExactly(std::fabs(value), digits, count, exponent))
        return fifteenDigitText(value < 0, digits, count, exponent, text);
    // Outside the fixed range: from the shortest form that reads back as the value.
    char shortest[40];
    const auto shortestEnd = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
    // Below the normal range the shortest form is too coarse to round from.
    if (std::fabs(value) < std::numeric_limits<double>::min() ||
        !roundedFromShortest(shortest, shortestEnd, digits, count, exponent)) {
        // 15 significant digits, correctly rounded: d.dddddddddddddde[+-]x. to_chars never
        // looks at the C locale, which Qt sets from the user's environment.
        char scientific[40] = {};
        std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value),
                      std::chars_format::scientific, 14);
        count = 0;
        const char* p = scientific;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.')
                digits[count++] = *p;
        exponent = std::atoi(p + 1);
        while (count > 1 && digits[count - 1] == '0')
            --count;
    }

    return fifteenDigitText(value < 0, digits, count, exponent, text);
}

QString FloatToIniText(double value) {
    char text[kFloatTextSize];
    return QString::fromLatin1(text, FloatToIniChars(value, text));
}

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Eight decimal digits at p as a number, or false when they are not all digits (the SWAR steps
// of the fast_float library, for a little-endian word).
Q_ALWAYS_INLINE bool eightDigits(const char* p, quint64& value) {
    quint64 word;
    std::memcpy(&word, p, 8);
    if ((((word & 0xF0F0F0F0F0F0F0F0ull) |
          (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) !=
         0x3333333333333333ull))
        return false;
    word -= 0x3030303030303030ull;
    word = word * 10 + (word >> 8);
    value = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
    return true;
}

// For eight bytes read as a little-endian word: a byte that is zero where the word's byte is a
// decimal digit, non-zero elsewhere. Exact up to the first byte that is not a digit.
Q_ALWAYS_INLINE quint64 nonDigits(quint64 word) {
    return ((word & 0xF0F0F0F0F0F0F0F0ull) |
            (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ^
           0x3333333333333333ull;
}

// The number of eight digits held in a little-endian word (fast_float's SWAR steps).
Q_ALWAYS_INLINE quint64 digitsValue(quint64 word) {
    word -= 0x3030303030303030ull;
    word = word * 10 + (word >> 8);
    return (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// The digits from q on, added to digits; q moves past them. Returns how many there were.
// Eight bytes are read at a time; within the text, from start to end, so that the last digits
// are read with the bytes before them (counted as zeros).
Q_ALWAYS_INLINE qsizetype takeDigits(const char*& q, const char* start, const char* end,
                                     quint64& digits) {
    static constexpr quint64 scale[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static constexpr quint64 zeros = 0x3030303030303030ull;
    const char* from = q;
    while (end - q >= 8) {
        quint64 word;
        std::memcpy(&word, q, 8);
        const quint64 other = nonDigits(word);
        if (!other) {
            digits = digits * 100000000u + digitsValue(word);
            q += 8;
            continue;
        }
        // The k digits before the first other byte, moved to the word's end behind zeros.
        const int k = __builtin_ctzll(other) >> 3;
        if (k > 0) {
            word = (word << (8 * (8 - k))) | (zeros >> (8 * k));
            digits = digits * scale[k] + digitsValue(word);
            q += k;
        }
        return q - from;
    }
    if (const qsizetype left = end - q; left > 0 && end - start >= 8) {
        quint64 word;
        std::memcpy(&word, end - 8, 8);
        const quint64 before = ~quint64(0) >> (8 * left); // the bytes before q
        word = (word & ~before) | (zeros & before);
        if (!nonDigits(word)) {
            digits = digits * scale[left] + digitsValue(word);
            q = end;
            return q - from;
        }
    }
    while (q < end && unsigned(static_cast<unsigned char>(*q) - '0') <= 9)
        digits = digits * 10 + unsigned(static_cast<unsigned char>(*q++) - '0');
    return q - from;
}

// Blanks around, an optional sign, digits with at most one point, an optional exponent.
//
// A number without an exponent whose digits make at most 2^53 and that has at most 22 decimals
// takes Clinger's fast path: the digits and the power of ten are then both exact doubles, so one
// division rounds correctly, as a full conversion would. Every number the program writes but
// the largest and the smallest is of that form.
Q_ALWAYS_INLINE bool parseFloat(QByteArrayView text, double& result) {
    static constexpr double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* end = p + text.size();
    {
        // The form the program writes, taken straight: an optional minus, digits and at most one
        // point, on the fast path below.
        const char* q = p;
        const bool minus = q < end && *q == '-';
        q += minus ? 1 : 0;
        quint64 digits = 0;

        const qsizetype whole = takeDigits(q, p, end, digits);
        qsizetype fraction = 0;
        if (q < end && *q == '.') {
            ++q;
            fraction = takeDigits(q, p, end, digits);
        }
        const qsizetype count = whole + fraction;
        if (q == end && count > 0 && count <= 19 && digits <= (quint64(1) << 53) &&
            fraction <= 22) {
            const double value = double(digits) / powers[fraction];
            result = minus ? -value : value;
            return true;
        }
    }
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
    quint64 mantissa = 0; // wraps past 19 digits, when the fast path is long out of reach
    int count = 0;
    int decimals = 0;
    const auto digits = [&](bool fraction) {
        const int before = count;
        quint64 eight = 0;
        while (end - p >= 8 && eightDigits(p, eight)) {
            mantissa = mantissa * 100000000u + eight;
            count += 8;
            p += 8;
        }
        while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
            mantissa = mantissa * 10 + quint64(*p - '0');
            ++count;
            ++p;
        }
        if (fraction)
            decimals = count - before;
    };
    digits(false);
    if (p < end && *p == '.') {
        ++p;
        digits(true);
    }
    if (count == 0)
        return false;
    if (p == end && count <= 19 && mantissa <= (quint64(1) << 53) && decimals <= 22) {
        const double value = double(mantissa) / powers[decimals];
        result = negative ? -value : value;
        return true;
    }
    if (p < end) {
        if (*p != 'e' && *p != 'E')
            return false;
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || *p < '0' || *p > '9')
            return false;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p != end)
            return false;
    }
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

qint32 IniEncodingDetail::textToInteger(QByteArrayView text, qint32 def) {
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
