#pragma once

#include <QString>

#include <functional>

class PageHost;
class PrintDocument;

// A page's print window over the pages: build fills the document (again whenever the print
// settings change while the window is open). Preview shows the window; Print prints straight
// away with the last print settings.
namespace PagePrint {

enum Mode { Preview, Print };

void Show(PageHost& host, const QString& title, const std::function<void(PrintDocument&)>& build,
          Mode mode = Preview);

} // namespace PagePrint
