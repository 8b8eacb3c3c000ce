/*
 * Converts readable date and time strings into the program's TDateTime values and back, for tables
 * of test cases.
 */
#include "TestDates.h"

#include <QDateTime>

double timeOfDay(const QString& text) {
    // The length picks the format: "09:30" has 5 characters, while "09:30:15" has more.
    const QTime t = QTime::fromString(text, text.size() > 5 ? QStringLiteral("HH:mm:ss")
                                                            : QStringLiteral("HH:mm"));
    Q_ASSERT(t.isValid());
    return EncodeTime(t.hour(), t.minute(), t.second());
}

TDateTime at(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QString time = text.mid(11);
    // The time part starts after the 10-character date and its separator; "18:00:07.250" has 12
    // characters and takes the millisecond format.
    const QTime t = QTime::fromString(time, time.size() > 8   ? QStringLiteral("HH:mm:ss.zzz")
                                            : time.size() > 5 ? QStringLiteral("HH:mm:ss")
                                                              : QStringLiteral("HH:mm"));
    Q_ASSERT(date.isValid() && t.isValid());
    return FromQDate(date) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QString show(TDateTime value) {
    // Zero is shown as "none" instead of being converted.
    if (value == 0)
        return QStringLiteral("none");
    const QDateTime dt = ToQDateTime(value);
    // Any nonzero second or millisecond selects the full format.
    return dt.toString(dt.time().second() || dt.time().msec()
                           ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                           : QStringLiteral("yyyy-MM-dd HH:mm"));
}
