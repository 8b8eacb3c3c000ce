#pragma once

#include "storage/DataFileBytes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The reader and writer of every data file. It keeps the file's lines in memory and answers
// reads and writes from them with the rules the data files have always been written by:
// lines end in CR LF, a section runs from its "[Name]" line to the next header line, section
// names match without regard to case and key names with it, the first match wins, and a key
// with an empty value reads as missing.
//
// A header is found by its name even when blanks or control characters follow its "]"; one
// with blanks before its "[" still ends the section above it but is not found.
//
// Sections and keys are indexed, so reads and writes do not scan the file, and writes change
// only the lines in memory: UpdateFile() writes the whole file once, atomically. A loader calls
// it after its "FlushCache" write and a saver after its last key.
class TIniFile32 {
public:
    // Reads the file if it exists; a missing file gives an empty document. A file that exists
    // but cannot be read raises DataFileError (FileTooLargeError above kMaxDataFileSize).
    explicit TIniFile32(const QString& fileName);
    // A document of a file already read.
    explicit TIniFile32(DataFileBytes file);
    ~TIniFile32();
    TIniFile32(const TIniFile32&) = delete;
    TIniFile32& operator=(const TIniFile32&) = delete;

    // A document built from text instead of a file (the file name is still the save target).
    static std::unique_ptr<TIniFile32> FromText(const QString& fileName, const QString& text);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The trimmed value as UTF-8 bytes, valid until the next write; empty when the key is
    // missing or its value is empty. Loaders read through this to avoid copies.
    QByteArrayView ReadRaw(const QString& section, const QString& key) const;
    qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Writes every line, each followed by CR LF, in UTF-8, replacing the file atomically. The
    // first time for a file that was not all UTF-8, its original is first kept beside it as
    // "<name>.before-utf8-<date-time>".
    void UpdateFile();

    bool SectionExists(const QString& section) const;
    // The highest n for which a section named prefix + n (decimal, no leading zeros) exists,
    // or 0. Loaders use it to stop a huge "Count" from walking sections that cannot exist.
    int HighestSectionNumber(const QString& prefix) const;
    // The same for keys prefix + n inside the first section of that name.
    int HighestKeyNumber(const QString& section, const QString& prefix) const;
    // The names of the sections that can be found as prefix + a number (decimal, no leading
    // zeros), in the order of their numbers.
    QStringList NumberedSections(const QString& prefix) const;

    const QString& FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // The file held a NUL byte: the text after it was not read.
    bool TextWasCutAtNul() const { return m_cutAtNul; }
    // Some line of the file was not UTF-8 and was read as Windows-1252.
    bool WasNotAllUtf8() const { return m_notAllUtf8; }
    int LineCount() const;
    QString Text() const;     // the lines as they would be written
    QByteArray Bytes() const; // the exact bytes UpdateFile() writes

private:
    TIniFile32() = default;
    // Offsets are 64-bit: a file near the size limit grows past 2 GiB when Windows-1252 text
    // becomes UTF-8, and so may a single line.
    struct Line {
        qsizetype start = 0; // offset of the line in its buffer
        qsizetype length = 0;
        qsizetype keyStart = 0;   // offset of the trimmed key within the line
        qsizetype keyLength = -1; // -1: no "=" in the line, so no key
        qsizetype valueStart = 0; // offset just after the "="
        quint32 keyHash = 0;
        bool added = false; // false: in m_bytes; true: in m_added
    };
    struct Block {
        bool hasHeader = false;
        Line header;
        std::vector<Line> body;
        std::unique_ptr<QHash<QByteArray, int>> keyIndex; // built for long sections only
        // Loaders read a section's keys in about the order they stand, so a search starts
        // where the last one ended. That is exact only when no key occurs twice in the section.
        mutable int cursor = 0;
        mutable qint8 uniqueKeys = -1; // -1 not yet known
        // Two bits per key hash: a key whose bits are not all set is certainly not here, which
        // spares a saver's new keys a scan of the section.
        quint64 keyBits = 0;
    };
    struct KeyProbe;

    void parse(QByteArray bytes);
    void addParsedLine(const Line& line);
    void addToBlock(Block& block, const Line& line);
    Line makeLine(qsizetype start, qsizetype length, bool added) const;
    Line addLine(QStringView first, QStringView second = {}, QStringView third = {});
    QByteArrayView textOf(const Line& line) const;
    QByteArrayView keyOf(const Line& line) const;
    QByteArrayView valueOf(const Line& line) const;
    int findSection(const QString& section) const;
    int findKey(const Block& block, const KeyProbe& key) const;
    bool hasUniqueKeys(const Block& block) const;
    void indexBlockKey(Block& block, int lineIndex);
    void registerHeader(int blockIndex);

    QString m_fileName;
    QByteArray m_bytes; // the file as read, UTF-8
    QByteArray m_added; // every line written since, UTF-8
    std::vector<Block> m_blocks;
    QHash<QByteArray, int> m_sections; // case-folded "[name]" header line -> first block
    mutable QString m_lastSection;
    mutable int m_lastBlock = -1;
    bool m_modified = false;
    bool m_cutAtNul = false;
    bool m_notAllUtf8 = false;
    bool m_originalKept = false;
};

// Leading and trailing blanks and control characters removed.
QStringView TrimBlanks(QStringView text);
QByteArrayView TrimBlanks(QByteArrayView text);
