#include "alarms/AlarmFile.h"

#include "alarms/NextTrigger.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/IniFileBuilder.h"
#include "storage/ItemFileIO.h"
#include "storage/UniqueId.h"

#include <cmath>
#include <limits>

namespace {

const QString kPrefix = QStringLiteral("Alarm");
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Without a number in the file the next trigger is computed from now. A hand-edited schedule
// that cannot be placed (an impossible Once date, say) must not stop the load: such an alarm
// keeps the file's number, or 0 (not computed).
TDateTime ReadNextTrigger(const TIniFile32& ini, const QString& section, const TAlarm& alarm) {
    const QByteArrayView text = ini.ReadRaw(section, QStringLiteral("NextTrigger"));
    const double fromFile = text.isEmpty() ? kNotANumber : IniTextToFloat(text, kNotANumber);
    if (!std::isnan(fromFile))
        return fromFile;
    TDateTime computed = 0;
    try {
        computed = ComputeNextTrigger(alarm, Clock::Now());
    } catch (const ConversionError&) {
        return 0;
    }
    // A missing key reads the computed value through its text form, as a default does.
    return text.isEmpty() ? IniTextToFloat(FloatToIniText(computed), computed) : computed;
}

std::unique_ptr<TAlarm> ReadAlarm(const TIniFile32& ini, const QString& s, bool& hasName) {
    auto alarm = std::make_unique<TAlarm>();
    TAlarm& a = *alarm;
    a.SourceType = ini.ReadInteger(s, QStringLiteral("SourceType"), SourceNone);
    a.SourceID = ini.ReadString(s, QStringLiteral("SourceID"), QString());
    const qint32 type = ini.ReadInteger(s, QStringLiteral("Type"), 0);
    a.Type = (type >= 1 && type <= 7) ? quint8(type - 1) : quint8(Daily);
    a.Day = ini.ReadInteger(s, QStringLiteral("Day"), 1);
    a.WeekDay = ini.ReadInteger(s, QStringLiteral("WeekDay"), 1);
    a.Month = ini.ReadInteger(s, QStringLiteral("Month"), 1);
    a.Year = ini.ReadInteger(s, QStringLiteral("Year"), 1998);
    a.Time = FractionOf(ReadFloat(ini, s, QStringLiteral("Time"), QStringLiteral("0"), 0));
    a.Minute = ini.ReadInteger(s, QStringLiteral("Minute"), 0);
    hasName = ReadText(ini, s, QStringLiteral("Name"), a.Name);
    a.Active = ini.ReadBool(s, QStringLiteral("Active"), true);
    a.Description = ReadText(ini, s, QStringLiteral("Description"));
    a.Methods = quint8(ini.ReadInteger(s, QStringLiteral("Methods"), 0) & 0x0F);
    a.SoundOption = ReadText(ini, s, QStringLiteral("SoundOption"));
    a.PopupOption = ReadText(ini, s, QStringLiteral("PopupOption"));
    a.EMailOption = ReadText(ini, s, QStringLiteral("EMailOption"));
    a.EMailAttach = ReadText(ini, s, QStringLiteral("EMailAttach"));
    a.EMailProgress = ini.ReadBool(s, QStringLiteral("EMailProgress"), true);
    a.EXEOption = ReadText(ini, s, QStringLiteral("EXEOption"));
    const double lastTrigger =
        ReadFloat(ini, s, QStringLiteral("LastTrigger"), QStringLiteral("-1.0"), kNotANumber);
    a.LastTrigger = std::isnan(lastTrigger) ? Clock::Now() : lastTrigger;
    a.LastMessage = ReadText(ini, s, QStringLiteral("LastMessage"));
    a.StartFrom = ReadFloat(ini, s, QStringLiteral("StartFrom"), QStringLiteral("0.0"), 0);
    a.NextTrigger = ReadNextTrigger(ini, s, a);
    a.UniqueID = ini.ReadString(s, QStringLiteral("UniqueID"), MissingText());
    return alarm;
}

void WriteAlarm(IniFileBuilder& ini, const QString& s, const TAlarm& a) {
    ini.WriteInteger(s, QStringLiteral("SourceType"), a.SourceType);
    ini.WriteString(s, QStringLiteral("SourceID"), a.SourceID);
    ini.WriteInteger(s, QStringLiteral("Type"), a.Type + 1);
    ini.WriteInteger(s, QStringLiteral("Day"), a.Day);
    ini.WriteInteger(s, QStringLiteral("WeekDay"), a.WeekDay);
    ini.WriteInteger(s, QStringLiteral("Month"), a.Month);
    ini.WriteInteger(s, QStringLiteral("Year"), a.Year);
    ini.WriteFloat(s, QStringLiteral("Time"), FractionOf(a.Time));
    ini.WriteInteger(s, QStringLiteral("Minute"), a.Minute);
    ini.WriteText(s, QStringLiteral("Name"), a.Name);
    ini.WriteText(s, QStringLiteral("Description"), a.Description);
    ini.WriteBool(s, QStringLiteral("Active"), a.Active);
    ini.WriteInteger(s, QStringLiteral("Methods"), a.Methods & 0x0F);
    ini.WriteText(s, QStringLiteral("SoundOption"), a.SoundOption);
    ini.WriteText(s, QStringLiteral("PopupOption"), a.PopupOption);
    ini.WriteText(s, QStringLiteral("EMailOption"), a.EMailOption);
    ini.WriteText(s, QStringLiteral("EMailAttach"), a.EMailAttach);
    ini.WriteBool(s, QStringLiteral("EMailProgress"), a.EMailProgress);
    ini.WriteText(s, QStringLiteral("EXEOption"), a.EXEOption);
    ini.WriteFloat(s, QStringLiteral("LastTrigger"), a.LastTrigger);
    ini.WriteText(s, QStringLiteral("LastMessage"), a.LastMessage);
    ini.WriteFloat(s, QStringLiteral("NextTrigger"), a.NextTrigger);
    ini.WriteFloat(s, QStringLiteral("StartFrom"), a.StartFrom);
    ini.WriteString(s, QStringLiteral("UniqueID"), a.UniqueID);
}

} // namespace

void ReadAlarms(const TIniFile32& ini, TAlarmList& list) {
    const int count = RecordSectionCount(ini, kPrefix);
    for (int n = 1; n <= count; ++n) {
        bool hasName = false;
        std::unique_ptr<TAlarm> alarm = ReadAlarm(ini, kPrefix + QString::number(n), hasName);
        if (alarm->UniqueID == MissingText())
            alarm->UniqueID = NewUniqueID(list);
        if (hasName) {
            const QString id = alarm->UniqueID;
            list.append(id, std::move(alarm));
        }
    }
}

void LoadAlarms(TAlarmList& list, const QString& path) {
    auto ini = OpenForLoad(path);
    ReadAlarms(*ini, list);
    FinishLoad(*ini);
}

void SaveAlarms(const TAlarmList& list, const QString& path) {
    auto ini = OpenForSave(path);
    ini->WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), list.count());
    for (int i = 0; i < list.count(); ++i)
        WriteAlarm(*ini, kPrefix + QString::number(i + 1), list.at(i));
    FinishSave(*ini);
}
