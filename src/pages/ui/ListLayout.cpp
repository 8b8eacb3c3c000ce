/*
 * Copies a list page's column widths and list height between the settings and its tree view and
 * splitter. Load reads each width with the view's current width as the fallback and sizes the
 * splitter's two panes, while Save writes the widths and whatever height the caller passes.
 */
#include "pages/ui/ListLayout.h"

#include <QSplitter>
#include <QTreeView>

namespace ListLayout {

int ListHeight(const QSplitter* split, int kept) {
    return split->isVisible() ? split->sizes().value(0, kept) : kept;
}

void Load(Settings::ListPage page, QTreeView* list, int columns, QSplitter* split, int& kept,
          int spare) {
    const Settings& settings = Settings::Instance();
    for (int column = 0; column < columns; ++column)
        list->setColumnWidth(column, settings.ColumnWidth(page, column, list->columnWidth(column)));
    // The fallback is the shown or kept height, so with nothing stored the list keeps its size; a
    // result of zero or less leaves both the splitter and kept untouched.
    const int height = settings.Split(page, ListHeight(split, kept));
    if (height <= 0)
        return;
    kept = height;
    const int total = split->isVisible() ? split->height() : height + spare;
    // The lower pane gets what is left after the list and the handle, at least 1 pixel: on a
    // hidden page, height 200, spare 150 and a 5-pixel handle give sizes 200 and 145.
    split->setSizes({height, qMax(1, total - height - split->handleWidth())});
}

void Save(Settings::ListPage page, const QTreeView* list, int columns, int height) {
    Settings& settings = Settings::Instance();
    for (int column = 0; column < columns; ++column)
        settings.SetColumnWidth(page, column, list->columnWidth(column));
    settings.SetSplit(page, height);
}

} // namespace ListLayout
