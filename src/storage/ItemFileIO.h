#pragma once

#include "storage/IniFile32.h"
#include "storage/IniFileBuilder.h"

#include <QString>
#include <QStringList>

#include <memory>

// The steps every data file's loader and saver share.

// Reads path (a missing file gives an empty document) and makes the "FlushCache" write in
// memory. Raises DataFileError when the file cannot be read.
std::unique_ptr<TIniFile32> OpenForLoad(const QString& path);
// Called once every record is read: raises DataFileError if the text was cut short by a NUL
// byte (the file then stays as it is), else writes the file once, with its "FlushCache" section.
void FinishLoad(TIniFile32& ini);

// A new document that will replace the file at path.
std::unique_ptr<IniFileBuilder> OpenForSave(const QString& path);
// Replaces the file atomically with everything written.
void FinishSave(IniFileBuilder& file);
void FinishSave(TIniFile32& ini);

// How many record sections a loader walks: "Count" of "General" (default 0), but never past the
// highest section prefix + n that exists, so a huge count cannot make the load walk for ever.
int RecordSectionCount(const TIniFile32& ini, const QString& prefix);
// The same for a numbered list of keys (key prefix + n) in one section, counted by countKey.
int NumberedKeyCount(const TIniFile32& ini, const QString& section, const QString& countKey,
                     const QString& prefix);

// A short list of names kept as "Count" and "Name1".."NameN" of a section, unencoded: at most
// max names; a longer list in the file keeps its first ones.
QStringList ReadNameList(const TIniFile32& ini, const QString& section, int max);
// Names are stored as they are, one per line: a line break in one would split the file's line
// and could start a section of its own, so it becomes a blank.
void WriteNameList(IniFileBuilder& file, const QString& section, const QStringList& names, int max);

// A free-text key: false when it is missing or empty (it read as MissingText), else true with
// the decoded text in result.
bool ReadText(const TIniFile32& ini, const QString& section, const QString& key, QString& result);
// A free-text key, decoded, or empty when it is missing.
QString ReadText(const TIniFile32& ini, const QString& section, const QString& key);
// A date-time, time or duration key: IniTextToFloat of its text (def when missing), or
// fallback when the text is not a number.
double ReadFloat(const TIniFile32& ini, const QString& section, const QString& key,
                 const QString& def, double fallback);
