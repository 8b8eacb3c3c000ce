#pragma once

#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/IniFile32.h"
#include "storage/IniFileBuilder.h"
#include "storage/IniScan.h"
#include "storage/ItemList.h"
#include "storage/TextBlock.h"
#include "storage/UniqueId.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

// The one section loop of the four record files (Tasks.dat, Appointments.dat, Notes.dat,
// Alarms.dat), for reading and for saving. A kind describes its file by a RecordFormat: the
// prefix of its record sections, its keys in the order they are written, and the lists of names
// it keeps before the records.
//
// A load reads the file's bytes once, straight into the records (ScanIni), keeping the engine's
// rules: section names match without regard to case and keys with it, the first section of a
// name and the first key of a section win, a key with an empty value reads as its default, a
// line that is not UTF-8 is Windows-1252. No record that is in the file is dropped: every
// section named prefix + a number loads, in the order of the numbers, whatever "Count" says. One
// that cannot be taken in (a second section of the same name, a number with a leading zero, a
// header with blanks before it) makes the load raise DataFileError once the rest is read, so the
// caller keeps the original file before it is next saved.

// What a record's reading needs besides its values: the moment of the load, and where the
// record's texts go (nullptr: each on its own).
struct RecordReadContext {
    TDateTime now = 0;
    TextBlock* text = nullptr;
};

// One key of a record section: how its value is read into the record (the value trimmed; empty
// when the key is missing or has no value, which reads as the key's default) and how the record
// writes it.
template <class Record>
struct RecordField {
    QLatin1StringView key;
    void (*read)(Record&, QByteArrayView value, const RecordReadContext&);
    void (*write)(IniFileBuilder&, const Record&);
    bool readLast = false; // its default depends on the other keys
    bool text = false;     // reads into a QString of about the value's size (TextBlock)
};

template <class Record>
struct RecordFormat {
    // Keys are told apart by a bit each while a section is read.
    static constexpr std::size_t kMaxFields = 64;
    QLatin1StringView prefix; // "Alarm": sections Alarm1, Alarm2, ...
    std::span<const RecordField<Record>> fields;
    // Sections of names kept as "Count" and "Name1".."NameN", unencoded, before "General".
    std::span<const QLatin1StringView> nameLists = {};
};

// The name lists hold at most this many names each; a longer list in a file keeps its first.
constexpr int kMaxListNames = 50;

// The keys most records have, by the kind of value they hold.
namespace RecordFields {

// Free text, quoted (EncodeIniString); missing reads as empty.
template <class Record, QString Record::*member>
constexpr RecordField<Record> Text(QLatin1StringView key) {
    return {
        key,
        [](Record& r, QByteArrayView v, const RecordReadContext& c) {
            r.*member = v.isEmpty() ? QString() : c.text ? c.text->Decode(v) : DecodeIniString(v);
        },
        [](IniFileBuilder& w, const Record& r) { w.Text(r.*member); }, false, true};
}

// Text stored as it is (identifiers); missing reads as empty.
template <class Record, QString Record::*member>
constexpr RecordField<Record> Plain(QLatin1StringView key) {
    return {key,
            [](Record& r, QByteArrayView v, const RecordReadContext& c) {
                r.*member = c.text ? c.text->Plain(v) : QString::fromUtf8(v);
            },
            [](IniFileBuilder& w, const Record& r) { w.Plain(r.*member); }, false, true};
}

template <class Record, qint32 Record::*member, qint32 def>
constexpr RecordField<Record> Integer(QLatin1StringView key) {
    return {key,
            [](Record& r, QByteArrayView v, const RecordReadContext&) {
                r.*member = IniTextToInteger(v, def);
            },
            [](IniFileBuilder& w, const Record& r) { w.Integer(r.*member); }};
}

template <class Record, bool Record::*member, bool def>
constexpr RecordField<Record> Bool(QLatin1StringView key) {
    return {key,
            [](Record& r, QByteArrayView v, const RecordReadContext&) {
                r.*member = IniTextToInteger(v, def ? 1 : 0) != 0;
            },
            [](IniFileBuilder& w, const Record& r) { w.Bool(r.*member); }};
}

// Several tables of keys as one, in order.
template <class T, std::size_t... N>
constexpr auto Join(const std::array<T, N>&... parts) {
    std::array<T, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

} // namespace RecordFields

namespace RecordFileDetail {

enum class SectionKind { Other, Record, Unreadable, NameList };

struct Section {
    SectionKind kind = SectionKind::Other;
    QByteArrayView digits; // a record's number
    int list = -1;
};

// A record's header as the program writes it: the prefix exactly, then a number without a
// leading zero; any other header is Other here and sorted by ClassifySection.
Q_ALWAYS_INLINE Section RecordHeader(QByteArrayView name, QLatin1StringView prefix) {
    Section section;
    if (name.size() <= prefix.size() ||
        !IniScanDetail::sameBytes(name.data(), prefix.data(), prefix.size()))
        return section;
    const QByteArrayView digits = name.sliced(prefix.size());
    if (digits.front() == '0')
        return section;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return section;
    section.kind = SectionKind::Record;
    section.digits = digits;
    return section;
}

// Sorts a header of the file into its kind. Names with letters beyond ASCII are case-folded as
// the engine folds them; the folded text is kept in store.
Section ClassifySection(QByteArrayView name, bool findable, QLatin1StringView prefix,
                        std::span<const QLatin1StringView> nameLists,
                        std::vector<QByteArray>& store);

// The number of a key prefix + n (no leading zeros, at most nine digits), or 0.
int KeyNumber(QByteArrayView key, QLatin1StringView prefix);

// Orders numbers written without leading zeros.
Q_ALWAYS_INLINE bool NumberLess(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    // A few digits: compared in place (a load compares every record's with its neighbour's).
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}
Q_ALWAYS_INLINE bool NumberEqual(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The names of one list section as read.
struct NameListScan {
    bool seen = false; // its first section has been met
    bool countSeen = false;
    QByteArrayView count;
    int highest = 0;
    std::array<QByteArrayView, kMaxListNames + 1> names{};
    std::array<bool, kMaxListNames + 1> named{};

    void key(QByteArrayView key, QByteArrayView value);
    // "Count" names how many; one that cannot be read counts every name present.
    QStringList result() const;
};

// "the section [X] is there twice..." and the like, as one message for the user.
QString ProblemsText(const QString& path, const QStringList& problems);
QString DuplicateProblem(QByteArrayView name);
QString UnreadableProblem(QByteArrayView name, bool findable);
QString NulProblem();

// Maps a key of the file to its field: the next field in order first (files written by the
// program have every key in order), then a small hash of the key's length and ends.
class FieldIndex {
public:
    explicit FieldIndex(std::span<const QLatin1StringView> keys);
    // key is never empty.
    Q_ALWAYS_INLINE int find(QByteArrayView key) {
        if (equal(m_keys[std::size_t(m_next)], key))
            return m_next++;
        const int found = lookUp(key);
        if (found >= 0)
            m_next = found + 1;
        return found;
    }
    void restart() { m_next = 0; }
    // The key expected next, or nothing past the last one.
    QLatin1StringView next() const { return m_keys[std::size_t(m_next)]; }
    int takeNext() { return m_next++; }

private:
    // Keys are a dozen letters: compared in place, a word at a time where they are long enough
    // (two words that may overlap cover any length from 4 to 16).
    static bool equal(QLatin1StringView a, QByteArrayView b) {
        const qsizetype n = a.size();
        if (n != b.size())
            return false;
        const char* x = a.data();
        const char* y = b.data();
        if (n >= 8 && n <= 16)
            return word<quint64>(x) == word<quint64>(y) &&
                   word<quint64>(x + n - 8) == word<quint64>(y + n - 8);
        if (n >= 4 && n < 8)
            return word<quint32>(x) == word<quint32>(y) &&
                   word<quint32>(x + n - 4) == word<quint32>(y + n - 4);
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    template <class Word>
    static Word word(const char* p) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static unsigned slotOf(QByteArrayView key) {
        return unsigned(key.size() * 31 + static_cast<unsigned char>(key.front()) * 7 +
                        static_cast<unsigned char>(key.back())) &
               127u;
    }
    int lookUp(QByteArrayView key) const;

    std::vector<QLatin1StringView> m_keys; // and an empty one after the last: nothing expected
    std::size_t m_count;
    std::array<std::array<qint8, 4>, 128> m_slots;
    int m_next = 0;
};

} // namespace RecordFileDetail

// Rewrites a record file after its load, as the engine's "FlushCache" write would, or raises
// DataFileError when the load left something unread (the file then stays as it is). A file that
// was not all UTF-8 is first kept beside itself; a read-only file is left alone.
void FinishRecordLoad(const DataFileBytes& file, const IniLayout& layout,
                      const QStringList& problems);
// The bytes of that rewrite.
QByteArray LoadRewriteBytes(const DataFileBytes& file, const IniLayout& layout);

template <class Record>
class RecordFile {
public:
    explicit RecordFile(const RecordFormat<Record>& format) : m_format(format) {
        Q_ASSERT(format.fields.size() <= RecordFormat<Record>::kMaxFields);
    }

    // Reads the records of a file already read into list (which the caller has emptied) and its
    // name lists into names (one list per name section); writes nothing. Returns what could not
    // be taken in, for the user, and fills layout for the load's rewrite.
    QStringList Read(const DataFileBytes& file, ItemList<Record>& list, QList<QStringList>& names,
                     IniLayout* layout = nullptr) const;

    // The same through the engine, key by key: the rules written out plainly. Tests compare the
    // two.
    void ReadThroughEngine(const TIniFile32& ini, ItemList<Record>& list,
                           QList<QStringList>& names) const;

    // The whole load: read, then the rewrite (FinishRecordLoad). Raises DataFileError when the
    // file cannot be read completely; what was read stays in list.
    void Load(const QString& path, ItemList<Record>& list, QList<QStringList>& names) const {
        const DataFileBytes file = ReadDataFile(path);
        IniLayout layout;
        const QStringList problems = Read(file, list, names, &layout);
        FinishRecordLoad(file, layout, problems);
    }

    // The file's bytes for list and names: the name lists, "Count" of "General", then one
    // section per record numbered from 1 in list order.
    QByteArray SaveBytes(const ItemList<Record>& list, const QList<QStringList>& names) const {
        IniFileBuilder file;
        Write(file, list, names);
        return file.Bytes();
    }
    // Replaces the file atomically.
    void Save(const QString& path, const ItemList<Record>& list,
              const QList<QStringList>& names) const {
        IniFileBuilder file(path);
        Write(file, list, names);
        file.UpdateFile();
    }
    // The same bytes into any builder (the caller finishes it).
    void Write(IniFileBuilder& file, const ItemList<Record>& list,
               const QList<QStringList>& names) const;

private:
    class Scan;
    // textBytes: the sizes of the text fields' values, each plus one (TextBlock).
    std::unique_ptr<Record> readRecord(std::span<const QByteArrayView> values,
                                       const RecordReadContext& context,
                                       qsizetype textBytes) const {
        auto record = std::make_unique<Record>();
        TextBlock text(textBytes);
        RecordReadContext withText = context;
        withText.text = &text;
        const auto& fields = m_format.fields;
        bool late = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].readLast)
                late = true;
            else
                fields[i].read(*record, values[i], withText);
        }
        if (late) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].readLast)
                    fields[i].read(*record, values[i], withText);
        }
        return record;
    }
    qsizetype textBytes(std::span<const QByteArrayView> values) const {
        qsizetype bytes = 0;
        for (std::size_t i = 0; i < m_format.fields.size(); ++i)
            if (m_format.fields[i].text && !values[i].isEmpty())
                bytes += values[i].size() + 1;
        return bytes;
    }
    quint64 textMask() const {
        quint64 mask = 0;
        for (std::size_t i = 0; i < m_format.fields.size(); ++i)
            if (m_format.fields[i].text)
                mask |= quint64(1) << i;
        return mask;
    }
    int nameField() const {
        for (std::size_t i = 0; i < m_format.fields.size(); ++i)
            if (m_format.fields[i].key == QLatin1StringView("Name"))
                return int(i);
        return -1;
    }

    const RecordFormat<Record>& m_format;
};

template <class Record>
class RecordFile<Record>::Scan {
public:
    struct Entry {
        QByteArrayView digits;
        // The number's first digits, and the record's identifier, taken while the section is
        // read: by the time the entries are ordered and listed, the file's bytes and the record
        // are long out of the cache.
        quint64 leading = 0;
        QString id;
        QByteArrayView name; // as written between the brackets
        std::unique_ptr<Record> record;
        bool named = false;
    };
    static constexpr qsizetype kLeadingDigits = 19; // all fit in a quint64

    static bool numberLess(const Entry& a, const Entry& b) {
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size();
        if (a.leading != b.leading)
            return a.leading < b.leading;
        return a.digits.size() > kLeadingDigits && RecordFileDetail::NumberLess(a.digits, b.digits);
    }
    static bool numberEqual(const Entry& a, const Entry& b) {
        return a.digits.size() == b.digits.size() && a.leading == b.leading &&
               (a.digits.size() <= kLeadingDigits ||
                RecordFileDetail::NumberEqual(a.digits, b.digits));
    }

    Scan(const RecordFile& file, const RecordReadContext& context)
        : m_file(file), m_format(file.m_format), m_context(context), m_index(keys()),
          m_values(m_format.fields.size()), m_textMask(file.textMask()),
          m_lists(m_format.nameLists.size()), m_nameField(file.nameField()) {}

    bool header(QByteArrayView name, bool findable) {
        finishRecord();
        m_list = nullptr;
        const RecordFileDetail::Section section =
            findable ? RecordFileDetail::RecordHeader(name, m_format.prefix)
                     : RecordFileDetail::Section();
        if (section.kind == RecordFileDetail::SectionKind::Other)
            return other(name, findable);
        return record(name, section);
    }

private:
    bool record(QByteArrayView name, const RecordFileDetail::Section& section) {
        m_inRecord = true;
        m_digits = section.digits;
        m_name = name;
        std::fill(m_values.begin(), m_values.end(), QByteArrayView());
        m_seen = 0;
        m_textBytes = 0;
        m_index.restart();
        return true;
    }
    bool other(QByteArrayView name, bool findable) {
        const RecordFileDetail::Section section = RecordFileDetail::ClassifySection(
            name, findable, m_format.prefix, m_format.nameLists, m_folded);
        switch (section.kind) {
        case RecordFileDetail::SectionKind::Record:
            return record(name, section);
        case RecordFileDetail::SectionKind::Unreadable:
            problems << RecordFileDetail::UnreadableProblem(name, findable);
            return false;
        case RecordFileDetail::SectionKind::NameList: {
            RecordFileDetail::NameListScan& list = m_lists[std::size_t(section.list)];
            if (list.seen)
                return false; // only the first section of a name is read
            list.seen = true;
            m_list = &list;
            return true;
        }
        case RecordFileDetail::SectionKind::Other:
            break;
        }
        return false;
    }

public:
    void key(QByteArrayView key, QByteArrayView value) {
        if (m_list) {
            m_list->key(key, value);
            return;
        }
        const int field = m_index.find(key);
        if (field >= 0)
            store(field, value);
    }

    // A record section's keys are expected in the order they are written; a name list's are
    // looked up one by one.
    QLatin1StringView expectedKey() const { return m_list ? QLatin1StringView() : m_index.next(); }
    void expectedFound(QByteArrayView value) { store(m_index.takeNext(), value); }

    void finishRecord() {
        if (!m_inRecord)
            return;
        m_inRecord = false;
        Entry entry;
        entry.digits = m_digits;
        for (qsizetype i = 0; i < std::min(m_digits.size(), kLeadingDigits); ++i)
            entry.leading = entry.leading * 10 + quint64(m_digits[i] - '0');
        entry.name = m_name;
        entry.named = m_nameField >= 0 && !m_values[std::size_t(m_nameField)].isEmpty();
        // A section without a name is not a record; its keys are not read.
        if (entry.named) {
            entry.record = m_file.readRecord(m_values, m_context, m_textBytes);
            entry.id = entry.record->UniqueID;
        }
        entries.push_back(std::move(entry));
    }

    QList<QStringList> names() const {
        QList<QStringList> result;
        for (const RecordFileDetail::NameListScan& list : m_lists)
            result << list.result();
        return result;
    }

    std::vector<Entry> entries;
    QStringList problems;

private:
    // The first key of a field wins.
    void store(int field, QByteArrayView value) {
        const quint64 bit = quint64(1) << field;
        if (m_seen & bit)
            return;
        m_seen |= bit;
        m_values[std::size_t(field)] = value;
        if ((m_textMask & bit) && !value.isEmpty())
            m_textBytes += value.size() + 1;
    }
    std::vector<QLatin1StringView> keys() const {
        std::vector<QLatin1StringView> keys;
        for (const RecordField<Record>& field : m_format.fields)
            keys.push_back(field.key);
        return keys;
    }

    const RecordFile& m_file;
    const RecordFormat<Record>& m_format;
    const RecordReadContext& m_context;
    RecordFileDetail::FieldIndex m_index;
    std::vector<QByteArrayView> m_values;
    quint64 m_seen = 0; // a bit per field: its first key has been met
    quint64 m_textMask;
    qsizetype m_textBytes = 0;
    std::vector<RecordFileDetail::NameListScan> m_lists;
    std::vector<QByteArray> m_folded;
    RecordFileDetail::NameListScan* m_list = nullptr;
    QByteArrayView m_digits;
    QByteArrayView m_name;
    bool m_inRecord = false;
    int m_nameField;
};

template <class Record>
QStringList RecordFile<Record>::Read(const DataFileBytes& file, ItemList<Record>& list,
                                     QList<QStringList>& names, IniLayout* layout) const {
    RecordReadContext context;
    context.now = Clock::Now();
    Scan scan(*this, context);
    const IniLayout found = ScanIni(file.utf8, scan);
    scan.finishRecord();
    if (layout)
        *layout = found;
    names = scan.names();

    auto& entries = scan.entries;
    if (!std::is_sorted(entries.begin(), entries.end(), Scan::numberLess))
        std::stable_sort(entries.begin(), entries.end(), Scan::numberLess);
    QStringList problems;
    if (file.cutAtNul)
        problems << RecordFileDetail::NulProblem();
    problems << scan.problems;
    list.reserve(list.count() + int(entries.size()));
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Listing an identifier reads its letters and counts a reference in the header of the
        // text block it lies in, both far back in memory by now: asked for ahead.
        if (i + kAhead < entries.size()) {
            QString& ahead = entries[i + kAhead].id;
            __builtin_prefetch(ahead.constData());
            __builtin_prefetch(ahead.data_ptr().d_ptr());
        }
        auto& entry = entries[i];
        if (i > 0 && Scan::numberEqual(entry, entries[i - 1])) {
            // Only the first section of a name is read; the engine never finds the second.
            problems << RecordFileDetail::DuplicateProblem(entry.name);
            continue;
        }
        if (!entry.named)
            continue;
        if (entry.id.isEmpty()) {
            entry.id = NewUniqueID(list);
            entry.record->UniqueID = entry.id;
        }
        list.append(std::move(entry.id), std::move(entry.record));
    }
    return problems;
}

template <class Record>
void RecordFile<Record>::ReadThroughEngine(const TIniFile32& ini, ItemList<Record>& list,
                                           QList<QStringList>& names) const {
    names.clear();
    for (const QLatin1StringView section : m_format.nameLists) {
        const QString name = section.toString();
        const int highest = ini.HighestKeyNumber(name, QStringLiteral("Name"));
        const int count = std::min(
            std::clamp(ini.ReadInteger(name, QStringLiteral("Count"), highest), 0, highest),
            kMaxListNames);
        QStringList read;
        for (int n = 1; n <= count; ++n)
            read << ini.ReadString(name, QStringLiteral("Name") + QString::number(n), QString());
        names << read;
    }
    RecordReadContext context;
    context.now = Clock::Now();
    std::vector<QByteArrayView> values(m_format.fields.size());
    const int nameIndex = nameField();
    for (const QString& section : ini.NumberedSections(m_format.prefix.toString())) {
        for (std::size_t i = 0; i < m_format.fields.size(); ++i)
            values[i] = ini.ReadRaw(section, m_format.fields[i].key.toString());
        if (nameIndex < 0 || values[std::size_t(nameIndex)].isEmpty())
            continue;
        std::unique_ptr<Record> record = readRecord(values, context, textBytes(values));
        if (record->UniqueID.isEmpty())
            record->UniqueID = NewUniqueID(list);
        const QString id = record->UniqueID;
        list.append(id, std::move(record));
    }
}

template <class Record>
void RecordFile<Record>::Write(IniFileBuilder& file, const ItemList<Record>& list,
                               const QList<QStringList>& names) const {
    for (std::size_t l = 0; l < m_format.nameLists.size(); ++l)
        file.WriteNameList(m_format.nameLists[l],
                           l < std::size_t(names.size()) ? names[qsizetype(l)] : QStringList(),
                           kMaxListNames);
    file.BeginSection(QLatin1StringView("General"));
    file.Key(QLatin1StringView("Count"));
    file.Integer(list.count());
    for (int i = 0; i < list.count(); ++i) {
        file.BeginSection(m_format.prefix, i + 1);
        const Record& record = list.at(i);
        for (const RecordField<Record>& field : m_format.fields) {
            file.Key(field.key);
            field.write(file, record);
        }
    }
}
