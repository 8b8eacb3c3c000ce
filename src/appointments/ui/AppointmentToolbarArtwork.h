#pragma once

#include <QIcon>

// The pictures of the Appointments page's toolbar buttons and menu items, drawn by our own code:
// a calendar sheet with the command's sign on it.
namespace AppointmentToolbarArtwork {

enum Picture { New, Edit, Delete, EMail, Print, Preview, ForDay, PrintAll };
QIcon Icon(Picture picture);

} // namespace AppointmentToolbarArtwork
