/*
 * Turns a DaySchedule into a QTextDocument, either at once or in slices. StartScheduleDocument
 * clears the document and registers the pictures as image resources under names built by
 * pictureName. AppendScheduleLines reads those resources back to size each image it inserts, so
 * Start must run first on the same document. FillScheduleDocument runs the two in order for the
 * whole schedule.
 */
#include "schedule/ScheduleDocument.h"

#include "schedule/BuildDaySchedule.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

namespace {

QString pictureName(int picture) {
    return QStringLiteral("dorvane-schedule://picture/%1").arg(picture);
}

} // namespace

QTextCharFormat ScheduleCharFormat(int style) {
    const ScheduleStyle& s = ScheduleStyleOf(style);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    format.setFontPointSize(s.PointSize);
    format.setForeground(QColor::fromRgb(s.Colour));
    format.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.Italic);
    format.setFontUnderline(s.Underline);
    return format;
}

void StartScheduleDocument(QTextDocument& document, const SchedulePictures& pictures) {
    document.clear();
    // With undo off, the many inserts of a long schedule keep no undo history in the document.
    document.setUndoRedoEnabled(false);
    for (int i = 0; i < pictures.size(); ++i) {
        document.addResource(QTextDocument::ImageResource, QUrl(pictureName(i)), pictures[i]);
    }
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(5);
    frame.setRightMargin(5);
    document.rootFrame()->setFrameFormat(frame);
}

void AppendScheduleLines(QTextDocument& document, const DaySchedule& schedule, qsizetype from,
                         qsizetype to) {
    // The formats are built once per call rather than once per piece and are indexed by style
    // number; ScheduleStyleIndex sends an unknown style to 0.
    QTextCharFormat formats[kScheduleStyleCount];
    for (int style = 0; style < kScheduleStyleCount; ++style)
        formats[style] = ScheduleCharFormat(style);

    // The pictures the document was given (an empty size: none).
    QSize sizes[int(ScheduleImage::Bullet) + 1];
    for (int i = 0; i <= int(ScheduleImage::Bullet); ++i)
        sizes[i] = document.resource(QTextDocument::ImageResource, QUrl(pictureName(i)))
                       .value<QImage>()
                       .size();

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // A to past the end is cut to the line count, so asking for more lines than exist appends only
    // those there are, and from >= to appends nothing.
    to = std::min(to, schedule.Lines().size());
    for (qsizetype i = from; i < to; ++i) {
        // The first line goes into the empty document's one block.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), formats[0]);
        for (const SchedulePiece& piece : schedule.Lines()[i].Pieces) {
            if (!piece.IsPicture()) {
                cursor.insertText(piece.Text, formats[ScheduleStyleIndex(piece.Style)]);
                continue;
            }
            // A picture number past the bullet gets an empty size and, like a picture missing from
            // the list given to Start, is skipped rather than inserted.
            const QSize size =
                piece.Picture <= int(ScheduleImage::Bullet) ? sizes[piece.Picture] : QSize();
            if (size.isEmpty())
                continue; // no such picture
            QTextImageFormat image;
            image.setName(pictureName(piece.Picture));
            // Width and height come from the registered image itself, so each picture is drawn at
            // its own pixel size.
            image.setWidth(size.width());
            image.setHeight(size.height());
            image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertImage(image);
        }
    }
    cursor.endEditBlock();
}

void FillScheduleDocument(QTextDocument& document, const DaySchedule& schedule,
                          const SchedulePictures& pictures) {
    StartScheduleDocument(document, pictures);
    AppendScheduleLines(document, schedule, 0, schedule.Lines().size());
}
