#pragma once

#ifdef DORVANE_HAVE_WEBENGINE

#include <QWebEnginePage>

// The News browser's page: it tells before each navigation of the main frame where it goes,
// keeps links that ask for a new window in the same view, and lets pages reach only the web
// (no other program through an outside protocol handler, no local files).
class NewsWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    NewsWebPage(QWebEngineProfile* profile, QObject* parent);

    // Whether a navigation may go ahead: web addresses always; "file" addresses only when the
    // user went there (typed, or back, forward and reload of such a page); nothing else.
    static bool MayNavigate(const QUrl& url, NavigationType type);

signals:
    void BeforeNavigate(const QUrl& url);
    // A navigation that was refused, and why, for the status line.
    void NavigationRefused(const QString& text);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

#endif
