/*
 * Decodes a note file's bytes by dropping a UTF-8 byte order mark and then trying strict UTF-8.
 * After any error the whole rest is decoded as Windows-1252 instead. Line breaks are normalised by
 * a separate call.
 */
#include "NoteFileText.h"

#include <QStringDecoder>

namespace glimmet {

namespace {

// Windows-1252 is Latin-1 except for 0x80..0x9F.
constexpr char16_t kHighRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80..0x9F are looked up at index byte - 0x80. Every other byte is the character
        // of the same number, so 0xE9 gives U+00E9.
        text.append(QChar(byte >= 0x80 && byte < 0xA0 ? kHighRange[byte - 0x80] : char16_t(byte)));
    }
    return text;
}

QString DecodeNoteBytes(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(view);
    // A single invalid sequence anywhere sends the whole file to Windows-1252, so one note never
    // mixes the two decodings.
    return utf8.hasError() ? DecodeWindows1252(view) : text;
}

QString WithUnixLineBreaks(const QString& text) {
    QString result = text;
    // CR LF must be replaced first, because replacing lone CRs first would turn each CR LF into
    // two line breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace glimmet
