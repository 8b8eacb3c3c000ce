/*
 * Lays out appointments for printing, either one appointment as a titled item or a schedule of
 * days in half-hour rows. For a schedule, AddAppointmentSchedule prepares the document and builds
 * one ScheduleCandidates index and one ScheduleTexts cache, and every day of the document shares
 * both. It then calls writeScheduleDay for each date. writeScheduleDay asks the candidates for
 * that day's entries, which entriesOf has sorted into 48 half-hour slots, and writes a row per
 * entry or an empty row per empty slot. A new-page handler is attached inside each day and
 * detached after it.
 */
#include "appointments/AppointmentPrintLayout.h"

#include "alarms/ScheduleRule.h"
#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentTexts.h"
#include "appointments/Occurrences.h"
#include "printing/PrintDocument.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <map>

namespace {

const QColor kLightGrey = ColorFromBgr(15724527);

QString dateText(TDateTime value) {
    return QLocale::system().toString(ToQDate(value), QLocale::ShortFormat);
}

QString longDateText(TDateTime value) {
    return QLocale::system().toString(ToQDate(value), QLocale::LongFormat);
}

// Whole milliseconds of a time of day, for comparisons that a rounding error must not tip.
qint64 msecsOfDay(double time) {
    // FractionOf drops the date part, so only the time of day is compared.
    return ToMsecs(FractionOf(time));
}

void writeDescription(TPagePrinter& prn, const QString& description) {
    for (const QString& line : AppointmentDescriptionLines(description))
        prn.WriteTextLine(line);
}

// The occurrences on day of the appointments that forEach hands out by index, in list order.
template <typename ForEach>
ScheduleDay entriesOf(const TAppointmentList& list, TDateTime day, const ForEach& forEach) {
    ScheduleDay halfHours;
    forEach([&](int i) {
        const TAppointment& appointment = list.at(i);
        QList<TDateTime> occurrences;
        try {
            occurrences = OccursOn(appointment, day);
        } catch (const ConversionError&) {
            return; // a hand-edited date that cannot be formed is on no day
        }
        for (TDateTime occurrence : occurrences) {
            const qint64 time = msecsOfDay(occurrence);
            // Slots are 1,800,000 ms long. For example, 9:45 is 35,100,000 ms, which gives slot
            // 19, the row starting at 9:30.
            const int slot = int(time / (30 * kMsecsPerMinute));
            // Any slot outside 0..47 is dropped rather than indexing past the array.
            if (slot >= 0 && slot < int(halfHours.size()))
                halfHours[std::size_t(slot)].push_back({time, &appointment});
        }
    });
    // A stable sort keeps entries with equal times in the order forEach handed them out, which is
    // why EntriesOn passes its indexes in list order.
    for (std::vector<ScheduleEntry>& entries : halfHours)
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const ScheduleEntry& a, const ScheduleEntry& b) { return a.time < b.time; });
    return halfHours;
}

// Which appointments can occur on a date: a Once appointment only on the date it is set for,
// every other kind on any date. Made once per schedule, so that a month of days does not ask
// every appointment about every day.
class ScheduleCandidates {
public:
    explicit ScheduleCandidates(const TAppointmentList& list) {
        for (int i = 0; i < list.count(); ++i) {
            const TAppointment& appointment = list.at(i);
            if (appointment.Type != Once) {
                m_anyDay.push_back(i);
                continue;
            }
            try {
                // A Once appointment's occurrence does not depend on the moment asked from.
                const TDateTime at = NextOccurrence(appointment, 0);
                // An occurrence of 0 means there is none, so such an appointment is filed under no
                // date.
                if (at != 0)
                    m_onDate[DateOf(at)].push_back(i);
            } catch (const ConversionError&) {
                // on no day
            }
        }
    }

    ScheduleDay EntriesOn(const TAppointmentList& list, TDateTime day) const {
        // A date with no Once appointment uses m_anyDay alone, with no merge needed.
        const auto once = m_onDate.find(DateOf(day));
        if (once == m_onDate.end())
            return entriesOf(list, day, [&](const auto& add) {
                for (int i : m_anyDay)
                    add(i);
            });
        // Both in list order: merged, two at the same time keep the list's order.
        std::vector<int> indexes;
        indexes.reserve(m_anyDay.size() + once->second.size());
        // Both index lists were filled in rising list order, and an index sits in only one of
        // them, so the merge gives the rising union with no duplicates.
        std::merge(m_anyDay.begin(), m_anyDay.end(), once->second.begin(), once->second.end(),
                   std::back_inserter(indexes));
        return entriesOf(list, day, [&](const auto& add) {
            for (int i : indexes)
                add(i);
        });
    }

private:
    std::vector<int> m_anyDay;
    std::map<TDateTime, std::vector<int>> m_onDate;
};

// The times and lengths a schedule writes, each made once per document: a month of days has
// tens of thousands of rows.
class ScheduleTexts {
public:
    const QString& Time(qint64 msecs) {
        // Taking the minute modulo 1440 keeps the index inside the cache. For example, 35,100,000
        // ms gives minute 585, written as 09:45 in a 24-hour format.
        const int minute = int((msecs / kMsecsPerMinute) % 1440);
        QString& text = m_times[std::size_t(minute)];
        // A null entry has not been formatted yet; a formatted time is never null, so each minute
        // is formatted at most once.
        if (text.isNull())
            text = m_locale.toString(QTime(minute / 60, minute % 60), m_timeFormat);
        return text;
    }
    // A row of the six columns with only the time.
    const QStringList& EmptyRow(qint64 msecs) {
        QStringList& row = m_emptyRows[std::size_t((msecs / kMsecsPerMinute) % 1440)];
        // An empty list marks a row not yet built, since a built row always has six cells.
        if (row.isEmpty())
            row = QStringList{Time(msecs), QString(), QString(), QString(), QString(), QString()};
        return row;
    }
    const QString& Length(double length) {
        // Every length that does not count shares the one empty string m_none.
        if (!HasAppointmentLength(length))
            return m_none;
        // The cache is keyed on the exact stored double, so each distinct length is formatted once
        // per document.
        auto found = m_lengths.find(length);
        if (found == m_lengths.end())
            found = m_lengths.emplace(length, AppointmentLengthText(length)).first;
        return found->second;
    }

private:
    const QString m_timeFormat = AppointmentTimeFormat();
    const QLocale m_locale = QLocale::system();
    std::vector<QString> m_times = std::vector<QString>(1440);
    std::vector<QStringList> m_emptyRows = std::vector<QStringList>(1440);
    std::map<double, QString> m_lengths;
    const QString m_none;
};

void writeScheduleDay(PrintDocument& doc, ScheduleTexts& texts,
                      const ScheduleCandidates& candidates, const TAppointmentList& list,
                      bool includeNotes, TDateTime day, double dayStart, double dayEnd) {
    TPagePrinter& prn = doc.Prn();
    const QString separator(prn.TokenSeparator());

    // The table rows are joined with this separator, which AddAppointmentSchedule has set to 0x01
    // before any day is written.
    const ScheduleDay halfHours = candidates.EntriesOn(list, day);
    // Notes once per appointment and day, by name.
    std::map<QString, const TAppointment*> notes;

    prn.SetAlignment(Qt::AlignHCenter);
    // This handler is detached by AddAppointmentSchedule after each day, so each attach here pairs
    // with one detach there.
    doc.AttachNewPageHandler();

    // Day heading.
    prn.AdvanceLine();
    prn.AdvanceLine();
    prn.Font().Style |= FontBold | FontUnderline;
    prn.Font().Size += 4;
    prn.FillBand(1.5, kLightGrey);
    prn.WriteTextLine(longDateText(day));
    prn.SetBrush(Qt::NoBrush);
    prn.SetFont(doc.DefaultFont());
    prn.Font().Size -= 4;
    for (int i = 0; i < 3; ++i) {
        prn.WriteTextLine(QString());
        prn.AdvanceLine();
    }

    // The table of half hours.
    prn.SetFont(doc.DefaultFont());
    // Six column formats, matching the six cells of the header, of every entry row and of
    // EmptyRow.
    prn.SetTableFormat(QStringList{QStringLiteral("<0.65"), QStringLiteral("<0.65"),
                                   QStringLiteral("<1.4"), QStringLiteral("<0.7"),
                                   QStringLiteral("<1.4"), QStringLiteral("<1.4")}
                           .join(separator));
    prn.SetBrush(QBrush(kLightGrey, Qt::SolidPattern));
    prn.WriteTableRow(QStringList{QStringLiteral("Time"), QStringLiteral("Length"),
                                  QStringLiteral("Name"), QStringLiteral("Type"),
                                  QStringLiteral("With"), QStringLiteral("Where")}
                          .join(separator));
    prn.SetBrush(Qt::NoBrush);

    // A slot is kept when it starts within the working day (2 ms either side, as the stored
    // times may be a hair off).
    const qint64 first = msecsOfDay(dayStart) - 2;
    const qint64 last = msecsOfDay(dayEnd) + 2;
    for (int k = 0; k < int(halfHours.size()); ++k) {
        const qint64 slotStart = qint64(k) * 30 * kMsecsPerMinute;
        if (slotStart < first || slotStart > last)
            continue;
        const std::vector<ScheduleEntry>& entries = halfHours[std::size_t(k)];
        if (entries.empty()) {
            prn.WriteTableRow(texts.EmptyRow(slotStart));
            continue;
        }
        for (const ScheduleEntry& entry : entries) {
            const TAppointment& a = *entry.appointment;
            // Keyed by Name joined with UniqueID, so an appointment occurring several times in the
            // day, such as an Hourly one, gets one notes block. Two appointments that share a name
            // still stay apart. The map orders the notes by that joined key, and emplace keeps the
            // first pointer.
            notes.emplace(a.Name + a.UniqueID, &a);
            prn.WriteTableRow(QStringList{texts.Time(entry.time), texts.Length(a.Length), a.Name,
                                          AppointmentKindText(a.Type), a.WithWho, a.Where});
        }
    }
    prn.SetFont(doc.DefaultFont());
    prn.AdvanceLine();
    prn.AdvanceLine();
    prn.SetBrush(Qt::NoBrush);

    // Without notes the day ends after the table, with the font and brush already reset.
    if (!includeNotes)
        return;
    prn.SetAlignment(Qt::AlignLeft);
    for (const auto& [key, appointment] : notes) {
        Q_UNUSED(key);
        prn.SetFont(doc.DefaultFont());
        prn.AdvanceLine();
        prn.Font().Size += 1;
        prn.Font().Style |= FontBold | FontUnderline;
        prn.WriteTextLine(QStringLiteral("Notes for \"") + appointment->Name +
                          QStringLiteral("\" :"));
        prn.SetFont(doc.DefaultFont());
        writeDescription(prn, appointment->Description);
    }
}

} // namespace

// Unlike the schedule, every appointment is asked about the day, in list order, with no Once
// filtering.
ScheduleDay ScheduleEntriesOn(const TAppointmentList& list, TDateTime day) {
    return entriesOf(list, day, [&](const auto& add) {
        for (int i = 0; i < list.count(); ++i)
            add(i);
    });
}

void AddAppointment(PrintDocument& doc, const TAppointment& appointment, bool first, bool continued,
                    bool last) {
    // The drawing is passed to AddItem as a callback, together with the first, continued and last
    // flags.
    doc.AddItem(QStringLiteral("Appointment"), appointment.Name, first, continued, last, [&] {
        TPagePrinter& prn = doc.Prn();
        const QString separator(prn.TokenSeparator());
        // Taken once, so that "Next" and "Until" are worked out from the same moment.
        const TDateTime now = Clock::Now();
        prn.AdvanceLine();
        prn.AdvanceLine();

        // Title.
        prn.Font().Style |= FontBold | FontUnderline;
        prn.Font().Size += 4;
        prn.FillBand(2, kLightGrey);
        prn.WriteTextLine(appointment.Name);

        // A small gap.
        prn.SetBrush(Qt::NoBrush);
        prn.SetFont(doc.DefaultFont());
        prn.Font().Size -= 4;
        prn.AdvanceLine();

        // Details.
        prn.SetFont(doc.DefaultFont());
        prn.Font().Style |= FontBold;
        prn.SetTableFormat(QStringLiteral("<-1") + separator + QStringLiteral("<-3"));
        prn.FillBand(6, kLightGrey);
        prn.WriteTableRow(QStringLiteral("With: ") + separator + appointment.WithWho);
        prn.WriteTableRow(QStringLiteral("Where: ") + separator + appointment.Where);
        prn.WriteTableRow(QStringLiteral("Type: ") + separator +
                          AppointmentKindText(appointment.Type));
        prn.WriteTableRow(QStringLiteral("Next: ") + separator +
                          AppointmentNextText(appointment, now));
        // Empty when there is no next occurrence or the length does not count, and the row is then
        // left out.
        const QString until = AppointmentUntilText(appointment, now);
        if (!until.isEmpty())
            prn.WriteTableRow(QStringLiteral("Until: ") + separator + until);

        prn.SetFont(doc.DefaultFont());
        prn.AdvanceLine();
        prn.AdvanceLine();
        prn.SetBrush(Qt::NoBrush);
        prn.AdvanceLine();

        // Notes.
        writeDescription(prn, appointment.Description);
    });
}

void AddAppointmentSchedule(PrintDocument& doc, const TAppointmentList& list, bool includeNotes,
                            TDateTime first, TDateTime last, double dayStart, double dayEnd) {
    const QString kindWord = QStringLiteral("Appointment schedule");
    // Whole dates are compared, so the loop runs over calendar days. A lastDay before firstDay
    // runs no day and leaves only the prepared document.
    const TDateTime firstDay = DateOf(first);
    const TDateTime lastDay = DateOf(last);
    try {
        doc.PrepareDocument(kindWord);
        TPagePrinter& prn = doc.Prn();
        prn.SetTitle(prn.Title() + QStringLiteral(" (from ") + dateText(first) +
                     QStringLiteral(" to ") + dateText(last) + u')');
        doc.ApplyLayoutSettings();
        doc.ApplyHeaderFooter(QStringLiteral("Appointment schedule for ") + dateText(firstDay));
        prn.StartDocument();
        prn.SetFont(doc.DefaultFont());
        // Names may hold "|": cells part at a byte no text holds.
        prn.SetTokenSeparator(QChar(0x01));
        // Made after the separator is set and kept for the whole document, so the locale and time
        // format are read once.
        ScheduleTexts texts;
        const ScheduleCandidates candidates(list);
        for (TDateTime day = firstDay; day <= lastDay; day += 1) {
            writeScheduleDay(doc, texts, candidates, list, includeNotes, day, dayStart, dayEnd);
            // Detached after every day, including the last, to match the attach inside
            // writeScheduleDay.
            doc.DetachNewPageHandler();
            // No new page or header after the last day.
            if (day < lastDay) {
                doc.ApplyHeaderFooter(QStringLiteral("Appointment schedule for ") +
                                      dateText(day + 1));
                prn.StartNewPage();
            }
        }
    } catch (...) {
        // A failure stops the document where it got to.
    }
    // Detached again because a throw may have skipped the detach inside the loop.
    doc.DetachNewPageHandler();
    try {
        // The item is always ended, even after a failure, and a failure while ending is swallowed
        // as well.
        doc.EndItem(true);
    } catch (...) {
    }
}

void AddAppointmentSchedule(PrintDocument& doc, const TAppointmentList& list, bool includeNotes,
                            TDateTime first, TDateTime last) {
    // Reads the working day's start and end times from the settings.
    const Settings& settings = Settings::Instance();
    AddAppointmentSchedule(doc, list, includeNotes, first, last, settings.DayStartTime(),
                           settings.DayEndTime());
}
