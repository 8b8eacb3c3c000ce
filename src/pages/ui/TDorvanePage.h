#pragma once

#include <QMainWindow>

class QLabel;
class QToolBar;
class QVBoxLayout;

// One page of the main window's page book: a small main window of its own, so that its toolbars
// can be moved, floated and closed inside the page. From top to bottom it shows the header strip
// (title on the header picture, a line below), the toolbar dock (the page's top toolbar area,
// named after the dock: "dck97Tasks"), and the content area.
//
// A page puts its list, detail panel and splitter into ContentLayout() (ContentArea() is the
// widget) and its buttons onto ToolBar(0) (and ToolBar(1) on the News page, "Browser").
class TDorvanePage : public QMainWindow {
    Q_OBJECT
public:
    TDorvanePage(const QString& pageName, const QString& title, const QString& dockName,
                 int helpContext, QWidget* parent = nullptr);

    const QString& PageName() const { return m_pageName; }
    QWidget* ContentArea() const { return m_content; }
    QVBoxLayout* ContentLayout() const { return m_contentLayout; }
    QLabel* HeaderTitle() const { return m_title; }

    // Adds a toolbar to the page's dock: movable, floatable, closable from its pop-up menu.
    QToolBar* AddToolBar(const QString& objectName, const QString& caption);
    QToolBar* ToolBar(int index) const;
    int ToolBarCount() const { return int(m_toolBars.size()); }

signals:
    // A toolbar's visibility changed by the user (closed from its menu, or shown again).
    void ToolBarVisibilityChanged(QToolBar* toolBar, bool visible);
    // The pop-up menu over the dock or a toolbar was asked for, at this global position.
    void ToolBarMenuRequested(QToolBar* toolBar, const QPoint& globalPos);

protected:
    QMenu* createPopupMenu() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_pageName;
    QLabel* m_title = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QList<QToolBar*> m_toolBars;
};
