/*
 * Draws one print run onto a QPrinter through a QPainter. BeginJob sets the document name, the
 * page size and the orientation, then opens the painter. SendPage starts a new sheet before every
 * page but the first and has the page printer draw at the printer's resolution. EndJob closes the
 * painter and restores the copy count saved at BeginJob. SendPage and EndJob do nothing unless
 * BeginJob succeeded, and the destructor ends a run left open.
 */
#include "printing/ui/PrinterPageSink.h"

#include "printing/TPagePrinter.h"

#include <QPageLayout>
#include <QPrinter>

PrinterPageSink::PrinterPageSink(QPrinter& printer) : m_printer(printer) {}

PrinterPageSink::~PrinterPageSink() {
    if (m_painter.isActive())
        EndJob();
}

bool PrinterPageSink::BeginJob(const QString& title, const QSizeF& pageSizeInches) {
    m_error.clear();
    m_printer.setDocName(title);
    m_printer.setFullPage(true); // the pages carry their own margins
    const bool landscape = pageSizeInches.width() > pageSizeInches.height();
    // QPageSize takes the upright size, and the orientation is set on its own: an 11 x 8.5 inch
    // page becomes 8.5 x 11 with Landscape.
    const QSizeF upright = landscape ? pageSizeInches.transposed() : pageSizeInches;
    m_printer.setPageSize(QPageSize(upright, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_savedCopies = m_printer.copyCount();
    m_printer.setCopyCount(1);
    m_firstPage = true;
    // On failure the copy count is put back here, because EndJob returns early without an active
    // painter and would not restore it.
    if (!m_painter.begin(&m_printer)) {
        m_printer.setCopyCount(m_savedCopies);
        // The message depends on whether the printer writes to a file or to a device.
        m_error = m_printer.outputFileName().isEmpty()
                      ? QStringLiteral("The printer could not be opened.")
                      : QStringLiteral("The file \"%1\" could not be written.")
                            .arg(m_printer.outputFileName());
        return false;
    }
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

void PrinterPageSink::SendPage(const TPagePrinter& printer, int pageNumber) {
    if (!m_painter.isActive())
        return;
    // Calling newPage only between pages keeps a blank sheet from coming before page one.
    if (!m_firstPage)
        m_printer.newPage();
    m_firstPage = false;
    printer.DrawPage(m_painter, pageNumber, m_printer.resolution());
}

void PrinterPageSink::EndJob() {
    if (!m_painter.isActive())
        return;
    m_painter.end();
    m_printer.setCopyCount(m_savedCopies);
}
