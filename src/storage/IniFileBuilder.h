#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Writes a data file from scratch, laid out exactly as TIniFile32 lays out a new document: an
// empty line and the "[Name]" line before each section, "key=value" lines, CR LF after each.
// Savers write one section after the other and each key of a section once, which is all a
// saver ever does, so no lookup is needed; the file is then written once, atomically.
class IniFileBuilder {
public:
    explicit IniFileBuilder(const QString& fileName);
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

    QByteArray Bytes() const;
    // Replaces the file atomically with everything written.
    void UpdateFile();

private:
    // Starts the section if it is not the current one, then writes "key=" and returns false for
    // an empty key (which writes nothing but the section).
    bool beginLine(const QString& section, const QString& key);
    char* room(qsizetype bytes);
    void used(const char* end);
    void append(QStringView text);
    void append(const char* text, qsizetype length);

    QString m_fileName;
    std::unique_ptr<char[]> m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    QString m_section;
    bool m_inSection = false;
};
