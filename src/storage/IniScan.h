#pragma once

#include "storage/ByteScan.h"
#include "storage/LoadWork.h"

#include <QByteArrayView>
#include <QLatin1StringView>

#include <concepts>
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
    int flushCacheHeaders = 0;  // how many such headers
};

namespace IniScanDetail {

inline bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Also true for a name with letters beyond ASCII, which a case-folded search might find: the
// caller then takes the engine's slower, exact way.
inline bool isFlushCache(QByteArrayView name) {
    static constexpr char lower[] = "flushcache";
    // An ASCII first letter other than F folds to nothing that could start it.
    if (!name.isEmpty() && static_cast<unsigned char>(name.front()) < 0x80 &&
        (name.front() | 0x20) != 'f')
        return false;
    if (ByteScan::SkipAscii(name.data(), name.data() + name.size()) != name.data() + name.size())
        return true;
    if (name.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i)
        if ((name[i] | 0x20) != lower[i])
            return false;
    return true;
}

// A key line's key and value, both trimmed: [first, equals) and (equals, last), where first and
// last are the line's text without its blanks around.
template <class Handler>
inline void keyValue(const char* first, const char* equals, const char* last, Handler& handler) {
    const char* keyEnd = equals;
    while (keyEnd > first && isBlank(keyEnd[-1]))
        --keyEnd;
    const char* value = equals + 1;
    while (value < last && isBlank(*value))
        ++value;
    if (keyEnd > first)
        handler.key(QByteArrayView(first, keyEnd - first), QByteArrayView(value, last - value));
}

// The same for a line whose "=" is still to be found.
template <class Handler>
inline void keyLine(const char* first, const char* last, Handler& handler) {
    const char* equals = first;
    while (equals < last && *equals != '=')
        ++equals;
    if (equals < last)
        keyValue(first, equals, last, handler);
}

// Whether the n bytes at a and b are the same; a word at a time where n allows (two words that
// may overlap cover any length from 4 to 16).
Q_ALWAYS_INLINE bool sameBytes(const char* a, const char* b, qsizetype n) {
    const auto word8 = [](const char* p) {
        quint64 w;
        std::memcpy(&w, p, 8);
        return w;
    };
    const auto word4 = [](const char* p) {
        quint32 w;
        std::memcpy(&w, p, 4);
        return w;
    };
    if (n >= 8 && n <= 16)
        return word8(a) == word8(b) && word8(a + n - 8) == word8(b + n - 8);
    if (n >= 4 && n < 8)
        return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
    return std::memcmp(a, b, std::size_t(n)) == 0;
}

// One line in general: a header, a key line or anything else. Returns where the line ends.
template <class Handler>
const char* line(const char* p, const char* end, bool& wanted, IniLayout& layout,
                 Handler& handler) {
    // Blanks before a line's text are rare: a header or a key comes first.
    const char* first = p;
    while (first < end && isBlank(*first) && *first != '\r' && *first != '\n')
        ++first;
    const char* stop;
    if (first < end && *first == '[') {
        stop = ByteScan::FindLineEnd(first, end);
        const char* last = stop;
        while (last > first && isBlank(last[-1]))
            --last;
        if (last - first >= 2 && last[-1] == ']') {
            const QByteArrayView name(first + 1, last - first - 2);
            const bool findable = first == p;
            if (findable && isFlushCache(name)) {
                layout.hasFlushCache = true;
                ++layout.flushCacheHeaders;
            }
            wanted = handler.header(name, findable);
        } else if (wanted) {
            keyLine(first, last, handler);
        }
        return stop;
    }
    const char* equals = ByteScan::FindEqualsOrLineEnd(first, end);
    if (equals == end || *equals != '=')
        return equals;
    stop = ByteScan::FindLineEnd(equals + 1, end);
    if (wanted) {
        const char* last = stop;
        while (last > equals + 1 && isBlank(last[-1]))
            --last;
        keyValue(first, equals, last, handler);
    }
    return stop;
}

} // namespace IniScanDetail

// A handler that knows which key most likely comes next (files the program wrote hold every
// key of a section in the same order): a line that starts with exactly that key and "=" is
// taken without the general search. handler.expectedKey() is empty when nothing is expected.
template <class Handler>
concept ExpectsKeys = requires(Handler& handler, QByteArrayView value) {
    { handler.expectedKey() } -> std::convertible_to<QLatin1StringView>;
    handler.expectedFound(value);
};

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
    qint64 lines = 0;
    while (p < end) {
        ++lines;
        const char* stop = nullptr;
        if constexpr (ExpectsKeys<Handler>) {
            const QLatin1StringView key = wanted ? handler.expectedKey() : QLatin1StringView();
            const qsizetype n = key.size();
            // The key starts with a letter, so the line is that key's line, with no blanks
            // before it or before its "=".
            if (n > 0 && end - p > n && p[n] == '=' && sameBytes(p, key.data(), n)) {
                const char* value = p + n + 1;
                stop = ByteScan::FindLineEnd(value, end);
                const char* last = stop;
                while (last > value && isBlank(last[-1]))
                    --last;
                while (value < last && isBlank(*value))
                    ++value;
                handler.expectedFound(QByteArrayView(value, last - value));
            }
        }
        if (!stop)
            stop = line(p, end, wanted, layout, handler);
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
        p = next;
    }
    LoadWork::AddLines(lines);
    return layout;
}
