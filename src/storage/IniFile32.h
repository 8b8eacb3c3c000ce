#pragma once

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
// Sections and keys are indexed, so reads and writes do not scan the file, and writes change
// only the lines in memory: UpdateFile() writes the whole file once, atomically. A loader calls
// it after its "FlushCache" write and a saver after its last key.
class TIniFile32 {
public:
    // Reads the file if it exists; a missing file gives an empty document. A file that exists
    // but cannot be read raises DataFileError.
    explicit TIniFile32(const QString& fileName);
    ~TIniFile32();
    TIniFile32(const TIniFile32&) = delete;
    TIniFile32& operator=(const TIniFile32&) = delete;

    // A document built from text instead of a file (the file name is still the save target).
    static std::unique_ptr<TIniFile32> FromText(const QString& fileName, const QString& text);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Writes every line, each followed by CR LF, in UTF-8, replacing the file atomically.
    void UpdateFile();

    bool SectionExists(const QString& section) const;
    // The highest n for which a section named prefix + n (decimal, no leading zeros) exists,
    // or 0. Loaders use it to stop a huge "Count" from walking sections that cannot exist.
    int HighestSectionNumber(const QString& prefix) const;
    // The same for keys prefix + n inside the first section of that name.
    int HighestKeyNumber(const QString& section, const QString& prefix) const;

    const QString& FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // The file held a NUL byte: the text after it was not read.
    bool TextWasCutAtNul() const { return m_cutAtNul; }
    int LineCount() const;
    QString Text() const;     // the lines as they would be written
    QByteArray Bytes() const; // the exact bytes UpdateFile() writes

private:
    TIniFile32() = default;
    struct Line {
        qint32 start = 0;       // offset of the line in its buffer
        qint32 length = 0;
        qint32 keyStart = 0;    // offset of the trimmed key within the line
        qint32 keyLength = -1;  // -1: no "=" in the line, so no key
        quint32 keyHash = 0;
        bool added = false;     // false: in m_text; true: in m_added
    };
    struct Block {
        bool hasHeader = false;
        Line header;
        std::vector<Line> body;
        std::unique_ptr<QHash<QString, int>> keyIndex; // built for long sections only
    };

    void parse(const QString& text);
    Line makeLine(qint32 start, qint32 length, bool added) const;
    Line addLine(const QString& text);
    QStringView textOf(const Line& line) const;
    QStringView keyOf(const Line& line) const;
    QStringView valueOf(const Line& line) const;
    int findSection(const QString& section) const;
    int findKey(const Block& block, QStringView key) const;
    void indexBlockKey(Block& block, int lineIndex);
    void registerHeader(int blockIndex);
    QStringView readValue(const QString& section, const QString& key) const;

    QString m_fileName;
    QString m_text;  // the file as read
    QString m_added; // text of every line written since
    std::vector<Block> m_blocks;
    QHash<QString, int> m_sections; // case-folded "[name]" header line -> first block
    mutable QString m_lastSection;
    mutable int m_lastBlock = -1;
    bool m_modified = false;
    bool m_cutAtNul = false;
};

// Shared with the loaders: removes leading and trailing blanks and control characters.
QStringView TrimBlanks(QStringView text);
