#include "schedule/BuildDaySchedule.h"

#include "alarms/AlarmTexts.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "appointments/Occurrences.h"
#include "shell/OrganizerData.h"
#include "storage/IniEncoding.h"
#include "tasks/WorkRemaining.h"

#include <QStringList>
#include <QTime>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

const QString kFreeDaySentence = QStringLiteral(
    "Looks like you have a totally free day. Nothing is planned nor scheduled for today.");

namespace {

constexpr ScheduleStyle Styles[kScheduleStyleCount] = {
    {9, 0x000000, false, false, false}, {12, 0x0000FF, true, true, true},
    {10, 0x000000, true, false, false}, {10, 0x00FF00, false, false, false},
    {10, 0x00FF00, false, false, true}, {10, 0x00FF00, false, false, false},
    {10, 0xFF0000, true, false, false}, {10, 0xFF0000, false, false, false},
};

constexpr int Plain = 0;
constexpr int ItemWords = 2;
constexpr int ImportantWords = 6;
constexpr int ImportantName = 7;

// Keys are compared without regard to case, and equal keys keep the order they came in.
template <class T>
struct Entry {
    QString key;
    const T* item;
    TDateTime moment; // the occurrence, for appointments and alarms
};

// An occurrence's key is its time of day with 10 decimals, then the identifier: held as the
// number those decimals make, which sorts as the text would without writing it for every one
// of thousands of hourly occurrences.
template <class T>
struct TimedEntry {
    qint64 time;
    const T* item;
    TDateTime moment;
};

template <class T>
void sortByKey(std::vector<Entry<T>>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry<T>& a, const Entry<T>& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
}

// Two upper-case hexadecimal digits at least; a negative number shows all its 32 bits.
QString hexKey(qint32 value) {
    return QString::number(quint32(value), 16).toUpper().rightJustified(2, u'0');
}

qint64 timeKey(TDateTime moment) {
    return qint64(std::llround(FractionOf(moment) * 1e10));
}

class Composer {
public:
    Composer(DaySchedule& out, const ScheduleFormats& formats) : m_out(out), m_formats(formats) {}

    bool Anything() const { return m_anything; }

    // Two empty lines between groups, then the group's picture.
    void Heading(ScheduleImage picture) {
        if (m_anything) {
            m_out.AddLine(QStringLiteral(" "), Plain);
            m_out.AddLine(QStringLiteral(" "), Plain);
        }
        m_anything = true;
        m_out.AddPicture(picture, true);
        m_out.AddText(QStringLiteral("    "), Plain);
    }

    void StartItem(int plainStyle) {
        m_style = plainStyle;
        m_out.AddLine(QStringLiteral("      "), plainStyle);
        m_out.AddPicture(ScheduleImage::Bullet, false);
    }
    void Text(const QString& text) { m_out.AddText(text, m_style); }
    void Name(const QString& text, int nameStyle) { m_out.AddText(text, nameStyle); }

    QString LongDate(TDateTime value) const {
        return m_formats.Locale.toString(ToQDate(value), m_formats.LongDate);
    }
    QString LongTime(TDateTime value) const {
        return m_formats.Locale.toString(ToQTime(FractionOf(value)), m_formats.LongTime);
    }
    QString ShortTime(TDateTime value) const {
        return m_formats.Locale.toString(ToQTime(FractionOf(value)), m_formats.Time);
    }

private:
    DaySchedule& m_out;
    const ScheduleFormats& m_formats;
    bool m_anything = false;
    int m_style = Plain;
};

// Important tasks and notes are written in red.
int plainStyleOf(qint32 priority) {
    return priority == 1 ? ImportantWords : ItemWords;
}
int nameStyleOf(qint32 priority) {
    return priority == 1 ? ImportantName : Plain;
}

void addTasks(Composer& c, const TTaskList& list, TDateTime day) {
    std::vector<Entry<TTask>> entries;
    for (int i = 0; i < list.count(); ++i) {
        const TTask& task = list.at(i);
        if (DateOf(task.DueDate) == day) {
            entries.push_back(
                {hexKey(task.Priority) + FloatToIniText(task.DueDate) + task.UniqueID + u'-', &task,
                 task.DueDate});
        } else if (task.EstDays != 0 || task.EstTime != 0) {
            // A task with an estimate also shows on the day its remaining work has to start.
            const TDateTime start = task.DueDate - WorkRemainingHours(task) / 24.0;
            if (DateOf(start) == day)
                entries.push_back(
                    {hexKey(task.Priority) + FloatToIniText(start) + task.UniqueID + u'=', &task,
                     start});
        }
    }
    if (entries.empty())
        return;
    sortByKey(entries);
    c.Heading(ScheduleImage::Tasks);
    for (const Entry<TTask>& entry : entries) {
        const TTask& task = *entry.item;
        c.StartItem(plainStyleOf(task.Priority));
        c.Name(task.Name, nameStyleOf(task.Priority));
        const QString priority = task.Priority == 1   ? QStringLiteral("Priority: Important")
                                 : task.Priority == 3 ? QStringLiteral("Priority: Low")
                                                      : QStringLiteral("Priority: Normal");
        if (entry.key.endsWith(u'-'))
            c.Text(QStringLiteral(" (%1), is due today at %2 .  ")
                       .arg(priority, c.LongTime(task.DueDate)));
        else
            c.Text(QStringLiteral(" (%1), is due on %2 at %3 .  ")
                       .arg(priority, c.LongDate(task.DueDate), c.LongTime(task.DueDate)));
        if (task.Completed == 100) {
            c.Text(QStringLiteral("This task is finished."));
        } else {
            c.Text(QStringLiteral("This task is completed at %1%").arg(int(task.Completed)));
            if (task.EstDays != 0 || task.EstTime != 0)
                c.Text(QStringLiteral(", and estimated remaining work is %1 hours.  ")
                           .arg(WorkRemainingHours(task)));
            else
                c.Text(QStringLiteral(".  "));
        }
        if (!task.InCharge.isEmpty())
            c.Text(task.InCharge + QStringLiteral(" is in charge. "));
        if (!task.Category.isEmpty())
            c.Text(QStringLiteral("Department is ") + task.Category + QStringLiteral(". "));
    }
}

// The occurrences of a schedule on the day: one, or one per hour for the hourly kind. Asked from
// the last millisecond of the day before, not from midnight: a daily time equal to the moment's
// moves to the next day, which would keep an item at 0:00 off every day (the Appointments page
// lists such an item on its day, and so does the schedule).
template <class Next>
QList<TDateTime> occurrencesOn(quint8 type, TDateTime day, Next&& next) {
    QList<TDateTime> found;
    if (type != Hourly) {
        const TDateTime r = next(day - 1.0 / double(kMsecsPerDay));
        if (r != 0 && DateOf(r) == day)
            found.append(r);
        return found;
    }
    TDateTime previous = -1.0;
    for (int hour = 0; hour <= 24; ++hour) {
        const TDateTime r = next(day + hour / 24.0);
        if (r == previous)
            continue;
        if (DateOf(r) != day)
            break;
        found.append(r);
        previous = r;
    }
    return found;
}

// Appointments and alarms share the keys (time of day, then identifier) and the StartFrom rule.
template <class T, class Next>
std::vector<TimedEntry<T>> timedEntries(const ItemList<T>& list, TDateTime day, Next&& next) {
    std::vector<TimedEntry<T>> entries;
    for (int i = 0; i < list.count(); ++i) {
        const T& item = list.at(i);
        if (item.StartFrom > 0 && day < DateOf(item.StartFrom))
            continue;
        try {
            const QList<TDateTime> moments =
                occurrencesOn(item.Type, day, [&](TDateTime moment) { return next(item, moment); });
            for (TDateTime moment : moments)
                entries.push_back({timeKey(moment), &item, moment});
        } catch (const std::exception&) {
            // A schedule that cannot be worked out (an impossible date from a hand-edited file)
            // leaves that one item out.
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimedEntry<T>& a, const TimedEntry<T>& b) {
                         if (a.time != b.time)
                             return a.time < b.time;
                         return a.item->UniqueID.compare(b.item->UniqueID, Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

// The words after an appointment's name, the same for each of its occurrences.
QString appointmentWords(const TAppointment& a) {
    QString words =
        a.Name.isEmpty() ? QStringLiteral("appointment ") : QStringLiteral(" : appointment ");
    if (!a.WithWho.isEmpty())
        words += QStringLiteral("with ") + a.WithWho + u' ';
    if (!a.Where.isEmpty())
        words += QStringLiteral("in ") + a.Where + u' ';
    words += QStringLiteral(". ");
    if (ShowsOccurrenceEnd(a)) {
        const qint64 minutes = ToMsecs(a.Length) / kMsecsPerMinute;
        words += QStringLiteral("Estimated length is %1h %2m . ")
                     .arg(minutes / 60)
                     .arg(minutes % 60, 2, 10, QChar(u'0'));
    }
    return words;
}

QString alarmWords(const TAlarm& alarm) {
    static constexpr std::pair<quint8, const char*> actions[] = {{MethodPopup, "Popup"},
                                                                 {MethodSound, "Sound"},
                                                                 {MethodEMail, "E-Mail"},
                                                                 {MethodRun, "Run Application"}};
    QStringList names;
    for (const auto& [bit, name] : actions)
        if (alarm.Methods & bit)
            names << QLatin1String(name);
    if (names.isEmpty())
        return QStringLiteral(". This alarm has no actions set. You should check this out, as "
                              "you won't be notified of this alarm.");
    return QStringLiteral(". Following actions to be taken: ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(". ");
}

// One paragraph per occurrence: "At <time>" and the lead-in, the name, then the item's words,
// written once per item however often it occurs (an hourly one 24 times).
template <class T, class Words>
void addTimed(Composer& c, const std::vector<TimedEntry<T>>& entries, const QString& leadIn,
              Words&& wordsOf) {
    QHash<const T*, QString> words;
    QHash<int, QString> leadIns;
    for (const TimedEntry<T>& entry : entries) {
        const T& item = *entry.item;
        auto found = words.constFind(&item);
        if (found == words.constEnd())
            found = words.insert(&item, wordsOf(item));
        const int time = ToQTime(FractionOf(entry.moment)).msecsSinceStartOfDay();
        auto at = leadIns.constFind(time);
        if (at == leadIns.constEnd())
            at = leadIns.insert(time, leadIn.arg(c.ShortTime(entry.moment)));
        c.StartItem(ItemWords);
        c.Text(*at);
        c.Name(item.Name, Plain);
        c.Text(*found);
    }
}

void addAppointments(Composer& c, const TAppointmentList& list, TDateTime day) {
    const auto entries = timedEntries(list, day, [](const TAppointment& a, TDateTime moment) {
        return NextOccurrence(a, moment);
    });
    if (entries.empty())
        return;
    c.Heading(ScheduleImage::Appointments);
    addTimed(c, entries, QStringLiteral("At %1, "), appointmentWords);
}

void addAlarms(Composer& c, const TAlarmList& list, TDateTime day) {
    const auto entries = timedEntries(
        list, day, [](const TAlarm& a, TDateTime moment) { return ComputeNextTrigger(a, moment); });
    if (entries.empty())
        return;
    c.Heading(ScheduleImage::Alarms);
    addTimed(c, entries, QStringLiteral("At %1, alarm: "), alarmWords);
}

void addNotes(Composer& c, const TNoteList& list, TDateTime day) {
    std::vector<Entry<TNotes>> entries;
    for (int i = 0; i < list.count(); ++i) {
        const TNotes& note = list.at(i);
        if (DateOf(note.DateEntered) == day)
            entries.push_back({hexKey(note.Importance) + note.Name + QChar(1) + note.UniqueID,
                               &note, note.DateEntered});
    }
    if (entries.empty())
        return;
    sortByKey(entries);
    c.Heading(ScheduleImage::Notes);
    for (const Entry<TNotes>& entry : entries) {
        const TNotes& note = *entry.item;
        c.StartItem(plainStyleOf(note.Importance));
        c.Text(QStringLiteral("On %1, ").arg(c.LongDate(note.DateEntered)));
        c.Text(QStringLiteral("you entered a note "));
        if (!note.Name.isEmpty()) {
            c.Text(QStringLiteral("named "));
            c.Name(note.Name, nameStyleOf(note.Importance));
        }
        c.Text(QStringLiteral(". "));
        c.Text(QStringLiteral("It was last read on %1 .").arg(c.LongDate(note.DateRead)));
    }
}

} // namespace

const ScheduleStyle& ScheduleStyleOf(int style) {
    return Styles[ScheduleStyleIndex(style)];
}

QString ScheduleTimeFormat(const QString& shortTimeFormat) {
    // Qt names the AM/PM marker "AP", "ap", "A" or "a"; an older form may say "AMPM" or "A/P".
    // Quoted text is no marker.
    QString unquoted;
    bool quoted = false;
    for (QChar ch : shortTimeFormat) {
        if (ch == u'\'')
            quoted = !quoted;
        else if (!quoted)
            unquoted += ch;
    }
    return unquoted.contains(u'a', Qt::CaseInsensitive) ? QStringLiteral("hh:mm AP")
                                                        : QStringLiteral("HH:mm");
}

DaySchedule BuildDaySchedule(const ScheduleLists& lists, TDateTime date,
                             const ScheduleGroups& shown, const ScheduleFormats& formats) {
    const TDateTime day = DateOf(date);
    DaySchedule out;
    Composer c(out, formats);
    try {
        out.AddLine(QStringLiteral(" "), Plain);
        if (lists.Tasks && shown.Tasks)
            addTasks(c, *lists.Tasks, day);
        if (lists.Appointments && shown.Appointments)
            addAppointments(c, *lists.Appointments, day);
        if (lists.Alarms && shown.Alarms)
            addAlarms(c, *lists.Alarms, day);
        if (lists.Notes && shown.Notes)
            addNotes(c, *lists.Notes, day);
        if (!c.Anything()) {
            out.AddLine(QStringLiteral(" "), Plain);
            out.AddLine(QStringLiteral(" "), Plain);
            out.AddText(kFreeDaySentence, Plain);
        }
    } catch (const std::exception&) {
        // Whatever was composed is still shown.
    }
    return out;
}

ScheduleFormats ScheduleFormats::Of(const QLocale& locale) {
    return {ScheduleTimeFormat(locale.timeFormat(QLocale::ShortFormat)), LongDateFormat(locale),
            LongTimeFormat(locale), locale};
}

ScheduleLists ScheduleListsOf(const OrganizerData& data) {
    return {&data.TaskList, &data.AppointmentList, &data.AlarmList, &data.NoteList};
}
