#pragma once

#include <QString>

namespace glimmet {

// The path as the file system spells it: absolute, without "." and ".." parts, folders through
// links resolved. The file name stays the one given even when it is a link, because the name and
// extension are what the reader shows (a link named Plan.Note-Low is the note Plan). A path that
// does not lead to anything comes back unchanged.
QString ExpandLongPath(const QString& path);

} // namespace glimmet
