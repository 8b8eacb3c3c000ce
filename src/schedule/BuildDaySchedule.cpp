/*
 * Holds the style table, the time format rule and the entry point for a day's schedule.
 * BuildDaySchedule has a DayScheduleComposer compose every part for the date and returns the
 * result. ScheduleFormats::Of takes its formats from a locale, and ScheduleListsOf points at the
 * four item lists of an OrganizerData.
 */
#include "schedule/BuildDaySchedule.h"

#include "alarms/AlarmTexts.h"
#include "schedule/DayScheduleComposer.h"
#include "shell/OrganizerData.h"

const QString kFreeDaySentence = QStringLiteral(
    "Looks like you have a totally free day. Nothing is planned nor scheduled for today.");

namespace {

// The table holds kScheduleStyleCount entries, reached only through ScheduleStyleIndex.
constexpr ScheduleStyle Styles[kScheduleStyleCount] = {
    {9, 0x000000, false, false, false}, {12, 0x0000FF, true, true, true},
    {10, 0x000000, true, false, false}, {10, 0x00FF00, false, false, false},
    {10, 0x00FF00, false, false, true}, {10, 0x00FF00, false, false, false},
    {10, 0xFF0000, true, false, false}, {10, 0xFF0000, false, false, false},
};

} // namespace

const ScheduleStyle& ScheduleStyleOf(int style) {
    return Styles[ScheduleStyleIndex(style)];
}

QString ScheduleTimeFormat(const QString& shortTimeFormat) {
    // Qt names the AM/PM marker "AP", "ap", "A" or "a"; an older form may say "AMPM" or "A/P".
    // Quoted text is no marker.
    QString unquoted;
    bool quoted = false;
    // Each apostrophe flips the quoted state, so the "a" in "HH:mm 'at'" is skipped and the result
    // stays 24-hour.
    for (QChar ch : shortTimeFormat) {
        if (ch == u'\'')
            quoted = !quoted;
        else if (!quoted)
            unquoted += ch;
    }
    // Any A or a outside quotes picks the fixed 12-hour form, for example "h:mm AP" gives "hh:mm
    // AP". Otherwise the result is "HH:mm".
    return unquoted.contains(u'a', Qt::CaseInsensitive) ? QStringLiteral("hh:mm AP")
                                                        : QStringLiteral("HH:mm");
}

DaySchedule BuildDaySchedule(const ScheduleLists& lists, TDateTime date,
                             const ScheduleGroups& shown, const ScheduleFormats& formats) {
    DayScheduleComposer composer(lists, date, shown, formats);
    composer.ComposeAll();
    return composer.Schedule();
}

ScheduleFormats ScheduleFormats::Of(const QLocale& locale) {
    return {ScheduleTimeFormat(locale.timeFormat(QLocale::ShortFormat)), LongDateFormat(locale),
            LongTimeFormat(locale), locale};
}

ScheduleLists ScheduleListsOf(const OrganizerData& data) {
    // The result holds pointers into data, which must outlive it.
    return {&data.TaskList, &data.AppointmentList, &data.AlarmList, &data.NoteList};
}
