#include "appointments/AppointmentFile.h"

#include "storage/IniEncoding.h"
#include "storage/IniFileBuilder.h"
#include "storage/ItemFileIO.h"
#include "storage/UniqueId.h"

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("Appointment");
const QString kWithWho = QStringLiteral("WithWho");
const QString kWhere = QStringLiteral("Where");
constexpr int kMaxNames = 50;

std::unique_ptr<TAppointment> ReadAppointment(const TIniFile32& ini, const QString& s,
                                              bool& hasName) {
    auto appointment = std::make_unique<TAppointment>();
    TAppointment& a = *appointment;
    hasName = ReadText(ini, s, QStringLiteral("Name"), a.Name);
    a.Description = ReadText(ini, s, QStringLiteral("Description"));
    a.WithWho = ReadText(ini, s, QStringLiteral("WithWho"));
    a.Where = ReadText(ini, s, QStringLiteral("Where"));
    const qint32 type = ini.ReadInteger(s, QStringLiteral("Type"), 0);
    a.Type = (type >= 1 && type <= 7) ? quint8(type - 1) : quint8(Daily);
    a.Day = ini.ReadInteger(s, QStringLiteral("Day"), 1);
    a.WeekDay = ini.ReadInteger(s, QStringLiteral("WeekDay"), 1);
    a.Month = ini.ReadInteger(s, QStringLiteral("Month"), 1);
    a.Year = ini.ReadInteger(s, QStringLiteral("Year"), 1998);
    a.Time = FractionOf(ReadFloat(ini, s, QStringLiteral("Time"), QStringLiteral("0"), 0));
    a.Minute = ini.ReadInteger(s, QStringLiteral("Minute"), 0);
    a.MinBefore = ini.ReadInteger(s, QStringLiteral("MinBefore"), 5);
    a.Length = ReadFloat(ini, s, QStringLiteral("Length"), QStringLiteral("0"), 0);
    a.StartFrom = ReadFloat(ini, s, QStringLiteral("StartFrom"), QStringLiteral("-1"), -1.0);
    a.UniqueID = ini.ReadString(s, QStringLiteral("UniqueID"), MissingText());
    return appointment;
}

void WriteAppointment(IniFileBuilder& ini, const QString& s, const TAppointment& a) {
    ini.WriteString(s, QStringLiteral("UniqueID"), a.UniqueID);
    ini.WriteText(s, QStringLiteral("Name"), a.Name);
    ini.WriteText(s, QStringLiteral("Description"), a.Description);
    ini.WriteText(s, QStringLiteral("WithWho"), a.WithWho);
    ini.WriteText(s, QStringLiteral("Where"), a.Where);
    ini.WriteInteger(s, QStringLiteral("Type"), a.Type + 1);
    ini.WriteInteger(s, QStringLiteral("Day"), a.Day);
    ini.WriteInteger(s, QStringLiteral("WeekDay"), a.WeekDay);
    ini.WriteInteger(s, QStringLiteral("Month"), a.Month);
    ini.WriteInteger(s, QStringLiteral("Year"), a.Year);
    ini.WriteFloat(s, QStringLiteral("Time"), FractionOf(a.Time));
    ini.WriteInteger(s, QStringLiteral("Minute"), a.Minute);
    ini.WriteFloat(s, QStringLiteral("Length"), FractionOf(a.Length));
    ini.WriteInteger(s, QStringLiteral("MinBefore"), a.MinBefore);
    ini.WriteFloat(s, QStringLiteral("StartFrom"), a.StartFrom);
}

} // namespace

void ReadAppointments(const TIniFile32& ini, TAppointmentList& list, AppointmentNames& names) {
    names.WithWhoNames = ReadNameList(ini, kWithWho, kMaxNames);
    names.WhereNames = ReadNameList(ini, kWhere, kMaxNames);
    const int count = RecordSectionCount(ini, kPrefix);
    for (int n = 1; n <= count; ++n) {
        bool hasName = false;
        std::unique_ptr<TAppointment> appointment =
            ReadAppointment(ini, kPrefix + QString::number(n), hasName);
        if (appointment->UniqueID == MissingText())
            appointment->UniqueID = NewUniqueID(list);
        if (hasName) {
            const QString id = appointment->UniqueID;
            list.append(id, std::move(appointment));
        }
    }
}

void LoadAppointments(TAppointmentList& list, AppointmentNames& names, const QString& path) {
    auto ini = OpenForLoad(path);
    ReadAppointments(*ini, list, names);
    FinishLoad(*ini);
}

void SaveAppointments(const TAppointmentList& list, const AppointmentNames& names,
                      const QString& path) {
    auto ini = OpenForSave(path);
    WriteNameList(*ini, kWithWho, names.WithWhoNames, kMaxNames);
    WriteNameList(*ini, kWhere, names.WhereNames, kMaxNames);
    ini->WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), list.count());
    for (int i = 0; i < list.count(); ++i)
        WriteAppointment(*ini, kPrefix + QString::number(i + 1), list.at(i));
    FinishSave(*ini);
}

QString AppointmentKindText(int kind) {
    switch (kind) {
    case Daily:
        return QStringLiteral("Daily");
    case WorkDaily:
        return QStringLiteral("Daily (Mo-Fr)");
    case Weekly:
        return QStringLiteral("Weekly");
    case Monthly:
        return QStringLiteral("Monthly");
    case Yearly:
        return QStringLiteral("Yearly");
    case Once:
        return QStringLiteral("Once");
    case Hourly:
        return QStringLiteral("Hourly");
    default:
        return QString();
    }
}
