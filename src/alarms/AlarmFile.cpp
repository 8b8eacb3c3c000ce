#include "alarms/AlarmFile.h"

#include "alarms/NextTrigger.h"
#include "alarms/ScheduleFields.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"

#include <cmath>
#include <limits>

namespace {

using namespace RecordFields;
using Context = RecordReadContext;
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Without a number in the file the next trigger is computed from the load's moment. A
// hand-edited schedule that cannot be placed (an impossible Once date, say) must not stop the
// load: such an alarm keeps the file's number, or 0 (not computed).
TDateTime ReadNextTrigger(const TAlarm& alarm, QByteArrayView text, TDateTime now) {
    const double fromFile = IniTextToFloat(text, kNotANumber);
    if (!std::isnan(fromFile))
        return fromFile;
    TDateTime computed = 0;
    try {
        computed = ComputeNextTrigger(alarm, now);
    } catch (const ConversionError&) {
        return 0;
    }
    // A missing key reads the computed value through its text form, as a default does.
    return text.isEmpty() ? IniTextToFloat(FloatToIniText(computed), computed) : computed;
}

constexpr std::array<RecordField<TAlarm>, 2> kSource{{
    Integer<TAlarm, &TAlarm::SourceType, SourceNone>(QLatin1StringView("SourceType")),
    Plain<TAlarm, &TAlarm::SourceID>(QLatin1StringView("SourceID")),
}};

constexpr std::array<RecordField<TAlarm>, 15> kActions{{
    Text<TAlarm, &TAlarm::Name>(QLatin1StringView("Name")),
    Text<TAlarm, &TAlarm::Description>(QLatin1StringView("Description")),
    Bool<TAlarm, &TAlarm::Active, true>(QLatin1StringView("Active")),
    {QLatin1StringView("Methods"),
     [](TAlarm& a, QByteArrayView v, const Context&) {
         a.Methods = quint8(IniTextToInteger(v, 0) & 0x0F); // the four action bits
     },
     [](IniFileBuilder& w, const TAlarm& a) { w.Integer(a.Methods & 0x0F); }},
    Text<TAlarm, &TAlarm::SoundOption>(QLatin1StringView("SoundOption")),
    Text<TAlarm, &TAlarm::PopupOption>(QLatin1StringView("PopupOption")),
    Text<TAlarm, &TAlarm::EMailOption>(QLatin1StringView("EMailOption")),
    Text<TAlarm, &TAlarm::EMailAttach>(QLatin1StringView("EMailAttach")),
    Bool<TAlarm, &TAlarm::EMailProgress, true>(QLatin1StringView("EMailProgress")),
    Text<TAlarm, &TAlarm::EXEOption>(QLatin1StringView("EXEOption")),
    {QLatin1StringView("LastTrigger"),
     [](TAlarm& a, QByteArrayView v, const Context& c) {
         // Missing: never fired; not a number: now.
         const double last = v.isEmpty() ? -1.0 : IniTextToFloat(v, kNotANumber);
         a.LastTrigger = std::isnan(last) ? c.now : last;
     },
     [](IniFileBuilder& w, const TAlarm& a) { w.Float(a.LastTrigger); }},
    Text<TAlarm, &TAlarm::LastMessage>(QLatin1StringView("LastMessage")),
    {QLatin1StringView("NextTrigger"),
     [](TAlarm& a, QByteArrayView v, const Context& c) {
         a.NextTrigger = ReadNextTrigger(a, v, c.now);
     },
     [](IniFileBuilder& w, const TAlarm& a) { w.Float(a.NextTrigger); }, true},
    {QLatin1StringView("StartFrom"),
     [](TAlarm& a, QByteArrayView v, const Context&) { a.StartFrom = IniTextToFloat(v, 0.0); },
     [](IniFileBuilder& w, const TAlarm& a) { w.Float(a.StartFrom); }},
    Plain<TAlarm, &TAlarm::UniqueID>(QLatin1StringView("UniqueID")),
}};

constexpr auto kFields = Join(kSource, ScheduleFields<TAlarm>(), kActions);

constexpr RecordFormat<TAlarm> kFormat{QLatin1StringView("Alarm"), kFields};

} // namespace

RecordFile<TAlarm> AlarmFile() {
    return RecordFile<TAlarm>(kFormat);
}

void LoadAlarms(TAlarmList& list, const QString& path) {
    QList<QStringList> names;
    AlarmFile().Load(path, list, names);
}

void SaveAlarms(const TAlarmList& list, const QString& path) {
    AlarmFile().Save(path, list, {});
}
