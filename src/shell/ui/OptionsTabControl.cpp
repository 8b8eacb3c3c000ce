/*
 * A tab widget drawn by hand: tabs are laid out in rows by their natural size and painted through
 * the current style, and the pages sit in a QStackedWidget placed below the rows. layoutTabs is
 * the centre of the class. It recomputes every tab's rect and row, the row height and the stack's
 * geometry, and it runs on each add, change of current tab, resize, style, font and layout
 * request. Painting and hit testing read its results. The size hints measure the tabs afresh
 * because they must answer for widths the widget does not have yet.
 */
#include "shell/ui/OptionsTabControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

// Side of the square icon in pixels, and also the least text-line height a tab reserves.
constexpr int kIconSize = 16;

// An ampersand in a caption ("Headers & Footers") is text, not a mnemonic.
QString displayText(const QString& text) {
    QString escaped = text;
    // A doubled ampersand draws as one literal "&" where "&" would mark a mnemonic. naturalTabSize
    // measures the raw text, not this.
    return escaped.replace(u'&', QStringLiteral("&&"));
}

} // namespace

OptionsTabControl::OptionsTabControl(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* next = new QShortcut(QKeySequence::NextChild, this);
    // This context lets the shortcut work while focus is inside a page, not only on the control
    // itself.
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] {
        if (count() > 0)
            setCurrentIndex((m_current + 1) % count());
    });
    auto* previous = new QShortcut(QKeySequence::PreviousChild, this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] {
        if (count() > 0)
            setCurrentIndex((m_current + count() - 1) % count());
    });
}

int OptionsTabControl::addTab(QWidget* page, const QIcon& icon, const QString& text) {
    // The rect and row are placeholders until layoutTabs below fills them in.
    m_tabs.append(Tab{page, icon, text, QRect(), 0});
    m_stack->addWidget(page);
    // The first page added becomes current without emitting currentChanged.
    if (m_current < 0) {
        m_current = 0;
        m_stack->setCurrentIndex(0);
    }
    layoutTabs();
    updateGeometry();
    return count() - 1;
}

QWidget* OptionsTabControl::currentWidget() const {
    // Null when there are no tabs, since m_current is then -1.
    return widget(m_current);
}

QWidget* OptionsTabControl::widget(int index) const {
    return index >= 0 && index < count() ? m_tabs[index].page : nullptr;
}

QString OptionsTabControl::tabText(int index) const {
    return index >= 0 && index < count() ? m_tabs[index].text : QString();
}

QRect OptionsTabControl::tabRect(int index) const {
    return index >= 0 && index < count() ? m_tabs[index].rect : QRect();
}

void OptionsTabControl::setCurrentIndex(int index) {
    // Selecting the current tab again is ignored, so currentChanged fires only on a real change.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    m_stack->setCurrentIndex(index);
    // Row order depends on which tab is current, so a change can move whole rows.
    layoutTabs();
    update();
    emit currentChanged(index);
}

QSize OptionsTabControl::naturalTabSize(const Tab& tab) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = displayText(tab.text);
    option.icon = tab.icon;
    option.iconSize = QSize(kIconSize, kIconSize);
    const QFontMetrics metrics = fontMetrics();
    // The 4-pixel gap between icon and text counts only when an icon is set.
    const int iconWidth = tab.icon.isNull() ? 0 : kIconSize + 4;
    const QSize contents(metrics.horizontalAdvance(tab.text) + iconWidth +
                             style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                         qMax(metrics.height(), kIconSize) +
                             style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    // The style adds its own padding, so the same tab measures differently under different styles.
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int OptionsTabControl::rowsForWidth(int width) const {
    int rows = 0;
    int used = 0;
    for (const Tab& tab : m_tabs) {
        const int w = naturalTabSize(tab).width();
        // The first tab always opens a row, even when it is wider than width, so a tab too wide
        // for any row sits alone. Example: widths 80, 90 and 70 in a width of 200: 80+90 = 170
        // fits, 170+70 > 200 opens a second row, giving 2.
        if (rows == 0 || used + w > width) {
            ++rows;
            used = 0;
        }
        used += w;
    }
    return rows;
}

int OptionsTabControl::paneMargin() const {
    // The frame width plus 4 pixels of room on each side of the page.
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4;
}

QRect OptionsTabControl::paneRect() const {
    const int top = m_rowCount * m_rowHeight;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The pane starts where the rows end, raised by the style's base overlap so that the selected
    // tab joins the frame. qMax holds it at 0 when there are no rows.
    return QRect(0, qMax(0, top - overlap), width(), height() - qMax(0, top - overlap));
}

void OptionsTabControl::layoutTabs() {
    // Fill the rows in tab order, as many tabs as fit in each.
    QList<QList<int>> rows;
    QList<int> widths;
    m_rowHeight = 0;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        const QSize size = naturalTabSize(m_tabs[i]);
        widths.append(size.width());
        m_rowHeight = qMax(m_rowHeight, size.height());
        // Same fill rule as rowsForWidth, so the hints and the layout agree on the row count for a
        // given width.
        if (rows.isEmpty() || used + size.width() > width()) {
            rows.append(QList<int>());
            used = 0;
        }
        rows.last().append(i);
        m_tabs[i].row = int(rows.size()) - 1;
        used += size.width();
    }
    m_rowCount = int(rows.size());

    // The current tab's row moves next to the page; the rows keep their cyclic order.
    const int currentRow = m_current >= 0 ? m_tabs[m_current].row : m_rowCount - 1;
    for (int r = 0; r < m_rowCount; ++r) {
        // Rotates the rows so the current tab's row takes the lowest place, next to the page, and
        // the rows after it start from the top. Example with 3 rows and the current tab in row 0:
        // row 0 shows at (0-0-1+6)%3 = 2, row 1 at 0, row 2 at 1.
        const int shown = (r - currentRow - 1 + 2 * m_rowCount) % m_rowCount;
        const QList<int>& row = rows[r];
        int natural = 0;
        for (int i : row)
            natural += widths[i];
        // With more than one row every row is stretched to the full width.
        const int extra = m_rowCount > 1 ? qMax(0, width() - natural) : 0;
        int x = 0;
        for (int k = 0; k < row.size(); ++k) {
            // Spare width is split evenly, and the last tab takes whatever is left, including the
            // remainder of the division. Example: width 400 with tabs of 100 and 130: extra 170,
            // so the first gets 185 and the last 400-185 = 215.
            int w = widths[row[k]] + extra / int(row.size());
            if (k == row.size() - 1 && m_rowCount > 1)
                w = width() - x;
            m_tabs[row[k]].rect = QRect(x, shown * m_rowHeight, w, m_rowHeight);
            x += w;
        }
    }
    const int margin = paneMargin();
    // The page is inset from the pane by the margin on every side.
    m_stack->setGeometry(paneRect().adjusted(margin, margin, -margin, -margin));
}

QSize OptionsTabControl::sizeHint() const {
    const int margin = 2 * paneMargin();
    // Measures against the page's own width, so tabs that do not fit across it ask for extra rows
    // of height rather than more width.
    const QSize page = m_stack->sizeHint() + QSize(margin, margin);
    int rowHeight = 0;
    for (const Tab& tab : m_tabs)
        rowHeight = qMax(rowHeight, naturalTabSize(tab).height());
    return QSize(page.width(), page.height() + rowsForWidth(page.width()) * rowHeight);
}

QSize OptionsTabControl::minimumSizeHint() const {
    const int margin = 2 * paneMargin();
    QSize page = m_stack->minimumSizeHint() + QSize(margin, margin);
    int rowHeight = 0;
    for (const Tab& tab : m_tabs) {
        const QSize size = naturalTabSize(tab);
        rowHeight = qMax(rowHeight, size.height());
        // The minimum is at least as wide as the widest tab, so every tab fits on a row of its
        // own.
        page.setWidth(qMax(page.width(), size.width()));
    }
    return QSize(page.width(), page.height() + rowsForWidth(page.width()) * rowHeight);
}

bool OptionsTabControl::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
        // Style and font changes alter each tab's natural size; updateGeometry makes the parent
        // layout ask for the new hints.
        layoutTabs();
        updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void OptionsTabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change how many tabs fit in each row.
    layoutTabs();
}

void OptionsTabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = paneRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = QSize(width(), m_rowHeight);
    // The style is given one row's height just above the pane, which is where layoutTabs puts the
    // current tab's row.
    frame.tabBarRect = QRect(0, paneRect().top() - m_rowHeight, width(), m_rowHeight);
    // tabRect gives an empty rect when there is no current tab.
    frame.selectedTabRect = tabRect(m_current);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    // The current tab last, so that it overlaps its neighbours and the page's edge.
    QList<int> order;
    for (int i = 0; i < count(); ++i) {
        if (i != m_current)
            order.append(i);
    }
    if (m_current >= 0)
        order.append(m_current);
    for (int i : order) {
        const Tab& tab = m_tabs[i];
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = tab.rect;
        option.text = displayText(tab.text);
        option.icon = tab.icon;
        option.iconSize = QSize(kIconSize, kIconSize);
        option.row = tab.row;
        // Rows hold consecutive indices, so a tab begins or ends its row where its neighbour in
        // index order lies on another row.
        const bool first = i == 0 || m_tabs[i - 1].row != tab.row;
        const bool last = i == count() - 1 || m_tabs[i + 1].row != tab.row;
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        // initFrom sets hover and focus for the whole control; clearing them leaves focus to be
        // shown only on the current tab.
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == m_current) {
            option.state |= QStyle::State_Selected;
            if (hasFocus())
                option.state |= QStyle::State_HasFocus;
        }
        // Tells the style that a neighbour in the same row is selected, so it can draw their
        // shared edge; tabs in different rows are not adjacent.
        if (i + 1 == m_current && m_tabs[m_current].row == tab.row)
            option.selectedPosition = QStyleOptionTab::NextIsSelected;
        else if (i - 1 == m_current && m_tabs[m_current].row == tab.row)
            option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        // Styles paint a tab as if its bar were a widget of its own and may spill below it; only
        // the current tab may reach the page's edge, to open it up.
        painter.save();
        // Two extra pixels below the current tab let it cover the pane's top edge.
        painter.setClipRect(tab.rect.adjusted(0, 0, 0, i == m_current ? 2 : 0));
        painter.drawControl(QStyle::CE_TabBarTab, option);
        painter.restore();
    }
}

void OptionsTabControl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < count(); ++i) {
        // A press on the current tab is accepted but changes nothing; a press outside every tab
        // goes on to QWidget.
        if (m_tabs[i].rect.contains(event->position().toPoint())) {
            setCurrentIndex(i);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void OptionsTabControl::keyPressEvent(QKeyEvent* event) {
    if (count() > 0 && event->key() == Qt::Key_Left) {
        // Left and Right cycle like the shortcuts, wrapping at both ends; any other key goes to
        // QWidget.
        setCurrentIndex((m_current + count() - 1) % count());
        return;
    }
    if (count() > 0 && event->key() == Qt::Key_Right) {
        setCurrentIndex((m_current + 1) % count());
        return;
    }
    QWidget::keyPressEvent(event);
}
