#pragma once

#include "printing/PageSink.h"

#include <QPainter>

class QPrinter;

// Sends a print run to a QPrinter: a real printer, or a PDF file when the printer has an output
// file. The printer's own copy count stays at 1 during the run (the run sends the copies itself)
// and comes back afterwards.
class PrinterPageSink : public PageSink {
public:
    explicit PrinterPageSink(QPrinter& printer);
    ~PrinterPageSink() override;

    bool BeginJob(const QString& title, const QSizeF& pageSizeInches) override;
    void SendPage(const TPagePrinter& printer, int pageNumber) override;
    void EndJob() override;
    QString ErrorText() const override { return m_error; }

private:
    QPrinter& m_printer;
    QPainter m_painter;
    int m_savedCopies = 1;
    bool m_firstPage = true;
    QString m_error;
};
