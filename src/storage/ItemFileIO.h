#pragma once

#include "storage/IniFile32.h"
#include "storage/IniFileBuilder.h"

#include <QString>
#include <QStringList>

#include <memory>

// The steps News.dat and EMailHist.dat share; they are read through the engine (the four record
// files have RecordFile).

// Reads path (a missing file gives an empty document) and makes the "FlushCache" write in
// memory. Raises DataFileError when the file cannot be read.
std::unique_ptr<TIniFile32> OpenForLoad(const QString& path);
// Called once every value is read: raises DataFileError if the text was cut short by a NUL
// byte (the file then stays as it is), else writes the file once, with its "FlushCache"
// section. A read-only file is left as it is.
void FinishLoad(TIniFile32& ini);

// A new document that will replace the file at path.
std::unique_ptr<IniFileBuilder> OpenForSave(const QString& path);
// Replaces the file atomically with everything written.
void FinishSave(IniFileBuilder& file);
void FinishSave(TIniFile32& ini);

// How many keys prefix + n of keySection to read: countKey of countSection, but never past the
// highest prefix + n present; a count that cannot be read counts every one present.
int NumberedKeyCount(const TIniFile32& ini, const QString& countSection, const QString& countKey,
                     const QString& keySection, const QString& prefix);

// A free-text key: false when it is missing or empty (it read as MissingText), else true with
// the decoded text in result.
bool ReadText(const TIniFile32& ini, const QString& section, const QString& key, QString& result);
// A free-text key, decoded, or empty when it is missing.
QString ReadText(const TIniFile32& ini, const QString& section, const QString& key);
