#pragma once

#include "printing/PrintFont.h"
#include "printing/PrintSettings.h"
#include "printing/TPagePrinter.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>

// What the printer set-up decides for a document: copies, orientation and paper. Left as they
// are, one portrait copy on the page printer's A4, as with no printer to ask.
struct PrinterDefaults {
    int Copies = 1;
    TPagePrinter::TOrientation Orientation = TPagePrinter::poPortrait;
    QSizeF PaperSize; // inches, upright; empty keeps the page printer's paper
};

// A printed document, built item by item through the page printer, without any window.
//
// A layout is a function that adds one item:
//
//     void AddThing(PrintDocument& doc, const Thing& thing, bool first, bool continued,
//                   bool last) {
//         doc.AddItem(QStringLiteral("Thing"), thing.Name, first, continued, last, [&] {
//             TPagePrinter& prn = doc.Prn();
//             prn.WriteTextLine(thing.Name);
//             prn.SetFont(doc.DefaultFont()); // after every emphasised part
//         });
//     }
//
// and OnBuildDocument calls it once per item: first for the first, continued for every later
// one (each starts on a new page), last for the last. Rebuild() runs it again whenever a
// setting changes; the print window shows and prints the result, WritePdf() writes it to a
// file.
class PrintDocument : public QObject {
    Q_OBJECT
public:
    explicit PrintDocument(QObject* parent = nullptr);
    ~PrintDocument() override;

    TPagePrinter& Prn() { return m_prn; }
    const TPagePrinter& Prn() const { return m_prn; }
    // The body font, from the printing preferences at each document start. Layouts hand the
    // page printer's font back to it after every emphasised part.
    const PrintFont& DefaultFont() const { return m_defaultFont; }

    // Rebuilds the whole document from scratch; may be empty.
    std::function<void()> OnBuildDocument;
    void Rebuild();

    // Asked at every document start for copies, orientation and paper. The print window hands
    // in the system printer (SystemPrinterDefaults); without it, PrinterDefaults().
    std::function<PrinterDefaults()> ReadPrinter;

    // The frame of every add-item operation: document start when first, header and footer
    // for kindWord, a new page when continued, then writeItem lays the item out with the body
    // font and "|" kept as text; with last the document is finished. Errors are swallowed,
    // leaving the document as far as it got.
    void AddItem(const QString& kindWord, const QString& itemName, bool first, bool continued,
                 bool last, const std::function<void()>& writeItem);
    // The two halves of AddItem, for layouts that build a document their own way (a schedule
    // changes its header between days).
    void BeginItem(const QString& kindWord, const QString& itemName, bool first, bool continued);
    void EndItem(bool last);

    // Document start: the printer's copies and orientation, the title "Dorvane 98 - " and the
    // kind word.
    void PrepareDocument(const QString& kindWord);
    // Line spacing, body font and page borders from the printing preferences.
    void ApplyLayoutSettings();
    // Header and footer text and fonts from the printing preferences.
    void ApplyHeaderFooter(const QString& kindWord);

    // While attached, every page that starts begins two lines lower (PrnNewPage).
    void AttachNewPageHandler();
    void DetachNewPageHandler();
    void PrnNewPage();

    // Writes the finished pages into a PDF file, each page once, as the preview shows them.
    // False when there is nothing to write or the file cannot be written, with the reason in
    // errorText. An existing file is replaced only once the new one is complete.
    bool WritePdf(const QString& fileName, QString* errorText = nullptr) const;
    // Builds a document with build (which adds its items, after setting ReadPrinter if the
    // paper should be the printer's) and writes it into fileName.
    static bool WritePdf(const QString& fileName, const std::function<void(PrintDocument&)>& build,
                         QString* errorText = nullptr);

signals:
    // An item was added (or the document finished): the page count may have changed.
    void ItemEnded();

private:
    const PrintSettings& settings();

    TPagePrinter m_prn;
    PrintFont m_defaultFont;
    PrintSettings m_settings;
    bool m_settingsLoaded = false;
};
