#pragma once

#include "alarms/AlarmKind.h"
#include "alarms/ScheduleRule.h"
#include "storage/IniEncoding.h"
#include "storage/RecordFile.h"

#include <array>
#include <concepts>

// The schedule's keys as Alarms.dat and Appointments.dat both store them, in their order:
// "Type" (the kind + 1), "Day", "WeekDay", "Month", "Year", "Time" (the fraction of a day only)
// and "Minute".
template <class Record>
requires std::derived_from<Record, ScheduleRule>
constexpr std::array<RecordField<Record>, 7> ScheduleFields() {
    using Context = RecordReadContext;
    return {{
        {QLatin1StringView("Type"),
         [](Record& r, QByteArrayView v, const Context&) {
             // 1..7 in the file; anything else is a daily schedule.
             const qint32 type = IniTextToInteger(v, 0);
             r.Type = (type >= 1 && type <= 7) ? quint8(type - 1) : quint8(Daily);
         },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.Type + 1); }},
        {QLatin1StringView("Day"),
         [](Record& r, QByteArrayView v, const Context&) { r.Day = IniTextToInteger(v, 1); },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.Day); }},
        {QLatin1StringView("WeekDay"),
         [](Record& r, QByteArrayView v, const Context&) { r.WeekDay = IniTextToInteger(v, 1); },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.WeekDay); }},
        {QLatin1StringView("Month"),
         [](Record& r, QByteArrayView v, const Context&) { r.Month = IniTextToInteger(v, 1); },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.Month); }},
        {QLatin1StringView("Year"),
         [](Record& r, QByteArrayView v, const Context&) { r.Year = IniTextToInteger(v, 1998); },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.Year); }},
        {QLatin1StringView("Time"),
         [](Record& r, QByteArrayView v, const Context&) {
             // Missing, empty or not a number: midnight.
             r.Time = FractionOf(IniTextToFloat(v, 0.0));
         },
         [](IniFileBuilder& w, const Record& r) { w.Float(FractionOf(r.Time)); }},
        {QLatin1StringView("Minute"),
         [](Record& r, QByteArrayView v, const Context&) { r.Minute = IniTextToInteger(v, 0); },
         [](IniFileBuilder& w, const Record& r) { w.Integer(r.Minute); }},
    }};
}
