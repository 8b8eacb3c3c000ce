#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AtomicFileWriter;

// Writes a data file from scratch, laid out exactly as TIniFile32 lays out a new document: an
// empty line and the "[Name]" line before each section, "key=value" lines, CR LF after each.
// Savers write one section after the other and each key of a section once, which is all a
// saver ever does, so no lookup is needed.
//
// A builder for a file writes it atomically as it goes, a block at a time, and UpdateFile()
// puts it in place; one with an output hands it each block. Either way a large file is never
// held whole: a buffer of that size costs a fresh page of memory every 4 KiB, which can take
// longer than writing the file. A builder made with neither keeps everything (Bytes()).
class IniFileBuilder {
public:
    using Output = std::function<void(QByteArrayView block)>;

    IniFileBuilder();
    // Raises DataFileError when the file cannot be written (see AtomicFileWriter).
    explicit IniFileBuilder(const QString& fileName);
    explicit IniFileBuilder(Output output);
    ~IniFileBuilder();
    IniFileBuilder(const IniFileBuilder&) = delete;
    IniFileBuilder& operator=(const IniFileBuilder&) = delete;

    void WriteString(const QString& section, const QString& key, QStringView value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // The double in the data files' text form (FloatToIniText).
    void WriteFloat(const QString& section, const QString& key, double value);
    // Free text in the data files' quoted form (EncodeIniString).
    void WriteText(const QString& section, const QString& key, QStringView text);

    // The same a line at a time, as the record files write: a section, then each key followed
    // by its value.
    void BeginSection(QLatin1StringView name);
    void BeginSection(QLatin1StringView prefix, int number); // "Alarm" 3: [Alarm3]
    void Key(QLatin1StringView key);
    void Integer(qint32 value);
    void Bool(bool value);
    void Float(double value);
    void Text(QStringView text);  // quoted (EncodeIniString)
    void Plain(QStringView text); // as it is

    // A short list of names kept as "Count" and "Name1".."NameN" of a section, unencoded: at
    // most max names. A line break would split a name's line and could start a section of its
    // own, so it becomes a blank.
    void WriteNameList(QLatin1StringView section, const QStringList& names, int max);

    // Everything written, for a builder made with neither file nor output.
    QByteArray Bytes() const;
    // Replaces the file atomically with everything written.
    void UpdateFile();
    // Hands the output what is left.
    void Finish();

private:
    // Starts the section if it is not the current one, then writes "key=" and returns false for
    // an empty key (which writes nothing but the section).
    bool beginLine(const QString& section, const QString& key);
    // A place for the given number of bytes at the end; used() then says where they ended.
    // Inline: every key and value asks.
    char* room(qsizetype bytes) {
        if (m_size + bytes > m_capacity)
            grow(bytes);
        return m_data.get() + m_size;
    }
    void used(const char* end) { m_size = end - m_data.get(); }
    void grow(qsizetype bytes);
    void append(QStringView text);
    void append(const char* text, qsizetype length);
    void endLine();

    std::unique_ptr<AtomicFileWriter> m_file;
    Output m_output;
    std::unique_ptr<char[]> m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    QString m_section;
    bool m_inSection = false;
};
