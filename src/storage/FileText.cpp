#include "storage/FileText.h"

#include "storage/ByteScan.h"
#include "storage/LoadWork.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five unassigned bytes map to the
// C1 control of the same value, as Windows itself does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

namespace {

// Whether the sixteen bytes at p are ASCII and whole two-byte letters only: each lead byte
// C2..DF followed by one continuation byte, none left open at the end.
#if defined(__SSE2__)
Q_ALWAYS_INLINE bool asciiOrTwoByte(const unsigned char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned high = unsigned(_mm_movemask_epi8(bytes));
    // No early answer for plain ASCII: in text with accented letters one turns up every few
    // blocks, and each wrong guess that a block is ASCII cost more than the checks below take.
    // (A 3.9 MB file with one every 60 bytes: 0.74 ms with the early answer, 0.32 without; the
    // same file all ASCII: 0.1 and 0.33.)
    // As signed bytes: continuations 80..BF are below -64, leads C2..DF from -62 to -33.
    const unsigned continuation =
        unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(char(0xC0)))));
    const unsigned lead = unsigned(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(0xC1))),
                                        _mm_cmplt_epi8(bytes, _mm_set1_epi8(char(0xE0))))));
    return (lead | continuation) == high && (lead << 1) == continuation && !(lead & 0x8000);
}
#endif

} // namespace

bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char* stop = end; // where the letter-by-letter check may hand back
#if defined(__SSE2__)
        while (end - p >= 16 && asciiOrTwoByte(p))
            p += 16;
        if (end - p >= 16)
            stop = p + 16; // the block that is not that simple, letter by letter
#endif
        while (p < stop) {
            const unsigned char c = *p;
            if (c < 0x80) {
                ++p;
                continue;
            }
            char32_t code = 0;
            const int length = ByteScan::Utf8Letter(p, end, code);
            if (!length)
                return false;
            p += length;
        }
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
