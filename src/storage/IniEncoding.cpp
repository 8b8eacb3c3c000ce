#include "storage/IniEncoding.h"

#include "storage/DataFileError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

const QString& MissingText() {
    static const QString missing(QChar(0x01));
    return missing;
}

QString EncodeIniString(const QString& text) {
    QString result;
    result.reserve(text.size() + 2);
    result.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            result.append(QChar(0x02));
            break;
        case u'\r':
            result.append(QChar(0x03));
            break;
        case u'\n':
            result.append(QChar(0x04));
            break;
        case 0:
            break; // a NUL would end the file's text when it is read back
        default:
            result.append(c);
        }
    }
    result.append(u'"');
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

} // namespace

QString DecodeIniString(const QString& text) {
    if (text.isEmpty())
        return text;
    QString result = unquoted(QStringView(text)).toString();
    restoreCodes(result);
    return result;
}

QString DecodeIniString(QByteArrayView utf8) {
    QString result = QString::fromUtf8(unquoted(utf8));
    restoreCodes(result);
    return result;
}

QString FloatToIniText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits, correctly rounded: d.dddddddddddddde[+-]x. to_chars never looks
    // at the C locale, which Qt sets from the user's environment.
    char buffer[40] = {};
    std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, 14);
    const char* p = buffer;
    QString sign;
    if (*p == '-') {
        sign = QStringLiteral("-");
        ++p;
    }
    QString digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits.append(QLatin1Char(*p));
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    if (exponent >= 15 || exponent < -5) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += u'.' + digits.mid(1);
        return sign + mantissa + u'E' + QString::number(exponent);
    }
    if (exponent < 0)
        return sign + QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    if (digits.size() <= exponent + 1)
        return sign + digits + QString(exponent + 1 - digits.size(), u'0');
    return sign + digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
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
