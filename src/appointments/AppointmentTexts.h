#pragma once

#include "appointments/Appointment.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The texts the Appointments page, the mailed and the printed appointment show.

// "hh:mm AP" when the user's short time format has an AM/PM part, else "HH:mm".
QString AppointmentTimeFormat(const QLocale& locale = QLocale::system());
// A moment's time of day in that format.
QString AppointmentTimeText(TDateTime moment, const QLocale& locale = QLocale::system());
// The all view's first column: the short date, ", " and the time.
QString AppointmentDateTimeText(TDateTime moment, const QLocale& locale = QLocale::system());

// Whether a length is shown at all: from one minute up to a day. A stored length below zero or
// of a day or more (only a hand-edited file holds one) counts as no length.
bool HasAppointmentLength(double length);
// The length split for the editor; 0 and 0 for a length that does not count.
void AppointmentLengthParts(double length, int& hours, int& minutes);
// "1h 30m": hours without a leading zero, two-digit minutes.
QString AppointmentLengthText(double length);

// The list's columns, in order; the first reads "Next" in the all view.
enum AppointmentColumn { ColTime, ColTo, ColName, ColType, ColWith, ColWhere };
constexpr int AppointmentColumnCount = 6;
QString AppointmentColumnCaption(int column, bool allView);
int AppointmentColumnInitialWidth(int column);

// The sort state after a click on the 1-based column: the same column turns the direction round,
// another keeps the direction.
int NextAppointmentSortColumn(int state, int clickedColumn);

// The notes split into printed lines: CR LF or LF CR pairs part lines; a line break at the very
// end starts no further line.
QStringList AppointmentDescriptionLines(const QString& description);

// "Next" as the mail and the print-out give it: the long date, " at ", the long time; a
// schedule that cannot be formed (a hand-edited date) reads "no valid date".
QString AppointmentNextText(const TAppointment& appointment, TDateTime now);
// "Until": the long time the next occurrence ends and " (Length: 1h 30m)"; empty when the
// appointment has no length.
QString AppointmentUntilText(const TAppointment& appointment, TDateTime now);

// The mail of an appointment.
QString AppointmentMailSubject(const TAppointment& appointment);
QString AppointmentMailCaption(const TAppointment& appointment);
QString AppointmentMailBody(const TAppointment& appointment, TDateTime now);
