/*
 * Turns an alarm's fields into the texts of the Alarms page. Fixed English words come from small
 * tables indexed by kind, weekday and month, and dates and times use the given locale's formats.
 * The When, Next and Last lines are built from these. AlarmRestingWord feeds both the When column
 * and the Next line, and asks ComputeNextTrigger whether a Once alarm has already fired at its
 * present time. Command lines and sound paths are cut to their program or file name for display.
 */
#include "alarms/AlarmTexts.h"

#include "alarms/NextTrigger.h"
#include "storage/DataFileError.h"

#include <QProcess>

namespace {

// Indexed by the alarm kind itself (0 to 6); AlarmTypeWord checks the range before reading.
const char* const TypeWords[] = {"Daily",  "Daily (Mo-Fr)", "Weekly", "Monthly",
                                 "Yearly", "Once",          "Hourly"};
const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const MonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The format without its time zone letters (outside quotes), which make no sense for a time
// of day and are not the user's "long time" either.
QString withoutTimeZone(const QString& format) {
    // Each apostrophe flips quoted and is kept, so a literal 't' inside quotes survives;
    // simplified() then removes the blank left behind, so "HH:mm:ss t" becomes "HH:mm:ss".
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.simplified();
}

} // namespace

QString AlarmTypeWord(int type) {
    return type >= 0 && type < 7 ? QString::fromLatin1(TypeWords[type]) : QString();
}

QString WeekdayName(int weekDay) {
    // The tables start at Sunday and January, hence the - 1: weekday 2 reads "Monday", month 12
    // reads "Dec".
    return weekDay >= 1 && weekDay <= 7 ? QString::fromLatin1(WeekdayNames[weekDay - 1])
                                        : QString();
}

QString MonthAbbreviation(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(MonthAbbreviations[month - 1])
                                     : QString();
}

QString Ordinal(int n) {
    // qAbs keeps the suffix right for negatives (-2 reads "-2nd"); 11 to 13 in the last two digits
    // always take "th", so 112 is "112th" while 122 is "122nd".
    const int lastTwo = qAbs(n) % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (qAbs(n) % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString LongTimeFormat(const QLocale& locale) {
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString LongDateFormat(const QLocale& locale) {
    return locale.dateFormat(QLocale::LongFormat);
}

QString LongTimeText(double timeOfDay, const QLocale& locale) {
    // FractionOf drops any whole days, so 1.5 and 0.5 both show noon.
    return locale.toString(ToQTime(FractionOf(timeOfDay)), LongTimeFormat(locale));
}

QString LongDateAtTimeText(TDateTime moment, const QLocale& locale) {
    const QDateTime at = ToQDateTime(moment);
    return locale.toString(at.date(), LongDateFormat(locale)) + QStringLiteral(" at ") +
           locale.toString(at.time(), LongTimeFormat(locale));
}

QString ShortDateTimeText(TDateTime moment, const QLocale& locale) {
    const QDateTime at = ToQDateTime(moment);
    return locale.toString(at.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(at.time(), LongTimeFormat(locale));
}

QString AlarmWhenText(const TAlarm& alarm, const QLocale& locale) {
    const QString at = QStringLiteral(" at ") + LongTimeText(alarm.Time, locale);
    switch (alarm.Type) {
    case Daily:
        return QStringLiteral("Every day") + at;
    case WorkDaily:
        return QStringLiteral("Mon-Fri") + at;
    case Weekly:
        return QStringLiteral("Every ") + WeekdayName(alarm.WeekDay) + at;
    case Monthly:
        return QStringLiteral("Every ") + Ordinal(alarm.Day) + at;
    case Yearly:
        return QStringLiteral("Every ") + MonthAbbreviation(alarm.Month) + QStringLiteral(", ") +
               Ordinal(alarm.Day) + at;
    case Once: {
        // A hand-edited impossible date shows no date rather than a wrong one.
        const QDate date(alarm.Year, alarm.Month, alarm.Day);
        return (date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString()) + at;
    }
    case Hourly:
        // Hourly shows only its minute; Time is not read for it.
        return QStringLiteral("Every hour at ") + QString::number(alarm.Minute) +
               QStringLiteral(" min");
    default:
        return QString();
    }
}

QString AlarmHowText(quint8 methods) {
    QStringList words;
    if (methods & MethodPopup)
        words << QStringLiteral("Popup");
    if (methods & MethodSound)
        words << QStringLiteral("Sound");
    if (methods & MethodEMail)
        words << QStringLiteral("E-Mail");
    if (methods & MethodRun)
        words << QStringLiteral("Launch App.");
    return words.join(QStringLiteral(", "));
}

QString AlarmRestingWord(const TAlarm& alarm) {
    if (!alarm.Active)
        return QStringLiteral("Off");
    // A switched-off alarm reads Off whatever its kind; only a Once alarm with a LastTrigger above
    // 0 can rest as Fired.
    if (alarm.Type != Once || alarm.LastTrigger <= 0)
        return {};
    // Fired for its present time: an alarm moved to a later time after it went off has not.
    try {
        // For a Once alarm the result is its set moment, whatever moment is passed. An alarm set
        // for 10:00 that fired at 10:00:20 reads Fired; moved to 11:00 afterwards, its last firing
        // lies too far before the new moment and no word shows.
        const TDateTime moment = ComputeNextTrigger(alarm, alarm.LastTrigger);
        if (alarm.LastTrigger >= moment - kOneMinute)
            return QStringLiteral("Fired");
    } catch (const DataFileError&) {
        // A time that cannot be placed has no next time to replace either.
    }
    return {};
}

QString AlarmWhenColumnText(const TAlarm& alarm, const QLocale& locale) {
    const QString word = AlarmRestingWord(alarm);
    const QString when = AlarmWhenText(alarm, locale);
    return word.isEmpty() ? when : when + QStringLiteral(" (") + word + u')';
}

QString AlarmNextText(const TAlarm& alarm, TDateTime now, const QLocale& locale) {
    const QString word = AlarmRestingWord(alarm);
    if (!word.isEmpty())
        return word;
    // Not caught here: a schedule that cannot be encoded raises to the caller; a result of 0 means
    // no next time and gives an empty text.
    const TDateTime next = ComputeNextTrigger(alarm, now);
    return next > 0 ? LongDateAtTimeText(next, locale) : QString();
}

QString AlarmLastText(const TAlarm& alarm, const QLocale& locale) {
    // A LastTrigger of 0 or below, such as a new linked alarm's -1, reads Never.
    QString text = alarm.LastTrigger > 0 ? ShortDateTimeText(alarm.LastTrigger, locale)
                                         : QStringLiteral("Never");
    if (!alarm.LastMessage.isEmpty())
        text += QStringLiteral(" (") + alarm.LastMessage + u')';
    return text;
}

QStringList AlarmActionLines(const TAlarm& alarm) {
    QStringList lines;
    if (alarm.Methods & MethodSound)
        lines << QStringLiteral("Play sound : ") + FileNameOfPath(alarm.SoundOption);
    if (alarm.Methods & MethodPopup)
        lines << QStringLiteral("Popup message");
    if (alarm.Methods & MethodEMail)
        lines << QStringLiteral("Send E-Mail to : ") + alarm.EMailOption;
    if (alarm.Methods & MethodRun)
        lines << QStringLiteral("Run application : ") + CommandWithoutFolder(alarm.EXEOption);
    return lines;
}

QString FileNameOfPath(const QString& path) {
    // lastIndexOf gives -1 when a separator is missing, so the whole path is kept;
    // C:\Sounds\ding.wav and /snd/ding.wav both give ding.wav.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString CommandWithoutFolder(const QString& commandLine) {
    const QStringList words = QProcess::splitCommand(commandLine);
    // Nothing to split, such as a blank line: the trimmed text itself is shortened.
    if (words.isEmpty())
        return FileNameOfPath(commandLine.trimmed());
    const QString& program = words.first();
    const QString name = FileNameOfPath(program);
    // Written plainly at the start: keep the rest as the user wrote it.
    const QString trimmed = commandLine.trimmed();
    // "/usr/bin/xmessage  Hi  there" keeps its spacing and reads "xmessage  Hi  there"; a line
    // that opens with a quote fails this test.
    if (trimmed.startsWith(program))
        return name + trimmed.mid(program.size());
    // Quoted: the arguments as the program gets them.
    QStringList shown = words.mid(1);
    shown.prepend(name);
    // "/opt/my app/run" -x (quoted program) becomes "run -x": the quotes are gone and the words
    // are joined by single blanks.
    return shown.join(u' ');
}
