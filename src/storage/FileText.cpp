#include "storage/FileText.h"

#include "storage/ByteScan.h"
#include "storage/LoadWork.h"

#include <cstring>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five unassigned bytes map to the
// C1 control of the same value, as Windows itself does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : char16_t(byte);
    }
    return result;
}

bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        p = reinterpret_cast<const unsigned char*>(ByteScan::SkipAscii(
            reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end)));
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Most letters beyond ASCII in these files take two bytes.
        if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && isContinuation(p[1])) {
            p += 2;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if (!isContinuation(p[i]))
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += length;
    }
    return true;
}

namespace {

// Line ends are plain ASCII, so splitting at them never cuts a UTF-8 sequence in two.
QByteArray decodeLineByLine(QByteArrayView text) {
    QByteArray result;
    result.reserve(text.size() + text.size() / 8);
    const char* p = text.data();
    const char* end = p + text.size();
    qint64 lines = 0;
    while (p < end) {
        ++lines;
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        const QByteArrayView line(p, lineEnd - p);
        if (IsValidUtf8(line))
            result.append(line);
        else
            result.append(DecodeWindows1252(line).toUtf8());
        const char* next = lineEnd;
        while (next < end && (*next == '\r' || *next == '\n'))
            ++next;
        result.append(QByteArrayView(lineEnd, next - lineEnd));
        p = next;
    }
    LoadWork::AddLines(lines);
    return result;
}

} // namespace

FileBytes NormaliseFileBytes(const QByteArray& bytes) {
    FileBytes result;
    QByteArrayView view(bytes);
    const qsizetype nul = view.indexOf('\0');
    if (nul >= 0) {
        view = view.first(nul);
        result.cutAtNul = true;
    }
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    if (IsValidUtf8(view)) {
        result.utf8 = view.size() == bytes.size() ? bytes : view.toByteArray();
    } else {
        result.utf8 = decodeLineByLine(view);
        result.wasWindows1252 = true;
    }
    return result;
}

FileText DecodeFileText(const QByteArray& bytes) {
    const FileBytes normal = NormaliseFileBytes(bytes);
    return {QString::fromUtf8(normal.utf8), normal.cutAtNul, normal.wasWindows1252};
}
