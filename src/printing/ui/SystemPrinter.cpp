#include "printing/ui/SystemPrinter.h"

#include "storage/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>

namespace {

QPrinter*& printerInstance() {
    static QPrinter* printer = nullptr;
    return printer;
}

// The printer goes with the application object, while its print plugin is still there.
void deletePrinter() {
    delete printerInstance();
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
