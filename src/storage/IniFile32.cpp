/*
 * Holds a data file in memory as lines that point into two UTF-8 buffers and answers reads and
 * writes from them. parse splits the bytes into Line spans and groups them into Blocks, one per
 * header line, plus a leading block without a header. registerHeader maps each case-folded header
 * to its first block in m_sections. A read goes findSection, then findKey, then valueOf. A write
 * appends the new line's text to m_added and either replaces the found line's span or appends a
 * span to the block. Bytes joins all spans back in order, so nothing reaches disk until
 * UpdateFile.
 */
#include "storage/IniFile32.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/LoadWork.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The document is kept as UTF-8 bytes: the file as read plus a buffer of the lines written
// since, with every line a span into one of the two. Nothing is decoded until a value is read.

namespace {

// Long sections get a key index; short ones (a record's two dozen keys) are scanned by hash.
constexpr std::size_t kIndexedSectionSize = 64;

// Every byte up to 0x20 counts, so tabs and control characters trim like spaces; UTF-8 lead and
// continuation bytes are 0x80 or more and are never blank.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A lone "[" fails because its last byte is not "]", while "[]" passes.
bool isHeaderText(QByteArrayView trimmed) {
    return !trimmed.isEmpty() && trimmed.front() == '[' && trimmed.back() == ']';
}

// 32-bit FNV-1a over the raw bytes; KeyProbe::hash must produce the same number for the same key,
// or every hashed lookup misses.
quint32 hashBytes(QByteArrayView bytes) {
    quint32 hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

bool isAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Section names match without regard to case: headers are compared case-folded.
QByteArray foldedHeader(QByteArrayView line) {
    // Pure ASCII is only lowercased; any byte from 0x80 up sends the whole line through Unicode
    // case folding, as foldedHeaderOf does for non-ASCII names, so both sides fold alike.
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(line).toCaseFolded().toUtf8();
    }
    return line.toByteArray().toLower();
}

// Builds the key m_sections is searched by, e.g. "Track" gives "[track]"; the ASCII path writes
// each unit as one byte into a buffer of exactly size + 2.
QByteArray foldedHeaderOf(const QString& section) {
    if (!isAscii(section))
        return (QLatin1Char('[') + section + QLatin1Char(']')).toCaseFolded().toUtf8();
    QByteArray folded(section.size() + 2, Qt::Uninitialized);
    char* out = folded.data();
    *out++ = '[';
    for (const QChar c : section) {
        const char ascii = char(c.unicode());
        *out++ = (ascii >= 'A' && ascii <= 'Z') ? char(ascii + 32) : ascii;
    }
    *out = ']';
    return folded;
}

// Two bits from the low twelve bits of the hash, e.g. 200 sets bits 8 and 3; both can be the same
// bit.
quint64 keyBitsOf(quint32 hash) {
    return (1ull << (hash & 63)) | (1ull << ((hash >> 6) & 63));
}

// Writes text as UTF-8 at p, which has room for three bytes per character; returns the end.
char* putUtf8(char* p, QStringView text) {
    const char16_t* in = text.utf16();
    const char16_t* end = in + text.size();
    while (in < end) {
        char32_t c = *in++;
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

// The decimal form of n without leading zeros, or 0 if text is not one.
int positiveNumber(QByteArrayView text) {
    // Rejects a leading zero, so "0" and "012" both give 0. Nine digits at most keeps n within
    // int.
    if (text.isEmpty() || text.size() > 9 || text.front() == '0')
        return 0;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

// A key as it is looked up. Keys are plain ASCII names, compared with the file's bytes
// directly; any other key is turned into UTF-8 first.
struct TIniFile32::KeyProbe {
    // text views the caller's key, so a probe must not outlive that string; only non-ASCII keys
    // pay for a UTF-8 copy.
    explicit KeyProbe(const QString& key) : text(key), ascii(isAscii(key)) {
        if (!ascii)
            utf8 = key.toUtf8();
    }
    qsizetype size() const { return ascii ? text.size() : utf8.size(); }
    // ASCII keys compare unit by unit against the bytes, case-sensitive, without building a byte
    // array.
    bool matches(QByteArrayView bytes) const {
        if (bytes.size() != size())
            return false;
        if (!ascii)
            return bytes == QByteArrayView(utf8);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] != char(text[i].unicode()))
                return false;
        return true;
    }
    // For ASCII each unit equals its byte, so this equals hashBytes of the key's bytes and matches
    // Line::keyHash.
    quint32 hash() const {
        if (!ascii)
            return hashBytes(utf8);
        quint32 h = 2166136261u;
        for (const QChar c : text)
            h = (h ^ c.unicode()) * 16777619u;
        return h;
    }
    // The exact bytes keyIndex is keyed by, used only when a block has an index.
    QByteArray bytes() const { return ascii ? text.toLatin1() : utf8; }
    QStringView text;
    bool ascii;
    QByteArray utf8;
};

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView TrimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// A file read through ReadDataFile, whose failures propagate out of this constructor.
TIniFile32::TIniFile32(const QString& fileName) : TIniFile32(ReadDataFile(fileName)) {}

TIniFile32::TIniFile32(DataFileBytes file)
    : m_fileName(file.path), m_cutAtNul(file.cutAtNul), m_notAllUtf8(file.notAllUtf8) {
    // Block 0 has no header and collects every line before the first header, so m_blocks is never
    // empty and back() is always valid.
    m_blocks.emplace_back();
    parse(std::move(file.utf8));
}

TIniFile32::~TIniFile32() = default;

// No file flags are set, so UpdateFile never keeps a "before-utf8" copy for such a document.
std::unique_ptr<TIniFile32> TIniFile32::FromText(const QString& fileName, const QString& text) {
    std::unique_ptr<TIniFile32> ini(new TIniFile32);
    ini->m_fileName = fileName;
    ini->m_blocks.emplace_back();
    ini->parse(text.toUtf8());
    return ini;
}

void TIniFile32::parse(QByteArray bytes) {
    m_bytes = std::move(bytes);
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype start = 0;
    const char* nextLf = nullptr;
    qint64 lines = 0;
    // An empty file gives no lines. A final line ending adds no empty line after it: "a\r\n" is
    // one line.
    while (start < size) {
        ++lines;
        // A line ends at CR, LF or CR LF; both searches run over whole lines at a time.
        if (!nextLf || nextLf < data + start) {
            // The LF search reruns only once start has passed the last LF found. A CR-only file
            // therefore scans once for LF rather than once per line.
            nextLf =
                static_cast<const char*>(std::memchr(data + start, '\n', size_t(size - start)));
            if (!nextLf)
                nextLf = data + size;
        }
        const auto* cr = static_cast<const char*>(
            std::memchr(data + start, '\r', size_t(nextLf - (data + start))));
        qsizetype end = (cr ? cr : nextLf) - data;
        addParsedLine(makeLine(start, end - start, false));
        // Only a CR directly followed by LF is one ending. "a\r\rb" gives "a", an empty line and
        // "b".
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    LoadWork::AddLines(lines);
}

void TIniFile32::addParsedLine(const Line& line) {
    const QByteArrayView text = textOf(line);
    // Any trimmed "[...]" line starts a block, even with blanks before "[", but registerHeader may
    // still leave it unnamed.
    if (!text.isEmpty() && isHeaderText(TrimBlanks(text))) {
        Block& block = m_blocks.emplace_back();
        block.hasHeader = true;
        block.header = line;
        // Header lines are kept apart from body, so body holds only the section's own lines.
        block.body.reserve(32); // a record's two dozen keys fit without growing
        registerHeader(int(m_blocks.size()) - 1);
        return;
    }
    addToBlock(m_blocks.back(), line);
}

void TIniFile32::addToBlock(Block& block, const Line& line) {
    block.body.push_back(line);
    // Lines without "=" or with an empty key add no bits and are never found.
    if (line.keyLength > 0)
        block.keyBits |= keyBitsOf(line.keyHash);
    // The first line past 64 builds the index over all earlier lines, and from then on each
    // appended line is indexed too.
    if (block.body.size() > kIndexedSectionSize || block.keyIndex)
        indexBlockKey(block, int(block.body.size()) - 1);
}

TIniFile32::Line TIniFile32::makeLine(qsizetype start, qsizetype length, bool added) const {
    Line line;
    line.start = start;
    line.length = length;
    line.added = added;
    const QByteArrayView text = textOf(line);
    // The first "=" splits key from value, so a value may contain further "=" signs.
    const auto* equals = static_cast<const char*>(std::memchr(text.data(), '=', size_t(length)));
    if (equals) {
        const QByteArrayView key = TrimBlanks(text.first(equals - text.data()));
        line.keyStart = key.data() - text.data();
        line.keyLength = key.size();
        line.keyHash = hashBytes(key);
        // The value is trimmed only when read through valueOf.
        line.valueStart = equals - text.data() + 1;
    }
    return line;
}

TIniFile32::Line TIniFile32::addLine(QStringView first, QStringView second, QStringView third) {
    const qsizetype start = m_added.size();
    // Reserving with doubling keeps appends amortized. A reallocation moves m_added, so views
    // handed out by ReadRaw die, while Lines survive because they keep offsets.
    const qsizetype room = start + (first.size() + second.size() + third.size()) * 3;
    if (m_added.capacity() < room)
        m_added.reserve(std::max(room, m_added.capacity() * 2));
    m_added.resize(room);
    // The buffer is grown to the worst case first and then cut back to the bytes putUtf8 actually
    // wrote.
    char* end = putUtf8(putUtf8(putUtf8(m_added.data() + start, first), second), third);
    m_added.resize(end - m_added.constData());
    m_modified = true;
    return makeLine(start, m_added.size() - start, true);
}

QByteArrayView TIniFile32::textOf(const Line& line) const {
    const char* buffer = line.added ? m_added.constData() : m_bytes.constData();
    return QByteArrayView(buffer + line.start, line.length);
}

QByteArrayView TIniFile32::keyOf(const Line& line) const {
    if (line.keyLength < 0)
        return {};
    return textOf(line).sliced(line.keyStart, line.keyLength);
}

QByteArrayView TIniFile32::valueOf(const Line& line) const {
    return TrimBlanks(textOf(line).sliced(line.valueStart));
}

void TIniFile32::registerHeader(int blockIndex) {
    // A header is found by its name when it starts with "[", whatever blanks follow its "]";
    // the first one of a name wins.
    QByteArrayView raw = textOf(m_blocks[std::size_t(blockIndex)].header);
    // Only trailing blanks are cut: "[A] \t" registers as "[a]", while " [A]" does not register.
    while (!raw.isEmpty() && isBlank(raw.back()))
        raw.chop(1);
    if (raw.isEmpty() || raw.front() != '[' || raw.back() != ']')
        return;
    const QByteArray key = foldedHeader(raw);
    // A later block with the same name stays in the document and in Bytes but can never be found.
    if (!m_sections.contains(key))
        m_sections.insert(key, blockIndex);
}

void TIniFile32::indexBlockKey(Block& block, int lineIndex) {
    // The recursive calls run with keyIndex already set, so they recurse no deeper. Existing keys
    // are skipped, so the index keeps the first occurrence, as a scan would.
    if (!block.keyIndex) {
        block.keyIndex = std::make_unique<QHash<QByteArray, int>>();
        for (int i = 0; i < lineIndex; ++i)
            indexBlockKey(block, i);
    }
    const QByteArrayView key = keyOf(block.body[std::size_t(lineIndex)]);
    if (!key.isEmpty() && !block.keyIndex->contains(key.toByteArray()))
        block.keyIndex->insert(key.toByteArray(), lineIndex);
}

int TIniFile32::findSection(const QString& section) const {
    // Loaders read one section's keys one after the other, usually through the same string.
    if (m_lastBlock >= 0 &&
        (section.constData() == m_lastSection.constData() || section == m_lastSection))
        return m_lastBlock;
    const int block = m_sections.value(foldedHeaderOf(section), -1);
    // Only hits are cached, so a missing section is folded and looked up again each time.
    if (block >= 0) {
        m_lastSection = section;
        m_lastBlock = block;
    }
    return block;
}

bool TIniFile32::hasUniqueKeys(const Block& block) const {
    // Computed once on the first hashed search and kept; lines added later do not reset it.
    if (block.uniqueKeys < 0) {
        std::vector<quint32> hashes;
        hashes.reserve(block.body.size());
        for (const Line& line : block.body)
            if (line.keyLength > 0)
                hashes.push_back(line.keyHash);
        std::sort(hashes.begin(), hashes.end());
        // Equal hashes count as a repeated key: the slow, exact search then applies.
        block.uniqueKeys = std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end() ? 1 : 0;
    }
    return block.uniqueKeys == 1;
}

int TIniFile32::findKey(const Block& block, const KeyProbe& key) const {
    // An empty probe is never found, which matches lines whose key trims to nothing.
    if (key.size() == 0)
        return -1;
    if (block.keyIndex)
        return block.keyIndex->value(key.bytes(), -1);
    const int count = int(block.body.size());
    const quint32 hash = key.hash();
    const quint64 bits = keyBitsOf(hash);
    // If either of the key's two bits is missing from the block, no line can hold it. This is what
    // makes a write of a new key cost no scan.
    if ((block.keyBits & bits) != bits)
        return -1;
    qint64 visited = 0;
    const auto matches = [&](int i) {
        ++visited;
        const Line& line = block.body[std::size_t(i)];
        return line.keyHash == hash && key.matches(keyOf(line));
    };
    const auto found = [&](int i) {
        LoadWork::AddLines(visited);
        return i;
    };
    // With every key distinct, any match is the only one, so starting at the cursor and wrapping
    // gives the same answer as scanning from the top. Reading A, B, C in order costs one visit
    // each.
    if (hasUniqueKeys(block)) {
        for (int i = block.cursor; i < count; ++i)
            if (matches(i))
                return block.cursor = i + 1, found(i);
        for (int i = 0; i < block.cursor && i < count; ++i)
            if (matches(i))
                return block.cursor = i + 1, found(i);
        return found(-1);
    }
    for (int i = 0; i < count; ++i)
        if (matches(i))
            return found(i);
    return found(-1);
}

QByteArrayView TIniFile32::ReadRaw(const QString& section, const QString& key) const {
    const int blockIndex = findSection(section);
    if (blockIndex < 0)
        return {};
    const Block& block = m_blocks[std::size_t(blockIndex)];
    const int lineIndex = findKey(block, KeyProbe(key));
    if (lineIndex < 0)
        return {};
    // The view points into m_bytes or m_added and is valid only until a write appends.
    return valueOf(block.body[std::size_t(lineIndex)]);
}

QString TIniFile32::ReadString(const QString& section, const QString& key,
                               const QString& def) const {
    const QByteArrayView value = ReadRaw(section, key);
    // A present key with an empty value reads as def, the same as a missing one. The bytes are
    // decoded as UTF-8 only.
    return value.isEmpty() ? def : QString::fromUtf8(value);
}

qint32 TIniFile32::ReadInteger(const QString& section, const QString& key, qint32 def) const {
    // A missing key gives an empty view, which IniTextToInteger turns into def.
    return IniTextToInteger(ReadRaw(section, key), def);
}

bool TIniFile32::ReadBool(const QString& section, const QString& key, bool def) const {
    // Any nonzero integer is true; a value that is not a number yields def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile32::WriteString(const QString& section, const QString& key, const QString& value) {
    // Set before any check, so even a call that writes nothing, such as an empty key for an
    // existing section, marks the document modified.
    m_modified = true;
    const int blockIndex = findSection(section);
    if (blockIndex < 0) {
        // A new section goes at the end, after an empty line.
        addToBlock(m_blocks.back(), addLine({}));
        Block& block = m_blocks.emplace_back();
        block.hasHeader = true;
        block.header = addLine(u"[", section, u"]");
        registerHeader(int(m_blocks.size()) - 1);
        m_lastSection = section;
        m_lastBlock = int(m_blocks.size()) - 1;
        // An empty key only creates the section.
        if (!key.isEmpty())
            addToBlock(block, addLine(key, u"=", value));
        return;
    }
    if (key.isEmpty())
        return;
    Block& block = m_blocks[std::size_t(blockIndex)];
    const int lineIndex = findKey(block, KeyProbe(key));
    if (lineIndex >= 0) {
        // The span is replaced in place and the old text stays unused in its buffer. keyBits and
        // keyIndex still hold, since the key is the same.
        block.body[std::size_t(lineIndex)] = addLine(key, u"=", value);
        return;
    }
    // A new key goes at the end of its section, that is just before the next header line.
    addToBlock(block, addLine(key, u"=", value));
}

void TIniFile32::WriteInteger(const QString& section, const QString& key, qint32 value) {
    // QString::number gives plain decimal with an optional "-", which IniTextToInteger reads back.
    WriteString(section, key, QString::number(value));
}

void TIniFile32::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile32::SectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

int TIniFile32::HighestSectionNumber(const QString& prefix) const {
    // Dropping "]" leaves "[prefix", folded as headers are: "Car" with "[car12]" gives digits
    // "12", while "[car]" yields empty digits and 0.
    const QByteArray folded = foldedHeaderOf(prefix).chopped(1);
    int highest = 0;
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const QByteArray& header = it.key();
        if (header.startsWith(folded))
            highest = std::max(highest, positiveNumber(QByteArrayView(header).sliced(
                                            folded.size(), header.size() - folded.size() - 1)));
    }
    return highest;
}

int TIniFile32::HighestKeyNumber(const QString& section, const QString& prefix) const {
    const int blockIndex = findSection(section);
    if (blockIndex < 0)
        return 0;
    // Unlike section names, the key prefix matches case-sensitively as UTF-8 bytes. An empty
    // prefix checks every key.
    const QByteArray prefixBytes = prefix.toUtf8();
    int highest = 0;
    for (const Line& line : m_blocks[std::size_t(blockIndex)].body) {
        const QByteArrayView key = keyOf(line);
        // Lines without "=" give an empty key, which matches no non-empty prefix.
        if (key.startsWith(prefixBytes))
            highest = std::max(highest, positiveNumber(key.sliced(prefixBytes.size())));
    }
    return highest;
}

QStringList TIniFile32::NumberedSections(const QString& prefix) const {
    const QByteArray folded = foldedHeaderOf(prefix).chopped(1);
    std::vector<std::pair<QByteArray, QString>> found; // digits, name
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const QByteArray& header = it.key();
        if (!header.startsWith(folded))
            continue;
        const QByteArrayView digits =
            QByteArrayView(header).sliced(folded.size(), header.size() - folded.size() - 1);
        // The same digit test as positiveNumber but without the nine-digit limit.
        if (digits.isEmpty() || digits.front() == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // The names come from the folded header, so they are returned case-folded, not as written
        // in the file.
        found.emplace_back(digits.toByteArray(), QString::fromUtf8(header.sliced(1).chopped(1)));
    }
    // Numbers without leading zeros compare by their length first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // "9" sorts before "10" because it is shorter; equal lengths compare byte by byte.
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size()
                                                : a.first < b.first;
    });
    QStringList names;
    for (const auto& [digits, name] : found)
        names << name;
    return names;
}

int TIniFile32::LineCount() const {
    std::size_t count = 0;
    for (const Block& block : m_blocks)
        count += block.body.size() + (block.hasHeader ? 1 : 0);
    return int(count);
}

QByteArray TIniFile32::Bytes() const {
    qsizetype size = 0;
    for (const Block& block : m_blocks) {
        // One pass sizes the buffer and a second fills it; the 2 is the CR LF that follows every
        // line, the last included.
        size += block.hasHeader ? block.header.length + 2 : 0;
        for (const Line& line : block.body)
            size += line.length + 2;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&out, this](const Line& line) {
        // A file read with LF or lone CR endings is written back with CR LF on every line.
        std::memcpy(out, textOf(line).data(), size_t(line.length));
        out += line.length;
        *out++ = '\r';
        *out++ = '\n';
    };
    for (const Block& block : m_blocks) {
        if (block.hasHeader)
            put(block.header);
        for (const Line& line : block.body)
            put(line);
    }
    return bytes;
}

QString TIniFile32::Text() const {
    return QString::fromUtf8(Bytes());
}

void TIniFile32::UpdateFile() {
    // The copy is kept at most once per document, before the first write replaces the original.
    if (m_notAllUtf8 && !m_originalKept) {
        KeepCopyBeside(m_fileName, KeptCopyPath(m_fileName, QStringLiteral("before-utf8")));
        m_originalKept = true;
    }
    WriteFileAtomically(m_fileName, Bytes());
    m_modified = false;
}
