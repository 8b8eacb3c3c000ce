#include "storage/RecordFile.h"

#include "storage/AtomicFile.h"
#include "storage/AtomicFileWriter.h"
#include "storage/ByteScan.h"

#include <QDir>

#include <cstring>

namespace RecordFileDetail {

namespace {

bool isAscii(QByteArrayView text) {
    const char* end = text.data() + text.size();
    return ByteScan::SkipAscii(text.data(), end) == end;
}

// ASCII letters compared without regard to case.
bool startsWithFolded(QByteArrayView text, QLatin1StringView prefix) {
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const char a = text[i];
        const char b = prefix[i].toLatin1();
        if (a != b && !((a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z'))
            return false;
    }
    return true;
}

bool allDigits(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString headerText(QByteArrayView name) {
    return QLatin1Char('[') + QString::fromUtf8(name) + QLatin1Char(']');
}

} // namespace

Section ClassifySection(QByteArrayView name, bool findable, QLatin1StringView prefix,
                        std::span<const QLatin1StringView> nameLists,
                        std::vector<QByteArray>& store) {
    Section section = findable ? RecordHeader(name, prefix) : Section();
    if (section.kind == SectionKind::Record)
        return section;
    QByteArrayView folded = name;
    if (!isAscii(name)) {
        // A few letters beyond ASCII fold to ASCII ones (the Kelvin sign to "k"), as the
        // engine's search folds them. The whole header is decoded, as the engine does: decoded
        // alone, a name that starts with a byte order mark would lose it.
        QByteArray header = "[";
        header.append(name).append(']');
        const QByteArray whole = QString::fromUtf8(header).toCaseFolded().toUtf8();
        store.push_back(whole.sliced(1, whole.size() - 2));
        folded = store.back();
    }
    if (startsWithFolded(folded, prefix)) {
        const QByteArrayView digits = folded.sliced(prefix.size());
        if (allDigits(digits)) {
            section.kind =
                findable && digits.front() != '0' ? SectionKind::Record : SectionKind::Unreadable;
            section.digits = digits;
            return section;
        }
    }
    if (!findable)
        return section;
    for (std::size_t i = 0; i < nameLists.size(); ++i) {
        if (folded.size() == nameLists[i].size() && startsWithFolded(folded, nameLists[i])) {
            section.kind = SectionKind::NameList;
            section.list = int(i);
            break;
        }
    }
    return section;
}

int KeyNumber(QByteArrayView key, QLatin1StringView prefix) {
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 9 ||
        std::memcmp(key.data(), prefix.data(), std::size_t(prefix.size())) != 0)
        return 0;
    const QByteArrayView digits = key.sliced(prefix.size());
    if (!allDigits(digits) || digits.front() == '0')
        return 0;
    int n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

void NameListScan::key(QByteArrayView key, QByteArrayView value) {
    if (key == QByteArrayView("Count")) {
        if (!countSeen) {
            countSeen = true;
            count = value;
        }
        return;
    }
    const int n = KeyNumber(key, QLatin1StringView("Name"));
    if (n == 0)
        return;
    highest = std::max(highest, n);
    if (n <= kMaxListNames && !named[std::size_t(n)]) {
        named[std::size_t(n)] = true;
        names[std::size_t(n)] = value;
    }
}

QStringList NameListScan::result() const {
    const int wanted = std::clamp(IniTextToInteger(count, highest), 0, highest);
    const int n = std::min(wanted, kMaxListNames);
    QStringList list;
    list.reserve(n);
    for (int i = 1; i <= n; ++i)
        list << QString::fromUtf8(names[std::size_t(i)]);
    return list;
}

QString ProblemsText(const QString& path, const QStringList& problems) {
    constexpr int shown = 3;
    QStringList told = problems.mid(0, shown);
    if (problems.size() > shown)
        told << QStringLiteral("and %1 more like these").arg(problems.size() - shown);
    return QStringLiteral("%1 could not be read completely: %2.")
        .arg(QDir::toNativeSeparators(path), told.join(QStringLiteral("; ")));
}

QString DuplicateProblem(QByteArrayView name) {
    return QStringLiteral("the section %1 is in it more than once, and only the first was read")
        .arg(headerText(name));
}

QString UnreadableProblem(QByteArrayView name, bool findable) {
    return findable ? QStringLiteral("the section %1 is numbered with a leading zero and was not "
                                     "read")
                          .arg(headerText(name))
                    : QStringLiteral("the section %1 has blanks before its \"[\" and was not read")
                          .arg(headerText(name));
}

QString NulProblem() {
    return QStringLiteral("it holds a NUL byte, and the part of the file after it was not read");
}

FieldIndex::FieldIndex(std::span<const QLatin1StringView> keys)
    : m_keys(keys.begin(), keys.end()), m_count(keys.size()) {
    m_keys.emplace_back();
    for (auto& slot : m_slots)
        slot.fill(-1);
    for (std::size_t i = 0; i < m_count; ++i) {
        auto& slot = m_slots[slotOf(QByteArrayView(m_keys[i].data(), m_keys[i].size()))];
        const auto free = std::find(slot.begin(), slot.end(), qint8(-1));
        if (free == slot.end() || slot.back() == -2)
            slot.back() = -2; // too many keys here: such a slot is searched key by key
        else
            *free = qint8(i);
    }
}

int FieldIndex::lookUp(QByteArrayView key) const {
    const auto& slot = m_slots[slotOf(key)];
    if (slot.back() == -2) {
        for (std::size_t i = 0; i < m_count; ++i)
            if (equal(m_keys[i], key))
                return int(i);
        return -1;
    }
    for (const qint8 i : slot) {
        if (i < 0)
            return -1;
        if (equal(m_keys[std::size_t(i)], key))
            return i;
    }
    return -1;
}

} // namespace RecordFileDetail

namespace {

constexpr QByteArrayView kLoadMark("\r\n[FlushCache]\r\nFlush=Flush\r\n");

// A file written by the program ends every line in CR LF and has no "FlushCache" yet: the
// engine's write would only add that section at the end.
bool onlyMarkAdded(const IniLayout& layout) {
    return layout.crlfOnly && !layout.hasFlushCache;
}

} // namespace

QByteArray LoadRewriteBytes(const DataFileBytes& file, const IniLayout& layout) {
    if (onlyMarkAdded(layout))
        return file.utf8 + kLoadMark.toByteArray();
    // One that a load marked so before (and nothing changed it since): the engine's write finds
    // the value it would write already there, and leaves the file as it is.
    if (layout.crlfOnly && layout.flushCacheHeaders == 1 && file.utf8.endsWith(kLoadMark))
        return file.utf8;
    TIniFile32 ini(file);
    ini.WriteString(QStringLiteral("FlushCache"), QStringLiteral("Flush"), QStringLiteral("Flush"));
    return ini.Bytes();
}

void FinishRecordLoad(const DataFileBytes& file, const IniLayout& layout,
                      const QStringList& problems) {
    if (!problems.isEmpty())
        throw DataFileError(RecordFileDetail::ProblemsText(file.path, problems));
    if (IsReadOnlyFile(ResolveSymbolicLinks(file.path)))
        return; // the user keeps it as it is; nothing was read that a rewrite would add
    if (file.notAllUtf8)
        KeepCopyBeside(file.path, KeptCopyPath(file.path, QStringLiteral("before-utf8")));
    AtomicFileWriter out(file.path);
    if (onlyMarkAdded(layout)) {
        // The usual case, written from the bytes read: a joined copy of a large file costs a
        // fresh page of memory every 4 KiB.
        out.Write(file.utf8);
        out.Write(kLoadMark);
    } else {
        out.Write(LoadRewriteBytes(file, layout));
    }
    out.Commit();
}
