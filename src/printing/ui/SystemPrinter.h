#pragma once

#include "printing/PrintDocument.h"

class QPrinter;
class QWidget;

// The printer the whole program prints on. The printer set-up dialog changes it for the rest of
// the run; nothing of it is stored. Without an installed printer it writes PDF files.
QPrinter& SystemPrinter();

// The printer set-up dialog (paper, orientation) on the system printer; true when confirmed.
bool RunPrinterSetup(QWidget* parent);

// What the system printer is set up for: copies, orientation and paper, for a document's
// ReadPrinter. With no printer to ask, one portrait copy on the default paper.
PrinterDefaults SystemPrinterDefaults();
