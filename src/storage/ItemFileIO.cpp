/*
 * Loads and saves the item data files. A load opens the file in TIniFile32, adds a "FlushCache"
 * key in memory, reads the values, and ends with FinishLoad, which rejects text cut at a NUL and
 * otherwise writes the file back. A save fills an IniFileBuilder and ends with FinishSave.
 */
#include "storage/ItemFileIO.h"

#include "storage/AtomicFile.h"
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
    // Links are resolved first, so the read-only check is made on the file a link points to.
    if (IsReadOnlyFile(ResolveSymbolicLinks(ini.FileName())))
        return;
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

int NumberedKeyCount(const TIniFile32& ini, const QString& countSection, const QString& countKey,
                     const QString& keySection, const QString& prefix) {
    const int highest = ini.HighestKeyNumber(keySection, prefix);
    // A missing count defaults to highest. A count of 12 with highest 5 gives 5; a negative one
    // gives 0.
    return std::clamp(ini.ReadInteger(countSection, countKey, highest), 0, highest);
}

bool ReadText(const TIniFile32& ini, const QString& section, const QString& key, QString& result) {
    const QByteArrayView text = ini.ReadRaw(section, key);
    // result is left untouched here, so the overload below returns an empty string.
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
