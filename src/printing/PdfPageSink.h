#pragma once

#include "printing/PageSink.h"

#include <QBuffer>
#include <QPainter>

#include <memory>

class QPdfWriter;

// Sends a print run into a PDF file, one PDF page per page sent. The PDF is made in memory and
// the file replaced in one step when the job ends, so a failed run leaves any earlier file as
// it was.
class PdfPageSink : public PageSink {
public:
    explicit PdfPageSink(const QString& fileName);
    ~PdfPageSink() override;

    bool BeginJob(const QString& title, const QSizeF& pageSizeInches) override;
    void SendPage(const TPagePrinter& printer, int pageNumber) override;
    void EndJob() override;
    QString ErrorText() const override { return m_error; }

    // True once the job has ended and the file is in place.
    bool Written() const { return m_written; }

private:
    QString m_fileName;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_firstPage = true;
    bool m_written = false;
    QString m_error;
};
