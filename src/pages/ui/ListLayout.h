#pragma once

#include "shell/Settings.h"

class QSplitter;
class QTreeView;

// What a list page keeps of its list and the pane under it between runs: the column widths and
// the list's height. While the page is hidden the splitter's sizes mean nothing, so the page
// keeps the height last set apart and passes it in.
namespace ListLayout {

// The list's height as shown, or the one kept while the page is hidden.
int ListHeight(const QSplitter* split, int kept);
// Widths and height from the settings file; kept takes the height read. While the page is hidden
// the pane under the list is taken to be spare pixels high.
void Load(Settings::ListPage page, QTreeView* list, int columns, QSplitter* split, int& kept,
          int spare);
void Save(Settings::ListPage page, const QTreeView* list, int columns, int height);

} // namespace ListLayout
