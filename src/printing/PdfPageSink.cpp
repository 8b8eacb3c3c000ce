/*
 * Renders a print run into a PDF held in memory, then writes it out through QSaveFile, so the
 * target file is replaced only after a complete write and commit. BeginJob resets the state of any
 * earlier run, creates a QPdfWriter on the buffer with a page layout that has no margins, and
 * starts the painter. SendPage adds a PDF page for every page after the first and lets the page
 * printer draw it. EndJob ends painting, drops the writer and saves the file. An active painter
 * marks a running job, and SendPage and EndJob do nothing without one.
 */
#include "printing/PdfPageSink.h"

#include "printing/TPagePrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

PdfPageSink::PdfPageSink(const QString& fileName) : m_fileName(fileName) {}

PdfPageSink::~PdfPageSink() {
    // Ends a job that was begun but never reached EndJob; no file is written from here.
    if (m_painter.isActive())
        m_painter.end();
}

bool PdfPageSink::BeginJob(const QString& title, const QSizeF& pageSizeInches) {
    m_error.clear();
    m_written = false;
    m_firstPage = true;
    // The buffer is closed and emptied before reopening, so a second run does not append to the
    // bytes of the first.
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Dorvane 98"));
    // The pages carry their own margins.
    const bool landscape = pageSizeInches.width() > pageSizeInches.height();
    // QPageSize takes the upright size and the orientation turns it: 11 x 8.5 inches becomes 8.5 x
    // 11 with Landscape.
    const QSizeF upright = landscape ? pageSizeInches.transposed() : pageSizeInches;
    m_writer->setPageLayout(
        QPageLayout(QPageSize(upright, QPageSize::Inch, QString(), QPageSize::FuzzyMatch),
                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    if (!m_painter.begin(m_writer.get())) {
        // No writer is kept when painting cannot start, and the reason is left for ErrorText.
        m_writer.reset();
        m_error = QStringLiteral("The file \"%1\" could not be written.").arg(m_fileName);
        return false;
    }
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

void PdfPageSink::SendPage(const TPagePrinter& printer, int pageNumber) {
    if (!m_painter.isActive())
        return;
    // A new QPdfWriter already has its first page, so only later pages need newPage.
    if (!m_firstPage)
        m_writer->newPage();
    m_firstPage = false;
    // The writer's resolution lets the page printer scale its own units to the PDF's.
    printer.DrawPage(m_painter, pageNumber, m_writer->resolution());
}

void PdfPageSink::EndJob() {
    if (!m_painter.isActive())
        return;
    m_painter.end();
    m_writer.reset();
    m_buffer.close();
    QSaveFile file(m_fileName);
    // Success needs all three steps: the open, a write of every buffered byte, and the commit.
    // Otherwise QSaveFile leaves the existing file untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(m_buffer.data()) == m_buffer.size() &&
        file.commit()) {
        m_written = true;
    } else {
        m_error = QStringLiteral("The file \"%1\" could not be written.\n%2")
                      .arg(m_fileName, file.errorString());
    }
    // The PDF bytes are released whether or not the file was written.
    m_buffer.setData(QByteArray());
}
