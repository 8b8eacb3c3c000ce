/*
 * Lays out one note on a print document: AddNote registers the note with the document and passes
 * it a callback that writes to the document's page printer in a fixed order. That order is two
 * blank lines, a bold underlined title on a shaded band, a smaller importance line, a shaded
 * two-column date table, three blank lines, then the body lines. Size and style changes pile up on
 * the printer's current font, so each section starts again from the document's default font before
 * adjusting it.
 */
#include "notes/NotePrintLayout.h"

#include "notes/NoteTexts.h"
#include "printing/PrintDocument.h"

namespace {

// Shades the title band and the date table.
const QColor kLightGrey = ColorFromBgr(15724527);

} // namespace

void AddNote(PrintDocument& doc, const TNotes& note, bool first, bool continued, bool last) {
    doc.AddItem(QStringLiteral("Note"), note.Name, first, continued, last, [&] {
        TPagePrinter& prn = doc.Prn();
        // Table cells part at a byte no note holds, so "|" in a note stays text.
        prn.SetTokenSeparator(QChar(0x01));
        const QString separator(prn.TokenSeparator());
        prn.AdvanceLine();
        prn.AdvanceLine();

        // Title.
        prn.Font().Style |= FontBold | FontUnderline;
        prn.Font().Size += 3;
        prn.FillBand(3, kLightGrey);
        prn.WriteTextLine(note.Name);
        prn.SetBrush(Qt::NoBrush);

        // A small gap, then the importance.
        prn.SetFont(doc.DefaultFont());
        // The blank line below the title is taken at this reduced size, and the size is then set
        // afresh for the importance line.
        prn.Font().Size -= 4;
        prn.AdvanceLine();
        prn.Font().Size = doc.DefaultFont().Size - 1;
        prn.WriteTextLine(PrintedImportanceLine(note.Importance));
        prn.AdvanceLine();

        // Dates.
        prn.Font().Style |= FontBold;
        prn.Font().Size -= 1;
        // The format's cells are joined with the same separator that the rows below use to split
        // their cells.
        prn.SetTableFormat(QStringLiteral("<-2") + separator + QStringLiteral("<-3"));
        prn.FillBand(4, kLightGrey);
        prn.WriteTableRow(QStringLiteral("Entered on: ") + separator +
                          ShortDateText(note.DateEntered));
        prn.WriteTableRow(QStringLiteral("Last modified on: ") + separator +
                          ShortDateText(note.DateModified));
        prn.WriteTableRow(QStringLiteral("Last read on: ") + separator +
                          ShortDateText(note.DateRead));

        prn.SetFont(doc.DefaultFont());
        prn.AdvanceLine();
        prn.AdvanceLine();
        prn.AdvanceLine();
        prn.SetBrush(Qt::NoBrush);

        // Body.
        for (const QString& line : PrintedNoteLines(note.Contents))
            prn.WriteTextLine(line);
    });
}
