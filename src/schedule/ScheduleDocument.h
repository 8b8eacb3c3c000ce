#pragma once

#include "schedule/DaySchedule.h"

#include <QImage>
#include <QList>
#include <QTextCharFormat>

class QTextDocument;

// The schedule's pictures: the four group pictures in ScheduleImage order, then the bullet.
using SchedulePictures = QList<QImage>;

// The character format of a schedule style: Arial (or the desktop's sans serif where Arial is
// missing), its size, colour and weight.
QTextCharFormat ScheduleCharFormat(int style);

// Replaces the document's contents with the schedule: one block per line, its texts in their
// styles, its pictures from pictures (a picture that is missing is left out). The margins are
// 5 on the left and the right. The texts go in as plain text, never as markup.
void FillScheduleDocument(QTextDocument& document, const DaySchedule& schedule,
                          const SchedulePictures& pictures);

// The same in steps, for a view that shows the first lines of a long schedule at once and adds
// the rest while the user goes on: start empties the document, then append adds the lines from
// index from up to (not including) to, in order.
void StartScheduleDocument(QTextDocument& document, const SchedulePictures& pictures);
void AppendScheduleLines(QTextDocument& document, const DaySchedule& schedule, qsizetype from,
                         qsizetype to);
