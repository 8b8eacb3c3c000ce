/*
 * Runs a SearchIndex search on each edit and shows the hits in a popup QTreeWidget: one bold
 * header row per kind, with its hits as child rows that carry their OrganizerItem under
 * kResultRole. resultRows flattens those children in display order, and ShownItems, ChooseResult
 * and moveCurrent all use it, so a position means the same row everywhere. Keys arrive through
 * keyPressEvent while the list is closed and through eventFilter while the popup holds the
 * keyboard. Choosing hides the list and emits ItemChosen; the index's Changed clears the rows and
 * queues one new search.
 */
#include "search/ui/TSearchBox.h"

#include "search/FoldedText.h"
#include "search/SearchTexts.h"
#include "storage/Clock.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Counts header rows too: four groups of 8 hits make 36 rows, so the list is sized for 24 and
// scrolls.
constexpr int kMaxVisibleRows = 24;
// Only result rows carry this data; headers and the "No matches" row do not, which is how choose
// tells them apart.
constexpr int kResultRole = Qt::UserRole; // the row's position in the shown results

} // namespace

TSearchBox::TSearchBox(OrganizerData& data, QWidget* parent) : QLineEdit(parent), m_index(data) {
    setObjectName(QStringLiteral("edtSearch"));
    setPlaceholderText(QStringLiteral("Search (Ctrl+F)"));
    setClearButtonEnabled(true);
    setToolTip(QStringLiteral("Find tasks, appointments, alarms and notes"));

    // A popup list like a completer's: it takes the keyboard while it is open, so every key it
    // does not use goes on to the box.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvSearchResults"));
    // As a popup the list is its own top-level window, so placeList positions it in global screen
    // coordinates.
    m_list->setWindowFlags(Qt::Popup);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFocusProxy(this);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setIndentation(12);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Key presses sent to the open popup reach eventFilter before the list handles them.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { choose(row); });

    connect(this, &QLineEdit::textEdited, this, &TSearchBox::search);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // While the list is shown keyPressEvent takes Enter itself, so this only searches when the
        // list is closed.
        if (!ResultsShown())
            search();
    });
    // Results may name records that are gone: they are dropped at once and looked for again.
    connect(&m_index, &SearchIndex::Changed, this, [this] {
        // Read before clear: the rows go at once either way, so no row keeps pointing at a removed
        // record.
        const bool shown = ResultsShown();
        m_list->clear();
        if (!shown || m_researchQueued)
            return;
        // Several Changed signals in one turn of the event loop queue a single search; the flag
        // stops further timers until it runs.
        m_researchQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_researchQueued = false;
            // The user may have closed the list before the queued search runs; then nothing is
            // searched.
            if (ResultsShown())
                search();
        });
    });
}

TSearchBox::~TSearchBox() = default;

PageHost::Page TSearchBox::PageOf(const OrganizerItem& item) {
    switch (KindOf(item)) {
    case SearchTasks:
        return PageHost::Tasks;
    case SearchAppointments:
        return PageHost::Appointments;
    case SearchAlarms:
        return PageHost::Alarms;
    // Notes and any other kind land on the Notes page.
    default:
        return PageHost::Notes;
    }
}

void TSearchBox::Activate() {
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
    // A blank or all-space text opens no list.
    if (!text().trimmed().isEmpty())
        search();
}

bool TSearchBox::ResultsShown() const {
    return m_list->isVisible();
}

// Headers are the top-level items; only their children are results, in group order and then hit
// order.
QList<QTreeWidgetItem*> TSearchBox::resultRows() const {
    QList<QTreeWidgetItem*> rows;
    for (int group = 0; group < m_list->topLevelItemCount(); ++group) {
        QTreeWidgetItem* header = m_list->topLevelItem(group);
        for (int i = 0; i < header->childCount(); ++i)
            rows << header->child(i);
    }
    return rows;
}

QList<OrganizerItem> TSearchBox::ShownItems() const {
    QList<OrganizerItem> items;
    for (QTreeWidgetItem* row : resultRows())
        items << row->data(0, kResultRole).value<OrganizerItem>();
    return items;
}

void TSearchBox::ChooseResult(int row) {
    // value() gives a null pointer for a position out of range, which choose ignores.
    choose(resultRows().value(row));
}

void TSearchBox::search() {
    const SearchResults results = m_index.Search(text(), ShownPerKind);
    // When SearchWords finds no words, the list closes instead of showing "No matches".
    if (SearchWords(text()).isEmpty())
        hideResults();
    else
        showResults(results);
}

void TSearchBox::showResults(const SearchResults& results) {
    // Repainting is held off while the rows are rebuilt, then turned on once they are complete.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const TDateTime now = Clock::Now();
    QTreeWidgetItem* first = nullptr;
    for (int kind = 0; kind < SearchKindCount; ++kind) {
        const auto& hits = results.hits[std::size_t(kind)];
        if (hits.empty())
            continue;
        const int total = results.totals[std::size_t(kind)];
        QString caption = SearchGroupCaption(SearchKind(kind));
        // The count shows only when hits were cut off: 8 shown of 13 reads "Tasks (8 of 13)".
        if (total > int(hits.size()))
            caption += QStringLiteral(" (%1 of %2)").arg(hits.size()).arg(total);
        auto* header = new QTreeWidgetItem(m_list, {caption});
        // Enabled but not selectable, so it can never become the current row.
        header->setFlags(Qt::ItemIsEnabled);
        header->setFirstColumnSpanned(true);
        QFont bold = m_list->font();
        bold.setBold(true);
        header->setFont(0, bold);
        for (const OrganizerItem& item : hits) {
            auto* row = new QTreeWidgetItem(header, {ItemName(item), ItemDateText(item, now)});
            row->setData(0, kResultRole, QVariant::fromValue(item));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (!first)
                first = row;
        }
    }
    // With no hits, first stays null, and setCurrentItem(nullptr) below leaves no row current.
    if (!first) {
        auto* none = new QTreeWidgetItem(m_list, {QStringLiteral("No matches")});
        none->setFlags(Qt::NoItemFlags);
        none->setFirstColumnSpanned(true);
    }
    m_list->expandAll();
    m_list->setCurrentItem(first);
    m_list->setUpdatesEnabled(true);
    // Placed before it is shown, so the popup never appears at its old size.
    placeList();
    if (!m_list->isVisible())
        m_list->show();
}

void TSearchBox::placeList() {
    int rows = 0;
    for (int group = 0; group < m_list->topLevelItemCount(); ++group)
        rows += 1 + m_list->topLevelItem(group)->childCount();
    // Row 0 is a header row; if its hint is smaller, the font's height plus 4 is used, e.g. 16 + 4
    // = 20.
    const int rowHeight = qMax(m_list->sizeHintForRow(0), fontMetrics().height() + 4);
    // Three groups with 8, 2 and 1 hits give 3 + 11 = 14 rows; at 20 pixels and a 1-pixel frame
    // that is 282.
    const int height = qMin(rows, kMaxVisibleRows) * rowHeight + 2 * m_list->frameWidth();
    const int width = qMax(this->width(), 420);
    QPoint at = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the right edge inside the screen's available area; a list wider than the area
        // starts at its left edge.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width)));
        // A list that would pass the screen's bottom opens above the box; the top is not checked.
        if (at.y() + height > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - height); // above the box
    }
    m_list->setGeometry(QRect(at, QSize(width, height)));
}

void TSearchBox::hideResults() {
    m_list->hide();
}

void TSearchBox::moveCurrent(int step) {
    const QList<QTreeWidgetItem*> rows = resultRows();
    if (rows.isEmpty())
        return;
    int at = rows.indexOf(m_list->currentItem());
    // With no current row, down goes to the first row and up to the last; otherwise the move stops
    // at either end without wrapping, e.g. row 8 of 10 with a step of 8 goes to 9.
    at =
        at < 0 ? (step > 0 ? 0 : int(rows.size()) - 1) : qBound(0, at + step, int(rows.size()) - 1);
    m_list->setCurrentItem(rows[at]);
    m_list->scrollToItem(rows[at]);
}

void TSearchBox::chooseCurrent() {
    choose(m_list->currentItem());
}

void TSearchBox::choose(QTreeWidgetItem* row) {
    if (!row || !row->data(0, kResultRole).isValid())
        return;
    const OrganizerItem item = row->data(0, kResultRole).value<OrganizerItem>();
    // Hidden before the signal, so its receivers already see the list closed.
    hideResults();
    emit ItemChosen(PageOf(item), item);
}

void TSearchBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up or Down on a closed list opens it, unless the text has no words.
        if (!ResultsShown())
            search();
        else
            moveCurrent(event->key() == Qt::Key_Down ? 1 : -1);
        return;
    case Qt::Key_Escape:
        if (ResultsShown()) {
            hideResults();
            return;
        }
        // With the list closed, Escape and Enter go on to QLineEdit's own handling, which emits
        // returnPressed for Enter.
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ResultsShown()) {
            chooseCurrent();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

bool TSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QLineEdit::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        moveCurrent(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // A page moves as many rows as a group shows at most.
        moveCurrent(key->key() == Qt::Key_PageDown ? ShownPerKind : -ShownPerKind);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return true;
    case Qt::Key_Escape:
        hideResults();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        hideResults();
        // Tab closes the list and then reaches the box below, which moves the focus on.
        break;
    default:
        break;
    }
    // Typing goes on in the box while the list is open.
    static_cast<QObject*>(this)->event(event);
    return true;
}
