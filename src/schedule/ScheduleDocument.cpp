#include "schedule/ScheduleDocument.h"

#include "schedule/BuildDaySchedule.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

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

void FillScheduleDocument(QTextDocument& document, const DaySchedule& schedule,
                          const SchedulePictures& pictures) {
    document.clear();
    document.setUndoRedoEnabled(false);
    for (int i = 0; i < pictures.size(); ++i)
        document.addResource(QTextDocument::ImageResource, QUrl(pictureName(i)), pictures[i]);

    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(5);
    frame.setRightMargin(5);
    document.rootFrame()->setFrameFormat(frame);

    QTextCharFormat formats[kScheduleStyleCount];
    for (int style = 0; style < kScheduleStyleCount; ++style)
        formats[style] = ScheduleCharFormat(style);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const ScheduleLine& line : schedule.Lines()) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), formats[0]);
        first = false;
        for (const SchedulePiece& piece : line.Pieces) {
            if (!piece.IsPicture()) {
                cursor.insertText(piece.Text, formats[ScheduleStyleIndex(piece.Style)]);
            } else if (piece.Picture < pictures.size()) {
                QTextImageFormat image;
                image.setName(pictureName(piece.Picture));
                image.setWidth(pictures[piece.Picture].width());
                image.setHeight(pictures[piece.Picture].height());
                image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cursor.insertImage(image);
            }
        }
    }
    cursor.endEditBlock();
}
