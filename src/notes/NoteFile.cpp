#include "notes/NoteFile.h"

#include "storage/Clock.h"
#include "storage/IniEncoding.h"
#include "storage/IniFileBuilder.h"
#include "storage/ItemFileIO.h"
#include "storage/UniqueId.h"

#include <algorithm>
#include <limits>

namespace {

const QString kPrefix = QStringLiteral("Notes");

// Dates are stored as whole days, truncated toward zero; a value beyond the file's integers
// is held at their ends instead of overflowing.
qint32 WholeDays(TDateTime value) {
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    const double days = DateOf(value);
    return days != days ? 0 : qint32(std::clamp(days, lowest, highest));
}

std::unique_ptr<TNotes> ReadNote(const TIniFile32& ini, const QString& s, qint32 today,
                                 bool& hasName) {
    auto note = std::make_unique<TNotes>();
    TNotes& n = *note;
    hasName = ReadText(ini, s, QStringLiteral("Name"), n.Name);
    n.Contents = ReadText(ini, s, QStringLiteral("Contents"));
    n.DateEntered = ini.ReadInteger(s, QStringLiteral("DateEntered"), today);
    n.DateModified = ini.ReadInteger(s, QStringLiteral("DateModified"), today);
    n.DateRead = ini.ReadInteger(s, QStringLiteral("DateRead"), today);
    n.Importance = ini.ReadInteger(s, QStringLiteral("Importance"), 2);
    n.UniqueID = ini.ReadString(s, QStringLiteral("UniqueID"), MissingText());
    return note;
}

void WriteNote(IniFileBuilder& ini, const QString& s, const TNotes& n) {
    ini.WriteText(s, QStringLiteral("Name"), n.Name);
    ini.WriteText(s, QStringLiteral("Contents"), n.Contents);
    ini.WriteInteger(s, QStringLiteral("DateEntered"), WholeDays(n.DateEntered));
    ini.WriteInteger(s, QStringLiteral("DateModified"), WholeDays(n.DateModified));
    ini.WriteInteger(s, QStringLiteral("DateRead"), WholeDays(n.DateRead));
    ini.WriteInteger(s, QStringLiteral("Importance"), n.Importance);
    ini.WriteString(s, QStringLiteral("UniqueID"), n.UniqueID);
}

} // namespace

void ReadNotes(const TIniFile32& ini, TNoteList& list) {
    const qint32 today = WholeDays(Clock::Now());
    const int count = RecordSectionCount(ini, kPrefix);
    for (int n = 1; n <= count; ++n) {
        bool hasName = false;
        std::unique_ptr<TNotes> note = ReadNote(ini, kPrefix + QString::number(n), today, hasName);
        if (note->UniqueID == MissingText())
            note->UniqueID = NewUniqueID(list);
        if (hasName) {
            const QString id = note->UniqueID;
            list.append(id, std::move(note));
        }
    }
}

void LoadNotes(TNoteList& list, const QString& path) {
    auto ini = OpenForLoad(path);
    ReadNotes(*ini, list);
    FinishLoad(*ini);
}

void SaveNotes(const TNoteList& list, const QString& path) {
    auto ini = OpenForSave(path);
    ini->WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), list.count());
    for (int i = 0; i < list.count(); ++i)
        WriteNote(*ini, kPrefix + QString::number(i + 1), list.at(i));
    FinishSave(*ini);
}
