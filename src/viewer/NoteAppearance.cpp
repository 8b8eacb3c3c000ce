#include "NoteAppearance.h"

#include <QFileInfo>

namespace glimmet {

NoteKind NoteKindOfPath(const QString& path) {
    // The part after the last dot of the file name; a name that is all extension (".Note-Low")
    // still has it.
    const QString extension = QFileInfo(path).suffix();
    if (extension == QLatin1String("Note-Important"))
        return NoteKind::Important;
    if (extension == QLatin1String("Note-Low"))
        return NoteKind::Low;
    return NoteKind::Normal;
}

QColor NoteColour(NoteKind kind) {
    switch (kind) {
    case NoteKind::Important:
        return QColor(246, 37, 37);
    case NoteKind::Low:
        return QColor(206, 206, 206);
    case NoteKind::Normal:
        break;
    }
    return QColor(255, 255, 66);
}

QString NoteCaption(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

} // namespace glimmet
