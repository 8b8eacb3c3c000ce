#pragma once

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The help window: the HTML help pages in a browser, with contents, back and forward, and a
// keyword search over every page.
class THelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    void ShowTopic(int context);
    void ShowContents();
    void ShowSearch();
    QUrl CurrentUrl() const;
    QTextBrowser* Browser() const { return m_browser; }

    // Pages whose text holds every word of `words`, as (title, url), in the contents' order.
    static QList<QPair<QString, QUrl>> Search(const QString& words);

private:
    void runSearch();
    void open(const QUrl& url);

    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_results = nullptr;
};
