#pragma once

#include "pages/ui/PageHost.h"

#include <QStringList>

class QAction;
class TComboBox98;
class QLabel;
class QToolBar;
struct NewsSites;
class TfrmWebBrowser;

// The News page: a small web browser for the user's news sites. The address box doubles as the
// site list (the organizer's News.dat list); Enter, choosing an entry or a double click goes to
// the address in it. The browser's events show in the status line, and the address box follows
// the browser. Without a browser the page says so and its commands do nothing.
class TNewsPage : public HostedPage {
    Q_OBJECT
public:
    explicit TNewsPage(PageHost& host);
    ~TNewsPage() override;

    // Goes to the address box's text; with AutoAdd on, puts it at the top of the site list.
    void GoToAddress();
    void cb98URLClick();
    void cb98URLDblClick();
    void btnNewsGoBackClick();
    void btnNewsGoForwardClick();
    void btnNewsStopClick();
    void btnNewsRefreshClick();
    void btnNewsOrganiseClick();

    // The site list as the address box holds it, top first.
    QStringList Sites() const;
    bool AutoAdd() const;

    TComboBox98* cb98URL = nullptr;
    QToolBar* tb97News1 = nullptr;
    QToolBar* tb97News2 = nullptr;
    QWidget* sbNews = nullptr;
    // Empty when the browser could not be made; lblNoBrowser says why instead.
    TfrmWebBrowser* NewsBrowser = nullptr;
    QLabel* lblNoBrowser = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBars();
    void createBrowser();
    // Fills the address box from the site list; the box keeps the text given, with the top entry
    // chosen when selectTop is set.
    void refillSites(const QString& text, bool selectTop);
    void saveNews();

    NewsSites& m_sites;
};
