#pragma once

#include "alarms/Alarm.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The words and lines the Alarms page shows for an alarm: the list's Type, When and How columns
// and the detail panel. Dates and times follow the user's locale; the words are the program's.

// "Daily", "Daily (Mo-Fr)", "Weekly", "Monthly", "Yearly", "Once", "Hourly"; empty for any other
// kind.
QString AlarmTypeWord(int type);
// "Sunday" for 1 to "Saturday" for 7; empty outside.
QString WeekdayName(int weekDay);
// "Jan" for 1 to "Dec" for 12; empty outside.
QString MonthAbbreviation(int month);
// 1st, 2nd, 3rd, 4th, ... 11th, 12th, 13th, ... 21st, 22nd, 23rd, ... 111th.
QString Ordinal(int n);

// The locale's long time format (with seconds) without the time zone, and the long date format.
QString LongTimeFormat(const QLocale& locale = QLocale::system());
QString LongDateFormat(const QLocale& locale = QLocale::system());
// A time of day (fraction of a day) in the long time format.
QString LongTimeText(double timeOfDay, const QLocale& locale = QLocale::system());
// Long date + " at " + long time: how the page and late notices name a moment.
QString LongDateAtTimeText(TDateTime moment, const QLocale& locale = QLocale::system());
// Short date, a blank, long time.
QString ShortDateTimeText(TDateTime moment, const QLocale& locale = QLocale::system());

// "Every day at 10:00:00", "Every 3rd at ...", "05/03/2024 at ...", "Every hour at 30 min"...
QString AlarmWhenText(const TAlarm& alarm, const QLocale& locale = QLocale::system());
// The actions, "Popup, Sound, E-Mail, Launch App." for the bits set; empty for none.
QString AlarmHowText(quint8 methods);

// What stands in place of the next time of an alarm that will not go off: "Off" for one switched
// off, "Fired" for a Once alarm that has gone off at its time; empty for any other.
QString AlarmRestingWord(const TAlarm& alarm);
// The list's When column: the schedule, followed by the resting word in brackets if there is one.
QString AlarmWhenColumnText(const TAlarm& alarm, const QLocale& locale = QLocale::system());

// The detail panel's "Next:" line: the resting word, or else the next occurrence from now; empty
// when there is none. Raises ConversionError for a schedule that cannot be computed.
QString AlarmNextText(const TAlarm& alarm, TDateTime now,
                      const QLocale& locale = QLocale::system());
// The "Last:" line: when it last fired, or "Never", with the last failure in brackets.
QString AlarmLastText(const TAlarm& alarm, const QLocale& locale = QLocale::system());
// The action lines, one per action set, in the order sound, popup, e-mail, program.
QStringList AlarmActionLines(const TAlarm& alarm);

// The last part of a path, after its last slash or backslash.
QString FileNameOfPath(const QString& path);
// A command line with its program shown by name only: "/usr/bin/xmessage Hello" reads
// "xmessage Hello".
QString CommandWithoutFolder(const QString& commandLine);
