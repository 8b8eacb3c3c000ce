#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QStackedWidget;

// A tab control whose tabs wrap onto as many rows as the width needs, each row stretched to the
// full width, the row of the current tab next to the page (as multi-line tabs behave on the old
// desktop). QTabBar only scrolls, which hides most of the Options dialog's nine tabs.
class OptionsTabControl : public QWidget {
    Q_OBJECT
public:
    explicit OptionsTabControl(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QIcon& icon, const QString& text);
    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    QString tabText(int index) const;
    QRect tabRect(int index) const;
    int rowCount() const { return m_rowCount; }

    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Tab {
        QWidget* page = nullptr;
        QIcon icon;
        QString text;
        QRect rect;
        int row = 0;
    };

    QSize naturalTabSize(const Tab& tab) const;
    int rowsForWidth(int width) const;
    void layoutTabs();
    QRect paneRect() const;
    int paneMargin() const;

    QList<Tab> m_tabs;
    QStackedWidget* m_stack = nullptr;
    int m_current = -1;
    int m_rowCount = 0;
    int m_rowHeight = 0;
};
