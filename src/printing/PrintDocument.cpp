/*
 * Builds printed documents item by item on a TPagePrinter, with no window involved. AddItem wraps
 * BeginItem and EndItem. On the first item BeginItem reads the printer defaults, sets the title
 * and applies the layout preferences. On every item it applies the header and footer, and when the
 * item is continued it starts a new page. EndItem finishes the document on the last item and emits
 * ItemEnded. Preferences are loaded by settings() on first use and cached until PrepareDocument
 * clears the flag. WritePdf sends the finished pages to a PdfPageSink, and the static overload
 * builds a temporary document first.
 */
#include "printing/PrintDocument.h"

#include "printing/HeaderFooterPattern.h"
#include "printing/LoginUserName.h"
#include "printing/PdfPageSink.h"
#include "storage/Clock.h"
#include "storage/PreferenceStore.h"

#include <QLocale>

PrintDocument::PrintDocument(QObject* parent) : QObject(parent) {
    // The page printer as every document is laid out; the preferences replace some of it at
    // each document start.
    m_prn.SetMargins(1, 1, 1, 1);
    m_prn.SetPageBorderOffset(0.0625);
    m_prn.SetPageBorders(TPagePrinter::pbLeft | TPagePrinter::pbTop | TPagePrinter::pbBottom |
                         TPagePrinter::pbRight);
    m_prn.SetShowMargins(false);
    m_prn.SetFont(PrintFont());
    m_prn.SetHeaderFont(PrintFont());
    m_prn.SetFooterFont(PrintFont());
    m_prn.SetDefaultColWidth(1);
    m_prn.SetTableGrid(true);
    m_prn.SetWordWrap(true);
    m_prn.SetTabSize(8);
}

PrintDocument::~PrintDocument() = default;

void PrintDocument::Rebuild() {
    if (OnBuildDocument)
        OnBuildDocument();
}

// Loads the preferences lazily; both ApplyLayoutSettings and ApplyHeaderFooter share the one
// cached copy.
const PrintSettings& PrintDocument::settings() {
    if (!m_settingsLoaded) {
        PreferenceStore store;
        m_settings = PrintSettings::Load(store);
        m_settingsLoaded = true;
    }
    return m_settings;
}

void PrintDocument::PrepareDocument(const QString& kindWord) {
    const PrinterDefaults printer = ReadPrinter ? ReadPrinter() : PrinterDefaults();
    // A count below 1 from the printer, such as 0, is printed as one copy.
    m_prn.SetCopies(printer.Copies >= 1 ? printer.Copies : 1);
    m_prn.SetOrientation(printer.Orientation);
    // An invalid paper size keeps the paper the page printer already has.
    if (printer.PaperSize.isValid())
        m_prn.SetPaperSize(printer.PaperSize);
    m_prn.SetShowMargins(false);
    m_prn.SetShowProgress(true);
    m_prn.SetTitle(QStringLiteral("Dorvane 98 - ") + kindWord);
    // Each document reads the preferences afresh.
    m_settingsLoaded = false;
    // The flag is cleared after the title is set, so the next settings() call in
    // ApplyLayoutSettings reloads from the store.
    m_prn.RefreshPreview();
}

void PrintDocument::ApplyLayoutSettings() {
    const PrintSettings& s = settings();
    // Maps the stored code to the printer's spacing. 0 is half, 2 is one and a half and 3 is
    // double; 1 and any other value give single.
    switch (s.LineSpacing) {
    case 0:
        m_prn.SetLineSpacing(TPagePrinter::lsHalfSpace);
        break;
    case 2:
        m_prn.SetLineSpacing(TPagePrinter::lsSingleAndAHalf);
        break;
    case 3:
        m_prn.SetLineSpacing(TPagePrinter::lsDoubleSpace);
        break;
    default:
        m_prn.SetLineSpacing(TPagePrinter::lsSingleSpace);
        break;
    }
    // Kept as a member so BeginItem can hand it back to the printer at every item and layouts can
    // read it through DefaultFont.
    m_defaultFont = PrintFont::FromStored(s.DocumentFont);
    m_prn.SetFont(m_defaultFont);
    // Starts empty, so the constructor's four borders are replaced by exactly the ticked sides.
    // With the default preferences these are top and bottom only.
    TPagePrinter::TPageBorders borders;
    if (s.LeftBorder)
        borders |= TPagePrinter::pbLeft;
    if (s.TopBorder)
        borders |= TPagePrinter::pbTop;
    if (s.BottomBorder)
        borders |= TPagePrinter::pbBottom;
    if (s.RightBorder)
        borders |= TPagePrinter::pbRight;
    m_prn.SetPageBorders(borders);
    m_prn.RefreshPreview();
}

void PrintDocument::ApplyHeaderFooter(const QString& kindWord) {
    const PrintSettings& s = settings();
    // The user and the time are taken once, so the header and footer show the same values.
    const QString user = LoginUserName();
    const QString now = QLocale::system().toString(ToQDateTime(Clock::Now()), QLocale::ShortFormat);
    m_prn.SetHeaderFont(PrintFont::FromStored(s.Header.Font));
    m_prn.SetFriendlyHeader(HeaderFooterPatternText(s.Header, false, kindWord, user, now));
    m_prn.SetFooterFont(PrintFont::FromStored(s.Footer.Font));
    m_prn.SetFriendlyFooter(HeaderFooterPatternText(s.Footer, true, kindWord, user, now));
    m_prn.RefreshPreview();
}

void PrintDocument::BeginItem(const QString& kindWord, const QString& itemName, bool first,
                              bool continued) {
    // PrepareDocument must run before ApplyLayoutSettings, because it clears the settings flag
    // that makes the layout read fresh preferences. The title it sets is then extended: item
    // "Alpha" appends " (Alpha)".
    if (first) {
        PrepareDocument(kindWord);
        if (!itemName.isEmpty())
            m_prn.SetTitle(m_prn.Title() + QStringLiteral(" (") + itemName + u')');
        ApplyLayoutSettings();
    }
    // Applied before StartDocument, so the first page already carries this item's header and
    // footer.
    ApplyHeaderFooter(kindWord);
    if (first)
        m_prn.StartDocument();
    if (continued)
        m_prn.StartNewPage();
    // Resets the body font, so emphasis left over from the previous item does not carry into this
    // one.
    m_prn.SetFont(m_defaultFont);
    // Item texts may hold "|": cells are split at a byte no text holds.
    m_prn.SetTokenSeparator(QChar(0x01));
}

void PrintDocument::EndItem(bool last) {
    if (last)
        m_prn.FinishDocument();
    emit ItemEnded();
}

void PrintDocument::AddItem(const QString& kindWord, const QString& itemName, bool first,
                            bool continued, bool last, const std::function<void()>& writeItem) {
    // A throw from BeginItem or writeItem is caught here, so EndItem still runs. The last item
    // therefore still finishes the document and ItemEnded is still emitted.
    try {
        BeginItem(kindWord, itemName, first, continued);
        if (writeItem)
            writeItem();
    } catch (...) {
        // An item that fails stops where it is; the document keeps what was built.
    }
    // Kept in its own try, so a failure while finishing never leaves AddItem.
    try {
        EndItem(last);
    } catch (...) {
    }
}

void PrintDocument::AttachNewPageHandler() {
    // The lambda captures this; m_prn is a member, so it cannot outlive the document it calls back
    // into.
    m_prn.OnNewPage = [this] { PrnNewPage(); };
}

void PrintDocument::DetachNewPageHandler() {
    m_prn.OnNewPage = nullptr;
}

void PrintDocument::PrnNewPage() {
    // An empty line followed by one more advance pushes the page's first text down.
    m_prn.WriteTextLine(QString());
    m_prn.AdvanceLine();
}

bool PrintDocument::WritePdf(const QString& fileName, QString* errorText) const {
    auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    // The printer is still building until FinishDocument has been reached, which happens through
    // EndItem with last.
    if (m_prn.IsBuilding())
        return fail(QStringLiteral("The document is not finished."));
    if (m_prn.PageCount() < 1)
        return fail(QStringLiteral("There is nothing to print."));
    // Every page once, whatever the printer set-up asks for.
    const int pages = m_prn.PageCount();
    PdfPageSink sink(fileName);
    if (!sink.BeginJob(m_prn.Title(), m_prn.PageSize()))
        return fail(sink.ErrorText());
    // Pages are numbered from 1 to PageCount, the numbering PdfPageSink::SendPage passes on to the
    // printer.
    for (int page = 1; page <= pages; ++page)
        sink.SendPage(m_prn, page);
    sink.EndJob();
    // Written stays false when EndJob could not save, and ErrorText then holds the file error.
    if (!sink.Written())
        return fail(sink.ErrorText());
    // Cleared on success, so a caller cannot read a reason left over from an earlier call.
    if (errorText)
        errorText->clear();
    return true;
}

bool PrintDocument::WritePdf(const QString& fileName,
                             const std::function<void(PrintDocument&)>& build, QString* errorText) {
    // The lambda captures document and build by reference. Both live until this function returns,
    // and Rebuild runs within it.
    PrintDocument document;
    if (build)
        document.OnBuildDocument = [&] { build(document); };
    document.Rebuild();
    return document.WritePdf(fileName, errorText);
}
