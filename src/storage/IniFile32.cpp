#include "storage/IniFile32.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"
#include "storage/FileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// Long sections get a key index; short ones are cheaper to scan by hash.
constexpr std::size_t kIndexedSectionSize = 24;

bool isBlank(QChar c) { return c.unicode() <= u' '; }

bool isHeaderText(QStringView trimmed) {
    return !trimmed.isEmpty() && trimmed.front() == u'[' && trimmed.back() == u']';
}

QString headerKey(QStringView headerLine) { return headerLine.toString().toCaseFolded(); }

QString headerKeyOf(const QString& section) {
    return (QLatin1Char('[') + section + QLatin1Char(']')).toCaseFolded();
}

// The decimal form of n without leading zeros, or 0 if text is not one.
int positiveNumber(QStringView text) {
    if (text.isEmpty() || text.size() > 9 || text.front() == u'0')
        return 0;
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool parseDecimal(QStringView text, qint32& result) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return false;
    result = qint32(value);
    return true;
}

// "$" followed by up to eight significant hexadecimal digits; the value wraps to 32 bits.
bool parseHex(QStringView digits, qint32& result) {
    if (digits.isEmpty())
        return false;
    quint64 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const int digit = (u >= u'0' && u <= u'9')   ? u - u'0'
                          : (u >= u'a' && u <= u'f') ? u - u'a' + 10
                          : (u >= u'A' && u <= u'F') ? u - u'A' + 10
                                                     : -1;
        if (digit < 0)
            return false;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return false;
    }
    result = qint32(quint32(value));
    return true;
}

} // namespace

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

TIniFile32::TIniFile32(const QString& fileName) : m_fileName(fileName) {
    m_blocks.emplace_back();
    QFile file(fileName);
    if (!file.exists())
        return;
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw DataFileError(QStringLiteral("Cannot open %1: %2.")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DataFileError(QStringLiteral("Cannot read %1: %2.")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    FileText decoded = DecodeFileText(bytes);
    m_cutAtNul = decoded.cutAtNul;
    parse(decoded.text);
}

TIniFile32::~TIniFile32() = default;

std::unique_ptr<TIniFile32> TIniFile32::FromText(const QString& fileName, const QString& text) {
    std::unique_ptr<TIniFile32> ini(new TIniFile32);
    ini->m_fileName = fileName;
    ini->m_blocks.emplace_back();
    ini->parse(text);
    return ini;
}

void TIniFile32::parse(const QString& text) {
    m_text = text;
    const QChar* data = m_text.constData();
    const qint32 size = qint32(m_text.size());
    qint32 start = 0;
    while (start < size) {
        qint32 end = start;
        while (end < size && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        Line line = makeLine(start, end - start, false);
        if (isHeaderText(TrimBlanks(textOf(line)))) {
            Block& block = m_blocks.emplace_back();
            block.hasHeader = true;
            block.header = line;
            registerHeader(int(m_blocks.size()) - 1);
        } else {
            Block& block = m_blocks.back();
            block.body.push_back(line);
            if (block.body.size() > kIndexedSectionSize || block.keyIndex)
                indexBlockKey(block, int(block.body.size()) - 1);
        }
        if (end < size && data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

TIniFile32::Line TIniFile32::makeLine(qint32 start, qint32 length, bool added) const {
    Line line;
    line.start = start;
    line.length = length;
    line.added = added;
    const QStringView text = textOf(line);
    const qsizetype equals = text.indexOf(u'=');
    if (equals >= 0) {
        const QStringView key = TrimBlanks(text.first(equals));
        line.keyStart = qint32(key.data() - text.data());
        line.keyLength = qint32(key.size());
        line.keyHash = quint32(qHash(key));
    }
    return line;
}

TIniFile32::Line TIniFile32::addLine(const QString& text) {
    const qint32 start = qint32(m_added.size());
    m_added += text;
    m_modified = true;
    return makeLine(start, qint32(text.size()), true);
}

QStringView TIniFile32::textOf(const Line& line) const {
    const QString& buffer = line.added ? m_added : m_text;
    return QStringView(buffer).sliced(line.start, line.length);
}

QStringView TIniFile32::keyOf(const Line& line) const {
    if (line.keyLength < 0)
        return {};
    return textOf(line).sliced(line.keyStart, line.keyLength);
}

QStringView TIniFile32::valueOf(const Line& line) const {
    const QStringView text = textOf(line);
    return TrimBlanks(text.sliced(text.indexOf(u'=') + 1));
}

void TIniFile32::registerHeader(int blockIndex) {
    const QString key = headerKey(textOf(m_blocks[std::size_t(blockIndex)].header));
    // Only a header written exactly as "[name]" can be found by name; the first one wins.
    const QStringView raw = textOf(m_blocks[std::size_t(blockIndex)].header);
    if (raw.front() == u'[' && raw.back() == u']' && !m_sections.contains(key))
        m_sections.insert(key, blockIndex);
}

void TIniFile32::indexBlockKey(Block& block, int lineIndex) {
    if (!block.keyIndex) {
        block.keyIndex = std::make_unique<QHash<QString, int>>();
        for (int i = 0; i < lineIndex; ++i)
            indexBlockKey(block, i);
    }
    const QStringView key = keyOf(block.body[std::size_t(lineIndex)]);
    if (!key.isEmpty() && !block.keyIndex->contains(key.toString()))
        block.keyIndex->insert(key.toString(), lineIndex);
}

int TIniFile32::findSection(const QString& section) const {
    if (m_lastBlock >= 0 && section == m_lastSection)
        return m_lastBlock;
    const int block = m_sections.value(headerKeyOf(section), -1);
    if (block >= 0) {
        m_lastSection = section;
        m_lastBlock = block;
    }
    return block;
}

int TIniFile32::findKey(const Block& block, QStringView key) const {
    if (key.isEmpty())
        return -1;
    if (block.keyIndex)
        return block.keyIndex->value(key.toString(), -1);
    const quint32 hash = quint32(qHash(key));
    for (std::size_t i = 0; i < block.body.size(); ++i) {
        const Line& line = block.body[i];
        if (line.keyHash == hash && line.keyLength == key.size() && keyOf(line) == key)
            return int(i);
    }
    return -1;
}

QStringView TIniFile32::readValue(const QString& section, const QString& key) const {
    const int blockIndex = findSection(section);
    if (blockIndex < 0)
        return {};
    const Block& block = m_blocks[std::size_t(blockIndex)];
    const int lineIndex = findKey(block, key);
    if (lineIndex < 0)
        return {};
    return valueOf(block.body[std::size_t(lineIndex)]);
}

QString TIniFile32::ReadString(const QString& section, const QString& key,
                               const QString& def) const {
    const QStringView value = readValue(section, key);
    return value.isEmpty() ? def : value.toString();
}

qint32 TIniFile32::ReadInteger(const QString& section, const QString& key, qint32 def) const {
    QStringView text = readValue(section, key);
    qint32 result = def;
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X")))
        return parseHex(text.sliced(2), result) ? result : def;
    if (text.startsWith(u'$'))
        return parseHex(text.sliced(1), result) ? result : def;
    return parseDecimal(text, result) ? result : def;
}

bool TIniFile32::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile32::WriteString(const QString& section, const QString& key, const QString& value) {
    m_modified = true;
    const int blockIndex = findSection(section);
    if (blockIndex < 0) {
        // A new section goes at the end, after an empty line.
        m_blocks.back().body.push_back(addLine(QString()));
        Block& block = m_blocks.emplace_back();
        block.hasHeader = true;
        block.header = addLine(QLatin1Char('[') + section + QLatin1Char(']'));
        registerHeader(int(m_blocks.size()) - 1);
        if (!key.isEmpty())
            block.body.push_back(addLine(key + QLatin1Char('=') + value));
        return;
    }
    if (key.isEmpty())
        return;
    Block& block = m_blocks[std::size_t(blockIndex)];
    const int lineIndex = findKey(block, key);
    if (lineIndex >= 0) {
        block.body[std::size_t(lineIndex)] = addLine(key + QLatin1Char('=') + value);
        return;
    }
    // A new key goes at the end of its section, that is just before the next header line.
    block.body.push_back(addLine(key + QLatin1Char('=') + value));
    if (block.body.size() > kIndexedSectionSize || block.keyIndex)
        indexBlockKey(block, int(block.body.size()) - 1);
}

void TIniFile32::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile32::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile32::SectionExists(const QString& section) const { return findSection(section) >= 0; }

int TIniFile32::HighestSectionNumber(const QString& prefix) const {
    const QString folded = (QLatin1Char('[') + prefix).toCaseFolded();
    int highest = 0;
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const QString& header = it.key();
        if (header.startsWith(folded))
            highest = std::max(highest, positiveNumber(QStringView(header).sliced(
                                            folded.size(), header.size() - folded.size() - 1)));
    }
    return highest;
}

int TIniFile32::HighestKeyNumber(const QString& section, const QString& prefix) const {
    const int blockIndex = findSection(section);
    if (blockIndex < 0)
        return 0;
    int highest = 0;
    for (const Line& line : m_blocks[std::size_t(blockIndex)].body) {
        const QStringView key = keyOf(line);
        if (key.startsWith(prefix))
            highest = std::max(highest, positiveNumber(key.sliced(prefix.size())));
    }
    return highest;
}

int TIniFile32::LineCount() const {
    std::size_t count = 0;
    for (const Block& block : m_blocks)
        count += block.body.size() + (block.hasHeader ? 1 : 0);
    return int(count);
}

QString TIniFile32::Text() const {
    qsizetype size = 0;
    for (const Block& block : m_blocks) {
        size += block.hasHeader ? block.header.length + 2 : 0;
        for (const Line& line : block.body)
            size += line.length + 2;
    }
    QString text;
    text.reserve(size);
    for (const Block& block : m_blocks) {
        if (block.hasHeader)
            text.append(textOf(block.header)).append(u"\r\n");
        for (const Line& line : block.body)
            text.append(textOf(line)).append(u"\r\n");
    }
    return text;
}

QByteArray TIniFile32::Bytes() const { return Text().toUtf8(); }

void TIniFile32::UpdateFile() {
    WriteFileAtomically(m_fileName, Bytes());
    m_modified = false;
}
