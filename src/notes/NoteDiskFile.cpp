/*
 * Turns a note into a standalone file: the importance picks the extension, and the name with nine
 * punctuation characters stripped becomes the file name. The bytes are a date header plus the
 * text, and WriteNoteFile hands them to WriteFileAtomically after making sure the folder exists.
 */
#include "notes/NoteDiskFile.h"

#include "notes/NoteTexts.h"
#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"

#include <QDir>

QString NoteFileExtension(qint32 importance) {
    switch (importance) {
    case 1:
        return QStringLiteral(".Note-Important");
    case 3:
        return QStringLiteral(".Note-Low");
    default:
        return QStringLiteral(".Note-Normal");
    }
}

QString NoteFileName(const TNotes& note) {
    QString name = note.Name + NoteFileExtension(note.Importance);
    // Example: "a/b?" at importance 1 becomes "ab.Note-Important"; the extension contains none of
    // these characters, so stripping after appending it leaves the extension whole.
    name.removeIf([](QChar c) { return QStringView(u"\"*/:<>?\\|").contains(c); });
    return name;
}

QByteArray NoteFileContent(const TNotes& note) {
    return (QStringLiteral("Date entered: ") + ShortDateText(note.DateEntered) +
            QStringLiteral("\r\n\r\n") + note.Contents)
        .toUtf8();
}

QString WriteNoteFile(const TNotes& note, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw DataFileError(QStringLiteral("The folder %1 cannot be created.")
                                .arg(QDir::toNativeSeparators(folder)));
    const QString path = dir.absoluteFilePath(NoteFileName(note));
    WriteFileAtomically(path, NoteFileContent(note));
    return path;
}
