#include "notes/NoteFile.h"

#include "storage/IniEncoding.h"

#include <algorithm>
#include <limits>

namespace {

using namespace RecordFields;
using Context = RecordReadContext;

// Dates are stored as whole days, truncated toward zero; a value beyond the file's integers
// is held at their ends instead of overflowing.
qint32 WholeDays(TDateTime value) {
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    const double days = DateOf(value);
    return days != days ? 0 : qint32(std::clamp(days, lowest, highest));
}

// A date: whole days, today when missing or not a number.
template <TDateTime TNotes::*member>
constexpr RecordField<TNotes> Date(QLatin1StringView key) {
    return {key,
            [](TNotes& n, QByteArrayView v, const Context& c) {
                n.*member = IniTextToInteger(v, WholeDays(c.now));
            },
            [](IniFileBuilder& w, const TNotes& n) { w.Integer(WholeDays(n.*member)); }};
}

constexpr std::array<RecordField<TNotes>, 7> kFields{{
    Text<TNotes, &TNotes::Name>(QLatin1StringView("Name")),
    Text<TNotes, &TNotes::Contents>(QLatin1StringView("Contents")),
    Date<&TNotes::DateEntered>(QLatin1StringView("DateEntered")),
    Date<&TNotes::DateModified>(QLatin1StringView("DateModified")),
    Date<&TNotes::DateRead>(QLatin1StringView("DateRead")),
    Integer<TNotes, &TNotes::Importance, 2>(QLatin1StringView("Importance")),
    Plain<TNotes, &TNotes::UniqueID>(QLatin1StringView("UniqueID")),
}};

constexpr RecordFormat<TNotes> kFormat{QLatin1StringView("Notes"), kFields};

} // namespace

RecordFile<TNotes> NoteFile() {
    return RecordFile<TNotes>(kFormat);
}

void LoadNotes(TNoteList& list, const QString& path) {
    QList<QStringList> names;
    NoteFile().Load(path, list, names);
}

void SaveNotes(const TNoteList& list, const QString& path) {
    NoteFile().Save(path, list, {});
}
