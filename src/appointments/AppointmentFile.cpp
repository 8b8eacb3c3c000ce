/*
 * Describes Appointments.dat as a RecordFile layout and wraps its load and save so that the two
 * recently used name lists travel with the appointments. kFields joins the name and text fields,
 * the shared schedule fields and the length, reminder and start fields into one kFormat.
 * AppointmentFile hands that format to each RecordFile it makes. LoadAppointments and
 * SaveAppointments map the file's list of name lists to AppointmentNames by position.
 */
#include "appointments/AppointmentFile.h"

#include "alarms/ScheduleFields.h"
#include "storage/IniEncoding.h"

namespace {

using namespace RecordFields;
using Context = RecordReadContext;

constexpr std::array<RecordField<TAppointment>, 5> kNames{{
    Plain<TAppointment, &TAppointment::UniqueID>(QLatin1StringView("UniqueID")),
    Text<TAppointment, &TAppointment::Name>(QLatin1StringView("Name")),
    Text<TAppointment, &TAppointment::Description>(QLatin1StringView("Description")),
    Text<TAppointment, &TAppointment::WithWho>(QLatin1StringView("WithWho")),
    Text<TAppointment, &TAppointment::Where>(QLatin1StringView("Where")),
}};

constexpr std::array<RecordField<TAppointment>, 3> kLengthAndReminder{{
    {QLatin1StringView("Length"),
     [](TAppointment& a, QByteArrayView v, const Context&) {
         // Unreadable text gives 0, which counts as no length. On writing, only the fraction of a
         // day is stored, so 1.25 is saved as 0.25.
         a.Length = IniTextToFloat(v, 0.0); // whole days included; the file keeps the fraction
     },
     [](IniFileBuilder& w, const TAppointment& a) { w.Float(FractionOf(a.Length)); }},
    Integer<TAppointment, &TAppointment::MinBefore, 5>(QLatin1StringView("MinBefore")),
    {QLatin1StringView("StartFrom"),
     [](TAppointment& a, QByteArrayView v, const Context&) {
         // Unreadable text becomes -1, the value a Once appointment holds.
         a.StartFrom = IniTextToFloat(v, -1.0);
     },
     [](IniFileBuilder& w, const TAppointment& a) { w.Float(a.StartFrom); }},
}};

constexpr auto kFields = Join(kNames, ScheduleFields<TAppointment>(), kLengthAndReminder);

// The position matters: entry 0 becomes WithWhoNames and entry 1 WhereNames, both when loading and
// when saving.
constexpr std::array<QLatin1StringView, 2> kNameLists{QLatin1StringView("WithWho"),
                                                      QLatin1StringView("Where")};

constexpr RecordFormat<TAppointment> kFormat{QLatin1StringView("Appointment"), kFields, kNameLists};

} // namespace

RecordFile<TAppointment> AppointmentFile() {
    return RecordFile<TAppointment>(kFormat);
}

void LoadAppointments(TAppointmentList& list, AppointmentNames& names, const QString& path) {
    QList<QStringList> lists;
    try {
        AppointmentFile().Load(path, list, lists);
    } catch (...) {
        names = {lists.value(0), lists.value(1)};
        throw;
    }
    names = {lists.value(0), lists.value(1)};
}

void SaveAppointments(const TAppointmentList& list, const AppointmentNames& names,
                      const QString& path) {
    AppointmentFile().Save(path, list, {names.WithWhoNames, names.WhereNames});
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
        // Any other kind, such as one read from a hand-edited file, gives an empty string.
        return QString();
    }
}
