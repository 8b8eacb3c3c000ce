/*
 * Builds a day's schedule as lines of styled pieces and flattens it to terminal text. AddLine
 * always opens a new line, while AddText and AddPicture(..., false) extend the last one, so the
 * order of calls decides which line a piece lands on. PlainText walks the lines once, turning
 * group pictures into their names and bullets into an item marker, and drops surplus empty lines.
 */
#include "schedule/DaySchedule.h"

#include <QStringList>

QString ScheduleLine::Text() const {
    QString text;
    for (const SchedulePiece& piece : Pieces)
        if (!piece.IsPicture())
            text += piece.Text;
    return text;
}

// This lets AddText or AddPicture(..., false) be called before any AddLine: the first piece then
// opens line one instead of reading from an empty list.
ScheduleLine& DaySchedule::current() {
    if (m_lines.isEmpty())
        m_lines.append(ScheduleLine());
    return m_lines.last();
}

void DaySchedule::AddLine(const QString& text, int style) {
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        m_lines.append(ScheduleLine());
        m_lines.last().Pieces.reserve(4);
        m_lines.last().Pieces.append({text, style, -1});
        return;
    }
    // Whatever ends a line (CR LF, LF, CR) starts the next one.
    QString unified = text;
    // CR LF is replaced first so that it counts as one break: "a\r\nb\rc" becomes "a\nb\nc" and
    // then three lines, not four with an empty one between a and b.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString& part : unified.split(u'\n')) {
        m_lines.append(ScheduleLine());
        m_lines.last().Pieces.append({part, style, -1});
    }
}

void DaySchedule::AddText(const QString& text, int style) {
    // An empty text adds no piece, so it also never creates a line through current().
    if (!text.isEmpty())
        current().Pieces.append({text, style, -1});
}

void DaySchedule::AddPicture(ScheduleImage picture, bool newLine) {
    if (newLine)
        m_lines.append(ScheduleLine());
    current().Pieces.append({QString(), 0, int(picture)});
}

QString ScheduleImageName(ScheduleImage picture) {
    switch (picture) {
    case ScheduleImage::Tasks:
        return QStringLiteral("Tasks");
    case ScheduleImage::Alarms:
        return QStringLiteral("Alarms");
    case ScheduleImage::Appointments:
        return QStringLiteral("Appointments");
    case ScheduleImage::Notes:
        return QStringLiteral("Notes");
    case ScheduleImage::Bullet:
        break;
    }
    return QString();
}

QString DaySchedule::PlainText() const {
    QStringList out;
    for (const ScheduleLine& line : m_lines) {
        QString text;
        bool item = false;
        for (const SchedulePiece& piece : line.Pieces) {
            if (!piece.IsPicture()) {
                text += piece.Text;
            } else if (ScheduleImage(piece.Picture) == ScheduleImage::Bullet) {
                // Text before a bullet is only indentation: "      " + bullet + "At 09:00, " gives
                // "  - At 09:00,", with the trailing blank trimmed.
                item = true;
                text.clear(); // the indent before the bullet
            } else {
                text += ScheduleImageName(ScheduleImage(piece.Picture));
            }
        }
        text = item ? QStringLiteral("  - ") + text.trimmed() : text.trimmed();
        // No empty line at the top, and never two in a row.
        if (text.isEmpty() && (out.isEmpty() || out.last().isEmpty()))
            continue;
        out.append(text);
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.isEmpty() ? QString() : out.join(u'\n') + u'\n';
}
