#pragma once

#include "pages/ui/PageHost.h"
#include "search/OrganizerItem.h"
#include "search/SearchIndex.h"

#include <QLineEdit>

class OrganizerData;
class QTreeWidget;
class QTreeWidgetItem;

// The search box of the main window: finds tasks, appointments, alarms and notes as the user
// types and drops down the results grouped by kind, each with its date. Up and Down move through
// the results, Enter or a click chooses one, Escape closes the list. Choosing tells the window
// which page shows the record (ItemChosen); the box never shows a page itself.
class TSearchBox : public QLineEdit {
    Q_OBJECT
public:
    // How many results of a kind the list shows; the group's caption gives the whole count.
    static constexpr int ShownPerKind = 8;

    TSearchBox(OrganizerData& data, QWidget* parent = nullptr);
    ~TSearchBox() override;

    // Ctrl+F: the box takes the focus with its text selected, and shows the results again.
    void Activate();

    // The drop-down list and the results it shows, in its order.
    QTreeWidget* ResultList() const { return m_list; }
    bool ResultsShown() const;
    QList<OrganizerItem> ShownItems() const;
    // Chooses the result at position row of ShownItems().
    void ChooseResult(int row);

    static PageHost::Page PageOf(const OrganizerItem& item);

signals:
    void ItemChosen(PageHost::Page page, const OrganizerItem& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void showResults(const SearchResults& results);
    void hideResults();
    void moveCurrent(int step);
    void chooseCurrent();
    void choose(QTreeWidgetItem* row);
    void placeList();
    QList<QTreeWidgetItem*> resultRows() const;

    SearchIndex m_index;
    QTreeWidget* m_list = nullptr;
    bool m_researchQueued = false;
};
