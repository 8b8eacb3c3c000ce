#pragma once

#include "printing/TPagePrinter.h"

class PageSink;
class QWidget;

// Runs the page printer's print run into sink. When its ShowProgress is on, a "Print Progress"
// window reports the pages and its Cancel button stops the run (false is returned then).
bool PrintWithProgress(const TPagePrinter& printer, PageSink& sink, QWidget* parent);
