/*
 * Opens a print window over the pages, builds its document once through the page's callback, then
 * either shows the window modally or prints at once.
 */
#include "pages/ui/PagePrint.h"

#include "pages/ui/PageHost.h"
#include "printing/PrintDocument.h"
#include "printing/ui/TfrmPrint.h"
#include "storage/ui/DialogSeam.h"

namespace PagePrint {

void Show(PageHost& host, const QString& title, const std::function<void(PrintDocument&)>& build,
          Mode mode) {
    TfrmPrint frm(host.Window());
    frm.setWindowTitle(title);
    host.CentreOverPages(&frm);
    PrintDocument& doc = frm.Document();
    // Capturing by reference holds because frm, and with it the document, lives only until Show
    // returns.
    doc.OnBuildDocument = [&doc, &build] { build(doc); };
    doc.Rebuild();
    if (mode == Preview)
        DialogSeam::Exec(frm);
    else
        frm.btnPrintClick();
}

} // namespace PagePrint
