#pragma once

#include <QString>

// The value encodings every data file shares.

// The default passed to text reads to tell a missing (or empty) key from an empty text: a text
// of the one byte 0x01. An encoded empty text is two double quotes and never reads as empty.
const QString& MissingText();

// Every double quote becomes 0x02, every CR 0x03, every LF 0x04, and the whole is wrapped in
// double quotes, so any text fits on one line and keeps its leading and trailing blanks. A NUL
// character is dropped: it would cut the file short when read back.
QString EncodeIniString(const QString& text);
QString DecodeIniString(const QString& text);
// The same straight from a file's UTF-8 bytes.
QString DecodeIniString(QByteArrayView utf8);
// The same written at out, which has room for one unit per byte of utf8; returns the units
// written, or -1 for text that is not valid UTF-8 (DecodeIniString then has the answer).
qsizetype DecodeIniChars(QByteArrayView utf8, char16_t* out);
// ASCII text widened at out, one unit per byte; -1 when text is not all ASCII.
qsizetype AsciiToChars(QByteArrayView text, char16_t* out);

namespace IniEncodingDetail {
qint32 textToInteger(QByteArrayView text, qint32 def);
}
// A value as an integer is read: decimal with an optional sign, or hexadecimal after "0x", "0X"
// or "$" (32 bits, wrapping to a signed number); def for anything else, empty text included.
// Inline for the few plain digits most values are (nine of them cannot overflow).
inline qint32 IniTextToInteger(QByteArrayView text, qint32 def) {
    const qsizetype n = text.size();
    if (n <= 0 || n > 9)
        return IniEncodingDetail::textToInteger(text, def);
    qint32 value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - '0';
        if (digit > 9)
            return IniEncodingDetail::textToInteger(text, def);
        value = value * 10 + qint32(digit);
    }
    return value;
}

// Doubles with up to 15 significant digits and a point, whatever the user's locale: fixed
// notation without trailing zeros, scientific (1E-6, 1.5E20) only below 0.00001 in magnitude
// or from 10 to the 15th up.
QString FloatToIniText(double value);
// The same written at text, which has room for kFloatTextSize characters; returns the length.
constexpr int kFloatTextSize = 32;
int FloatToIniChars(double value, char* text);
// The inverse; text that is not a number raises ConversionError.
double IniTextToFloat(const QString& text);
// The same, giving fallback instead of raising; also straight from a file's bytes.
double IniTextToFloat(const QString& text, double fallback);
double IniTextToFloat(QByteArrayView text, double fallback);
