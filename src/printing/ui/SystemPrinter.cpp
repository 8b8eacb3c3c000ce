/*
 * Keeps one QPrinter for the whole process. It is created at high resolution on first use and
 * deleted by a Qt post routine when the application object goes. The page-setup dialog edits that
 * same printer, and SystemPrinterDefaults reads copies, orientation and paper back from it.
 */
#include "printing/ui/SystemPrinter.h"

#include "storage/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

namespace {

// A function-local static lets deletePrinter clear the same pointer that SystemPrinter fills.
QPrinter*& printerInstance() {
    static QPrinter* printer = nullptr;
    return printer;
}

// The printer goes with the application object, while its print plugin is still there.
void deletePrinter() {
    delete printerInstance();
    // After the reset, a later SystemPrinter call creates a fresh printer and registers the
    // routine again, instead of handing out a deleted one.
    printerInstance() = nullptr;
}

} // namespace

QPrinter& SystemPrinter() {
    QPrinter*& printer = printerInstance();
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(deletePrinter);
    }
    return *printer;
}

bool RunPrinterSetup(QWidget* parent) {
    QPageSetupDialog dialog(&SystemPrinter(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    return DialogSeam::Exec(dialog) == QDialog::Accepted;
}

PrinterDefaults SystemPrinterDefaults() {
    const QPrinter& printer = SystemPrinter();
    PrinterDefaults defaults;
    // A copy count below 1 is read as one copy.
    defaults.Copies = printer.copyCount() >= 1 ? printer.copyCount() : 1;
    const QPageLayout layout = printer.pageLayout();
    defaults.Orientation = layout.orientation() == QPageLayout::Landscape
                               ? TPagePrinter::poLandscape
                               : TPagePrinter::poPortrait;
    // With an invalid page size, PaperSize keeps the value PrinterDefaults starts with.
    if (layout.pageSize().isValid())
        defaults.PaperSize = layout.pageSize().size(QPageSize::Inch);
    return defaults;
}
