#include "storage/ItemFileIO.h"

#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"

#include <QDir>

#include <algorithm>

std::unique_ptr<TIniFile32> OpenForLoad(const QString& path) {
    auto ini = std::make_unique<TIniFile32>(path);
    ini->WriteString(QStringLiteral("FlushCache"), QStringLiteral("Flush"),
                     QStringLiteral("Flush"));
    return ini;
}

void FinishLoad(TIniFile32& ini) {
    if (ini.TextWasCutAtNul())
        throw DataFileError(
            QStringLiteral("%1 holds a NUL byte: the part of the file after it was not read.")
                .arg(QDir::toNativeSeparators(ini.FileName())));
    ini.UpdateFile();
}

std::unique_ptr<IniFileBuilder> OpenForSave(const QString& path) {
    return std::make_unique<IniFileBuilder>(path);
}

void FinishSave(IniFileBuilder& file) {
    file.UpdateFile();
}

void FinishSave(TIniFile32& ini) {
    ini.UpdateFile();
}

int RecordSectionCount(const TIniFile32& ini, const QString& prefix) {
    const int count = ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Count"), 0);
    return std::clamp(count, 0, ini.HighestSectionNumber(prefix));
}

int NumberedKeyCount(const TIniFile32& ini, const QString& section, const QString& countKey,
                     const QString& prefix) {
    const int count = ini.ReadInteger(section, countKey, 0);
    return std::clamp(count, 0, ini.HighestKeyNumber(section, prefix));
}

bool ReadText(const TIniFile32& ini, const QString& section, const QString& key, QString& result) {
    const QByteArrayView text = ini.ReadRaw(section, key);
    if (text.isEmpty())
        return false; // it reads as MissingText
    result = DecodeIniString(text);
    return true;
}

QString ReadText(const TIniFile32& ini, const QString& section, const QString& key) {
    QString result;
    ReadText(ini, section, key, result);
    return result;
}

double ReadFloat(const TIniFile32& ini, const QString& section, const QString& key,
                 const QString& def, double fallback) {
    const QByteArrayView text = ini.ReadRaw(section, key);
    return text.isEmpty() ? IniTextToFloat(def, fallback) : IniTextToFloat(text, fallback);
}

QStringList ReadNameList(const TIniFile32& ini, const QString& section, int max) {
    const int count = std::min(
        NumberedKeyCount(ini, section, QStringLiteral("Count"), QStringLiteral("Name")), max);
    QStringList names;
    names.reserve(count);
    for (int n = 1; n <= count; ++n)
        names.append(
            ini.ReadString(section, QStringLiteral("Name") + QString::number(n), QString()));
    return names;
}

void WriteNameList(IniFileBuilder& ini, const QString& section, const QStringList& names, int max) {
    const int count = std::min(int(names.size()), max);
    ini.WriteInteger(section, QStringLiteral("Count"), count);
    for (int n = 1; n <= count; ++n) {
        QString name = names[n - 1];
        name.replace(u'\r', u' ').replace(u'\n', u' ');
        ini.WriteString(section, QStringLiteral("Name") + QString::number(n), name);
    }
}
