/*
 * Maps each note kind to a name and loads the matching icon or banner from Qt's resources.
 */
#include "GlimmetArtwork.h"

#include <QString>

namespace glimmet {

namespace {
QString pictureName(NoteKind kind) {
    switch (kind) {
    case NoteKind::Important:
        return QStringLiteral("important");
    case NoteKind::Low:
        return QStringLiteral("low");
    case NoteKind::Normal:
        // Normal, and any value outside the three, gets the normal pictures.
        break;
    }
    return QStringLiteral("normal");
}
} // namespace

QIcon NoteIcon(NoteKind kind) {
    return QIcon(QStringLiteral(":/glimmet/note-%1.png").arg(pictureName(kind)));
}

QPixmap NoteBanner(NoteKind kind) {
    return QPixmap(QStringLiteral(":/glimmet/banner-%1.png").arg(pictureName(kind)));
}

} // namespace glimmet
