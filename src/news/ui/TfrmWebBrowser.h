#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class NewsWebPage;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWebEngineView;

// The News page's browser: a borderless panel whose only control, webBrowser, fills it. It
// offers navigate, back, forward, stop and refresh, and reports what the browser does as the
// signals below, which the page turns into status texts and the address box's text.
//
// The browser keeps its cookies and cache in the program's own folders (BrowserEnvironment),
// asks where to save a download, opens links meant for a new window in the same view, and opens
// nothing but web addresses from a page.
class TfrmWebBrowser : public QWidget {
    Q_OBJECT
public:
    // Makes the browser, or returns nullptr and says why in *why when there is none: the program
    // was built without Qt WebEngine, or it cannot start on this machine.
    static TfrmWebBrowser* Create(QWidget* parent, QString* why);
    ~TfrmWebBrowser() override;

    // Goes to an address as a user would type it ("example.com" is "http://example.com").
    void Navigate(const QString& address);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();

    QUrl Url() const;
    QString Title() const;
    QWebEngineProfile* Profile() const { return m_profile; }

    QWebEngineView* webBrowser = nullptr;

signals:
    void DownloadBegin();
    void DownloadComplete();
    void DocumentComplete();
    void ProgressChange(qint64 progress, qint64 maximum);
    void StatusTextChange(const QString& text);
    void BeforeNavigate(const QString& address);
    void NavigateComplete(const QString& address);
    // A page that failed to load (the browser shows its error page), or anything else the
    // status line should say.
    void Failure(const QString& text);

private:
    explicit TfrmWebBrowser(QWidget* parent);
    void downloadRequested(QWebEngineDownloadRequest* download);

    QWebEngineProfile* m_profile = nullptr;
    NewsWebPage* m_page = nullptr;
};
