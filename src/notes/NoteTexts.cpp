/*
 * Supplies the texts the notes feature shows: list cells, column captions and widths, line
 * splitting for the detail view and the print-out, the printed importance line, and the mail
 * subject and caption. Dates go through the system locale's short format. The Priority word is
 * chosen through the picture index, so the word and the picture agree on which importances have
 * one.
 */
#include "notes/NoteTexts.h"

#include "storage/SharedHelpers.h"

#include <QLocale>

QString ShortDateText(TDateTime value) {
    return QLocale::system().toString(ToQDate(value), QLocale::ShortFormat);
}

int NoteImageIndex(qint32 importance) {
    // Importance 1 to 3 maps to 0 to 2; any other value falls outside the picture range, which
    // callers check before indexing.
    return importance - 1;
}

QString ImportanceWord(qint32 importance) {
    switch (NoteImageIndex(importance)) {
    case 0:
        return QStringLiteral("Important");
    case 1:
        return QStringLiteral("Normal");
    case 2:
        return QStringLiteral("Low");
    default:
        return QString();
    }
}

QString NoteColumnCaption(int column) {
    static const QString captions[NoteColumnCount] = {
        QStringLiteral("Name"), QStringLiteral("Priority"), QStringLiteral("Date entered"),
        QStringLiteral("Last modified"), QStringLiteral("Last read")};
    // An out-of-range column gives an empty caption instead of reading past the table.
    return column >= 0 && column < NoteColumnCount ? captions[column] : QString();
}

int NoteColumnInitialWidth(int column) {
    static constexpr int widths[NoteColumnCount] = {140, 70, 90, 90, 90};
    // Unknown columns fall back to 90, the width of the date columns.
    return column >= 0 && column < NoteColumnCount ? widths[column] : 90;
}

QString NoteColumnText(const TNotes& note, int column) {
    switch (column) {
    case NoteName:
        return note.Name;
    case NotePriority:
        return ImportanceWord(note.Importance);
    case NoteDateEntered:
        return ShortDateText(note.DateEntered);
    case NoteLastModified:
        return ShortDateText(note.DateModified);
    case NoteLastRead:
        return ShortDateText(note.DateRead);
    default:
        return QString();
    }
}

QStringList NoteTextLines(const QString& contents) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const QChar c = contents[i];
        if (c == u'\r') {
            lines << line;
            line.clear();
            // Only the LF of a CR LF belongs to the line break; any other character is text.
            if (i + 1 < contents.size() && contents[i + 1] == u'\n')
                ++i;
        } else if (c == u'\t') {
            line += QStringLiteral("       ");
        } else {
            line += c;
        }
    }
    // Example: "a\r\nb\r\n" gives "a" and "b", because the empty remainder adds nothing, while
    // "a\r\r" gives "a" and one empty line.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString PrintedImportanceLine(qint32 importance) {
    switch (importance) {
    case 1:
        return QStringLiteral("High priority");
    case 3:
        return QStringLiteral("Low priority");
    default:
        return QStringLiteral("Normal priority");
    }
}

QStringList PrintedNoteLines(const QString& contents) {
    // Example: "x\r\n" splits into "x" and "", and the trailing "" is dropped; a text that yields
    // a single "" keeps it, because the size is then 1.
    QStringList lines = SplitAtLinePairs(contents);
    // An empty text is one empty line; an empty text after the last pair is none.
    if (lines.last().isEmpty() && lines.size() > 1)
        lines.removeLast();
    return lines;
}

QString NoteMailSubject(const TNotes& note) {
    return QStringLiteral("Dorvane 98 Note : ") + note.Name;
}

QString NoteMailCaption(const TNotes& note) {
    return QStringLiteral("Note: ") + note.Name;
}
