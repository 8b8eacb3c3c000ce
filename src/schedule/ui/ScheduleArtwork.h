#pragma once

#include "schedule/ScheduleDocument.h"

#include <QPixmap>

// The day schedule's own pictures, drawn here rather than loaded: the four group pictures (a
// task list, an alarm clock, an appointment book, a note), the item bullet, and the paper tile
// under the text.
namespace ScheduleArtwork {

// In ScheduleImage order: Tasks, Alarms, Appointments, Notes, then the bullet.
const SchedulePictures& Pictures();
const QPixmap& BackgroundTile();

} // namespace ScheduleArtwork
