#pragma once

#include <QSizeF>
#include <QString>

#include <stdexcept>

class TPagePrinter;

// Where a print run sends its pages: the printer, a PDF file, or anything else that takes whole
// pages in order.
class PageSink {
public:
    virtual ~PageSink() = default;

    // Opens the job; false when it cannot be opened, with the reason in ErrorText().
    virtual bool BeginJob(const QString& title, const QSizeF& pageSizeInches) = 0;
    // One page of the run, drawn with printer.DrawPage; every page after the first goes on a
    // new sheet. pageNumber is the page's number in the document (the same page comes more than
    // once with several copies).
    virtual void SendPage(const TPagePrinter& printer, int pageNumber) = 0;
    // Closes the job with the pages sent so far.
    virtual void EndJob() = 0;
    virtual QString ErrorText() const { return QString(); }
};

// A print job that could not be started.
class PrintJobError : public std::runtime_error {
public:
    explicit PrintJobError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString Reason() const { return QString::fromStdString(what()); }
};
