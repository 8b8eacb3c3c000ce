#pragma once

#include <QByteArrayView>

#include <cstring>

// One pass over a data file's UTF-8 text under the rules TIniFile32 reads by: a line ends at CR,
// LF or CR LF; a header is a line that, with its blanks and control characters trimmed, starts
// with "[" and ends with "]"; it can be found by its name when nothing comes before its "[";
// any other line holding "=" is a key line, its key and value trimmed; lines before the first
// header belong to no section.

// What the load's rewrite of the file needs to know of it.
struct IniLayout {
    bool crlfOnly = true;       // every line ends in CR LF, the last one too
    bool hasFlushCache = false; // a header that a search for "FlushCache" finds
};

namespace IniScanDetail {

inline bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The first CR or LF in [p, end), or end; eight bytes at a time.
inline const char* lineEnd(const char* p, const char* end) {
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 cr = word ^ (ones * '\r');
        const quint64 lf = word ^ (ones * '\n');
        const quint64 found = ((cr - ones) & ~cr & highs) | ((lf - ones) & ~lf & highs);
        if (found)
            return p + __builtin_ctzll(found) / 8;
        p += 8;
    }
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Also true for a name with letters beyond ASCII, which a case-folded search might find: the
// caller then takes the engine's slower, exact way.
inline bool isFlushCache(QByteArrayView name) {
    static constexpr char lower[] = "flushcache";
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    if (name.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i)
        if ((name[i] | 0x20) != lower[i])
            return false;
    return true;
}

} // namespace IniScanDetail

// Walks text once. For each header line: handler.header(name, findable) with the text between
// its brackets, which returns whether the key lines of that section are wanted; for each key
// line of a wanted section with a non-empty key: handler.key(key, value).
template <class Handler>
IniLayout ScanIni(QByteArrayView text, Handler& handler) {
    using namespace IniScanDetail;
    IniLayout layout;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool wanted = false;
    while (p < end) {
        const char* const stop = lineEnd(p, end);
        const char* next = stop;
        if (stop < end) {
            next = stop + 1;
            if (*stop == '\r' && next < end && *next == '\n')
                ++next;
            else
                layout.crlfOnly = false;
        } else {
            layout.crlfOnly = false;
        }

        const char* first = p;
        while (first < stop && isBlank(*first))
            ++first;
        const char* last = stop;
        while (last > first && isBlank(last[-1]))
            --last;
        if (first < last && *first == '[' && last[-1] == ']') {
            const QByteArrayView name(first + 1, last - first - 2);
            const bool findable = first == p;
            if (findable && isFlushCache(name))
                layout.hasFlushCache = true;
            wanted = handler.header(name, findable);
        } else if (wanted) {
            const char* equals = first;
            while (equals < last && *equals != '=')
                ++equals;
            if (equals < last) {
                const char* keyEnd = equals;
                while (keyEnd > first && isBlank(keyEnd[-1]))
                    --keyEnd;
                const char* value = equals + 1;
                while (value < last && isBlank(*value))
                    ++value;
                if (keyEnd > first)
                    handler.key(QByteArrayView(first, keyEnd - first),
                                QByteArrayView(value, last - value));
            }
        }
        p = next;
    }
    return layout;
}
