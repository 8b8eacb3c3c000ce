/*
 * Prints the printer's pages directly when ShowProgress is off, and otherwise behind an
 * application-modal progress dialog. Before each page the callback updates the dialog's range,
 * value and label and processes events so that a Cancel click is seen. Returning false after a
 * cancel makes PrintPages end the job early.
 */
#include "printing/ui/PrintProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

bool PrintWithProgress(const TPagePrinter& printer, PageSink& sink, QWidget* parent) {
    if (!printer.ShowProgress())
        return printer.PrintPages(sink);

    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("Print Progress"));
    progress.setCancelButtonText(QStringLiteral("&Cancel"));
    progress.setWindowModality(Qt::ApplicationModal);
    // The dialog neither closes nor resets by itself when the value reaches the maximum; it
    // disappears when destroyed on return.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    const QString status = QStringLiteral("Printing \"%1\"").arg(printer.Title());
    progress.setLabelText(status);
    progress.show();

    return printer.PrintPages(sink, [&](int sent, int total, int page) {
        progress.setMaximum(total);
        progress.setValue(sent);
        // Sending page 5 as the third of ten pages shows "Page 5 (3 of 10)".
        progress.setLabelText(
            status + QStringLiteral("\nPage %1 (%2 of %3)").arg(page).arg(sent + 1).arg(total));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
}
