/*
 * Formats appointment values for the list view, the mail and the print-out. lengthMinutes counts a
 * length in whole milliseconds, and HasAppointmentLength decides from it whether a length shows at
 * all. nextOrNone turns a schedule that throws into 0, which the "Next" and "Until" texts render
 * as "no valid date" or leave out. Column captions and widths are arrays indexed by
 * AppointmentColumn, with a range check before each lookup.
 */
#include "appointments/AppointmentTexts.h"

#include "alarms/AlarmTexts.h"
#include "alarms/ScheduleRule.h"
#include "appointments/AppointmentFile.h"
#include "appointments/Occurrences.h"
#include "storage/DataFileError.h"
#include "storage/SharedHelpers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Whole minutes of a length, counted on whole milliseconds: a length read back from its file
// text is a hair off.
qint64 lengthMinutes(double length) {
    const qint64 msecs = ToMsecs(length);
    // A negative length gives -1, which HasAppointmentLength rejects. For example, 0.0625 of a day
    // is 5,400,000 ms, which is 90 minutes.
    return msecs < 0 ? -1 : msecs / kMsecsPerMinute;
}

// The next occurrence from now, or 0 when the schedule cannot be formed.
TDateTime nextOrNone(const TAppointment& appointment, TDateTime now) {
    try {
        return NextOccurrence(appointment, now);
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

QString AppointmentTimeFormat(const QLocale& locale) {
    // Qt writes the AM/PM part as "AP", "ap", "A" or "a"; a 24-hour format has none of them
    // outside quoted text.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // Each apostrophe toggles the quoted state, so a doubled '' leaves it unchanged and any
    // letters inside literal text are ignored.
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return QStringLiteral("hh:mm AP");
    }
    return QStringLiteral("HH:mm");
}

QString AppointmentTimeText(TDateTime moment, const QLocale& locale) {
    return locale.toString(ToQTime(FractionOf(moment)), AppointmentTimeFormat(locale));
}

QString AppointmentDateTimeText(TDateTime moment, const QLocale& locale) {
    return locale.toString(ToQDate(moment), QLocale::ShortFormat) + QStringLiteral(", ") +
           AppointmentTimeText(moment, locale);
}

bool HasAppointmentLength(double length) {
    const qint64 minutes = lengthMinutes(length);
    // For example, 1439 minutes shows, while 1440, a full day, does not.
    return minutes >= 1 && minutes < 1440;
}

void AppointmentLengthParts(double length, int& hours, int& minutes) {
    // For example, a total of 90 minutes gives 1 hour and 30 minutes.
    const qint64 total = HasAppointmentLength(length) ? lengthMinutes(length) : 0;
    hours = int(total / 60);
    minutes = int(total % 60);
}

QString AppointmentLengthText(double length) {
    int hours = 0;
    int minutes = 0;
    AppointmentLengthParts(length, hours, minutes);
    // Minutes are padded to two digits, so 5 minutes reads "0h 05m".
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString AppointmentColumnCaption(int column, bool allView) {
    static const QString captions[AppointmentColumnCount] = {
        QStringLiteral("Time"), QStringLiteral("To"),   QStringLiteral("Name"),
        QStringLiteral("Type"), QStringLiteral("With"), QStringLiteral("Where")};
    // Checked before the range check, so the all view's first column always reads "Next".
    if (column == ColTime && allView)
        return QStringLiteral("Next");
    return column >= 0 && column < AppointmentColumnCount ? captions[column] : QString();
}

int AppointmentColumnInitialWidth(int column) {
    // The first column has room for the alarm picture and a time.
    static constexpr int widths[AppointmentColumnCount] = {85, 60, 100, 75, 100, 100};
    return column >= 0 && column < AppointmentColumnCount ? widths[column] : 80;
}

int NextAppointmentSortColumn(int state, int clickedColumn) {
    // The sign of the state is the direction and its absolute value the column. State 3 with a
    // click on 3 gives -3, state -3 with a click on 2 gives -2, and state 3 with a click on 5
    // gives 5.
    if (clickedColumn == std::abs(state))
        return -state;
    return state < 0 ? -clickedColumn : clickedColumn;
}

QStringList AppointmentDescriptionLines(const QString& description) {
    QStringList lines = SplitAtLinePairs(description);
    // A lone CR or LF at the very end closes the last line.
    QString& rest = lines.last();
    // A single CR or LF left at the end of the last piece is cut. If that leaves the piece empty
    // and other lines exist, it is dropped, so no blank line is printed.
    if (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
        rest.chop(1);
    if (rest.isEmpty() && lines.size() > 1)
        lines.removeLast();
    return lines;
}

QString AppointmentNextText(const TAppointment& appointment, TDateTime now) {
    const TDateTime next = nextOrNone(appointment, now);
    return next == 0 ? QStringLiteral("no valid date") : LongDateAtTimeText(next);
}

QString AppointmentUntilText(const TAppointment& appointment, TDateTime now) {
    const TDateTime next = nextOrNone(appointment, now);
    // Both a next occurrence and a counting length are needed for an "Until" text.
    if (next == 0 || !HasAppointmentLength(appointment.Length))
        return QString();
    // The end is the next occurrence plus the length; for example, 14:00 plus 0.0625 of a day ends
    // at 15:30.
    return LongTimeText(next + appointment.Length) + QStringLiteral(" (Length: ") +
           AppointmentLengthText(appointment.Length) + u')';
}

QString AppointmentMailSubject(const TAppointment& appointment) {
    return QStringLiteral("Dorvane 98 Appointment/event : ") + appointment.Name;
}

QString AppointmentMailCaption(const TAppointment& appointment) {
    return QStringLiteral("Appointment: ") + appointment.Name;
}

QString AppointmentMailBody(const TAppointment& appointment, TDateTime now) {
    // The body opens with a line break, and tabs line up the values after labels of different
    // widths.
    QString body = kCrLf + QStringLiteral("Appointment:\t") + appointment.Name + kCrLf;
    body += QStringLiteral("With:\t\t") + appointment.WithWho + kCrLf;
    body += QStringLiteral("Where:\t\t") + appointment.Where + kCrLf;
    body += QStringLiteral("Type:\t\t") + AppointmentKindText(appointment.Type) + kCrLf;
    body += QStringLiteral("Next:\t\t") + AppointmentNextText(appointment, now) + kCrLf;
    const QString until = AppointmentUntilText(appointment, now);
    if (!until.isEmpty())
        body += QStringLiteral("Until:\t\t") + until + kCrLf;
    body += QStringLiteral("Notes:") + kCrLf;
    // The notes are appended as stored, with their own CR LF breaks.
    body += appointment.Description + kCrLf;
    return body;
}
