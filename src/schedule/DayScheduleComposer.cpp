#include "schedule/DayScheduleComposer.h"

#include "alarms/AlarmTexts.h"
#include "alarms/NextTrigger.h"
#include "alarms/ScheduleRule.h"
#include "appointments/Occurrences.h"
#include "storage/IniEncoding.h"
#include "tasks/WorkRemaining.h"

#include <QHash>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr int Plain = 0;
constexpr int ItemWords = 2;
constexpr int ImportantWords = 6;
constexpr int ImportantName = 7;

// Keys are compared without regard to case, and equal keys keep the order they came in.
template <class T>
struct Entry {
    QString key;
    const T* item;
    TDateTime moment;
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

// Important tasks and notes are written in red.
int plainStyleOf(qint32 priority) {
    return priority == 1 ? ImportantWords : ItemWords;
}
int nameStyleOf(qint32 priority) {
    return priority == 1 ? ImportantName : Plain;
}

// A task due that day ends its key with '-'; one whose remaining work has to start that day
// with '='.
std::vector<Entry<TTask>> taskEntries(const TTaskList& list, TDateTime day) {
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
    sortByKey(entries);
    return entries;
}

std::vector<Entry<TNotes>> noteEntries(const TNoteList& list, TDateTime day) {
    std::vector<Entry<TNotes>> entries;
    for (int i = 0; i < list.count(); ++i) {
        const TNotes& note = list.at(i);
        if (DateOf(note.DateEntered) == day)
            entries.push_back({hexKey(note.Importance) + note.Name + QChar(1) + note.UniqueID,
                               &note, note.DateEntered});
    }
    sortByKey(entries);
    return entries;
}

// The occurrences of a schedule on the day: one, or one per hour for the hourly kind. Asked from
// the last millisecond of the day before, not from midnight: a daily time equal to the moment's
// moves to the next day, which would keep an item at 0:00 off every day (the Appointments page
// lists such an item on its day, and so does the schedule).
template <class Next, class Found>
void occurrencesOn(quint8 type, TDateTime day, Next&& next, Found&& found) {
    if (type != Hourly) {
        const TDateTime r = next(day - 1.0 / double(kMsecsPerDay));
        if (r != 0 && DateOf(r) == day)
            found(r);
        return;
    }
    TDateTime previous = -1.0;
    for (int hour = 0; hour <= 24; ++hour) {
        const TDateTime r = next(day + hour / 24.0);
        if (r == previous)
            continue;
        if (DateOf(r) != day)
            break;
        found(r);
        previous = r;
    }
}

// Appointments and alarms share the keys (time of day, then identifier) and the StartFrom rule.
template <class T, class Next>
std::vector<TimedEntry<T>> timedEntries(const ItemList<T>& list, TDateTime day, Next&& next) {
    std::vector<TimedEntry<T>> entries;
    // Most items occur once at most; an hourly one grows the list by a day's worth.
    entries.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        const T& item = list.at(i);
        if (item.StartFrom > 0 && day < DateOf(item.StartFrom))
            continue;
        const std::size_t before = entries.size();
        try {
            occurrencesOn(
                item.Type, day, [&](TDateTime moment) { return next(item, moment); },
                [&](TDateTime moment) {
                    entries.push_back({timeKey(moment), &item, moment});
                });
        } catch (const std::exception&) {
            // A schedule that cannot be worked out (an impossible date from a hand-edited file)
            // leaves that one item out, whatever of it was found before.
            entries.resize(before);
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

// Writes into the schedule the way a rich-text view is filled.
class Writer {
public:
    Writer(DaySchedule& out, const ScheduleFormats& formats) : m_out(out), m_formats(formats) {}

    // Two empty lines between groups, then the group's picture.
    void Heading(ScheduleImage picture, bool afterAnother) {
        if (afterAnother) {
            m_out.AddLine(QStringLiteral(" "), Plain);
            m_out.AddLine(QStringLiteral(" "), Plain);
        }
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
    int m_style = Plain;
};

void writeTask(Writer& w, const Entry<TTask>& entry) {
    const TTask& task = *entry.item;
    w.StartItem(plainStyleOf(task.Priority));
    w.Name(task.Name, nameStyleOf(task.Priority));
    const QString priority = task.Priority == 1   ? QStringLiteral("Priority: Important")
                             : task.Priority == 3 ? QStringLiteral("Priority: Low")
                                                  : QStringLiteral("Priority: Normal");
    if (entry.key.endsWith(u'-'))
        w.Text(QStringLiteral(" (%1), is due today at %2 .  ")
                   .arg(priority, w.LongTime(task.DueDate)));
    else
        w.Text(QStringLiteral(" (%1), is due on %2 at %3 .  ")
                   .arg(priority, w.LongDate(task.DueDate), w.LongTime(task.DueDate)));
    if (task.Completed == 100) {
        w.Text(QStringLiteral("This task is finished."));
    } else {
        w.Text(QStringLiteral("This task is completed at %1%").arg(int(task.Completed)));
        if (task.EstDays != 0 || task.EstTime != 0)
            w.Text(QStringLiteral(", and estimated remaining work is %1 hours.  ")
                       .arg(WorkRemainingHours(task)));
        else
            w.Text(QStringLiteral(".  "));
    }
    if (!task.InCharge.isEmpty())
        w.Text(task.InCharge + QStringLiteral(" is in charge. "));
    if (!task.Category.isEmpty())
        w.Text(QStringLiteral("Department is ") + task.Category + QStringLiteral(". "));
}

void writeNote(Writer& w, const Entry<TNotes>& entry) {
    const TNotes& note = *entry.item;
    w.StartItem(plainStyleOf(note.Importance));
    w.Text(QStringLiteral("On %1, ").arg(w.LongDate(note.DateEntered)));
    w.Text(QStringLiteral("you entered a note "));
    if (!note.Name.isEmpty()) {
        w.Text(QStringLiteral("named "));
        w.Name(note.Name, nameStyleOf(note.Importance));
    }
    w.Text(QStringLiteral(". "));
    w.Text(QStringLiteral("It was last read on %1 .").arg(w.LongDate(note.DateRead)));
}

// The occurrences of appointments or alarms in time order, and what their paragraphs share:
// "At <time>" and the lead-in, then the name and the item's words, written once per item
// however often it occurs (an hourly one 24 times).
template <class T>
struct TimedGroup {
    std::vector<TimedEntry<T>> entries;
    QHash<const T*, QString> words;
    QHash<int, QString> leadIns;

    template <class Words>
    void write(Writer& w, std::size_t index, const QString& leadIn, Words&& wordsOf) {
        const TimedEntry<T>& entry = entries[index];
        const T& item = *entry.item;
        auto found = words.constFind(&item);
        if (found == words.constEnd())
            found = words.insert(&item, wordsOf(item));
        const int time = ToQTime(FractionOf(entry.moment)).msecsSinceStartOfDay();
        auto at = leadIns.constFind(time);
        if (at == leadIns.constEnd())
            at = leadIns.insert(time, leadIn.arg(w.ShortTime(entry.moment)));
        w.StartItem(ItemWords);
        w.Text(*at);
        w.Name(item.Name, Plain);
        w.Text(*found);
    }
};

} // namespace

struct DayScheduleComposer::Work {
    enum Stage { FirstLine, Tasks, Appointments, Alarms, Notes, FreeDay };

    ScheduleLists lists;
    TDateTime day;
    ScheduleGroups shown;
    ScheduleFormats formats;

    Stage stage = FirstLine;
    bool found = false;    // the stage's group has been looked for
    bool anything = false; // a group had items
    std::size_t next = 0;  // the stage's next item
    std::vector<Entry<TTask>> tasks;
    TimedGroup<TAppointment> appointments;
    TimedGroup<TAlarm> alarms;
    std::vector<Entry<TNotes>> notes;

    bool shows(Stage group) const {
        switch (group) {
        case Tasks:
            return lists.Tasks && shown.Tasks;
        case Appointments:
            return lists.Appointments && shown.Appointments;
        case Alarms:
            return lists.Alarms && shown.Alarms;
        case Notes:
            return lists.Notes && shown.Notes;
        default:
            return true;
        }
    }

    // Finds the stage's items, in order; their number.
    std::size_t find() {
        switch (stage) {
        case Tasks:
            tasks = taskEntries(*lists.Tasks, day);
            return tasks.size();
        case Appointments:
            appointments.entries =
                timedEntries(*lists.Appointments, day, [](const TAppointment& a, TDateTime at) {
                    return NextOccurrence(a, at);
                });
            return appointments.entries.size();
        case Alarms:
            alarms.entries = timedEntries(*lists.Alarms, day, [](const TAlarm& a, TDateTime at) {
                return ComputeNextTrigger(a, at);
            });
            return alarms.entries.size();
        case Notes:
            notes = noteEntries(*lists.Notes, day);
            return notes.size();
        default:
            return 0;
        }
    }

    std::size_t count() const {
        switch (stage) {
        case Tasks:
            return tasks.size();
        case Appointments:
            return appointments.entries.size();
        case Alarms:
            return alarms.entries.size();
        case Notes:
            return notes.size();
        default:
            return 0;
        }
    }

    void write(Writer& w, std::size_t index) {
        switch (stage) {
        case Tasks:
            writeTask(w, tasks[index]);
            break;
        case Appointments:
            appointments.write(w, index, QStringLiteral("At %1, "), appointmentWords);
            break;
        case Alarms:
            alarms.write(w, index, QStringLiteral("At %1, alarm: "), alarmWords);
            break;
        case Notes:
            writeNote(w, notes[index]);
            break;
        default:
            break;
        }
    }

    // On to the next group that is shown; what the finished one held goes.
    void advance() {
        tasks = {};
        appointments = {};
        alarms = {};
        notes = {};
        next = 0;
        found = false;
        do
            stage = Stage(stage + 1);
        while (stage < FreeDay && !shows(stage));
    }

    ScheduleImage picture() const {
        switch (stage) {
        case Tasks:
            return ScheduleImage::Tasks;
        case Appointments:
            return ScheduleImage::Appointments;
        case Alarms:
            return ScheduleImage::Alarms;
        default:
            return ScheduleImage::Notes;
        }
    }

    // Nothing more to come: the groups are over and one had items.
    bool over() const { return stage == FreeDay && anything; }
};

DayScheduleComposer::DayScheduleComposer(const ScheduleLists& lists, TDateTime date,
                                         const ScheduleGroups& shown,
                                         const ScheduleFormats& formats)
    : m_work(std::make_unique<Work>()) {
    m_work->lists = lists;
    m_work->day = DateOf(date);
    m_work->shown = shown;
    m_work->formats = formats;
}

DayScheduleComposer::DayScheduleComposer(DaySchedule whole) : m_schedule(std::move(whole)) {}

DayScheduleComposer::DayScheduleComposer(DayScheduleComposer&&) noexcept = default;
DayScheduleComposer& DayScheduleComposer::operator=(DayScheduleComposer&&) noexcept = default;
DayScheduleComposer::~DayScheduleComposer() = default;

bool DayScheduleComposer::Done() const {
    return !m_work;
}

void DayScheduleComposer::Freeze() {
    m_work.reset();
}

void DayScheduleComposer::ComposeTo(qsizetype lines) {
    while (m_work && m_schedule.Lines().size() < lines)
        step();
}

void DayScheduleComposer::ComposeAll() {
    while (m_work)
        step();
}

void DayScheduleComposer::step() {
    Work& work = *m_work;
    Writer w(m_schedule, work.formats);
    try {
        switch (work.stage) {
        case Work::FirstLine:
            m_schedule.AddLine(QStringLiteral(" "), Plain);
            work.advance();
            break;
        case Work::FreeDay:
            m_schedule.AddLine(QStringLiteral(" "), Plain);
            m_schedule.AddLine(QStringLiteral(" "), Plain);
            m_schedule.AddText(kFreeDaySentence, Plain);
            m_work.reset();
            return;
        default:
            if (!work.found) {
                work.found = true;
                if (work.find() == 0) {
                    work.advance();
                    break;
                }
                w.Heading(work.picture(), work.anything);
                work.anything = true;
                break;
            }
            work.write(w, work.next++);
            if (work.next == work.count())
                work.advance();
            break;
        }
    } catch (const std::exception&) {
        // Whatever was composed is still shown.
        m_work.reset();
        return;
    }
    if (work.over())
        m_work.reset();
}
