/*
 * Builds and drives the News page. It creates two toolbars from the page frame: the first holds
 * the address box and the organise button, the second holds back, forward, stop and refresh. It
 * also creates a panel that holds the web browser, or a label saying why there is none. The
 * address box is filled from m_sites, a reference to the NewsSites record in the host's data.
 * Enter, a list choice and a double click all end in GoToAddress. GoToAddress navigates and, with
 * AutoAdd on, changes that record and writes the news file. Browser signals feed the host's status
 * line and the box's edit text, and every browser command first checks that NewsBrowser is not
 * null.
 */
#include "news/ui/TNewsPage.h"

#include "news/NewsSiteRules.h"
#include "news/ui/TComboBox98.h"
#include "news/ui/TfrmOrganizeNews.h"
#include "news/ui/TfrmWebBrowser.h"
#include "shell/OrganizerData.h"
#include "storage/DataFileError.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How many sites the address box drops down at once.
constexpr int DroppedDownSites = 25;
// The browser sits this far inside the page's panel on every side.
constexpr int BrowserInset = 6;

} // namespace

TNewsPage::TNewsPage(PageHost& host)
    : HostedPage(host, PageHost::News), m_sites(host.Data().NewsList) {
    setObjectName(QStringLiteral("NewsPage"));
    // Toolbars come first because createBrowser connects browser signals to cb98URL, which must
    // exist by then; refillSites runs last, with no text and no entry chosen, so the box starts
    // blank with the sites in its list.
    createToolBars();
    createBrowser();
    refillSites(QString(), false);
}

TNewsPage::~TNewsPage() {
    // The browser's helper processes end with it, before the page's frame goes.
    delete NewsBrowser;
    NewsBrowser = nullptr;
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TNewsPage::createToolBars() {
    // Toolbar 0 of the frame holds the address row, toolbar 1 the navigation buttons.
    tb97News1 = Frame()->ToolBar(0);
    auto* address = new QLabel(QStringLiteral(" Address: "), tb97News1);
    address->setObjectName(QStringLiteral("lblNewsAddress"));
    tb97News1->addWidget(address);
    cb98URL = new TComboBox98(tb97News1);
    cb98URL->setObjectName(QStringLiteral("cb98URL"));
    // Editable with the combo box's own completer: a typed prefix is completed from the list.
    cb98URL->setEditable(true);
    // With NoInsert, the combo box never adds typed text to its own list; only GoToAddress grows
    // the list, through m_sites, and only with AutoAdd on.
    cb98URL->setInsertPolicy(QComboBox::NoInsert);
    cb98URL->setMaxVisibleItems(DroppedDownSites);
    cb98URL->setMinimumWidth(380);
    cb98URL->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The line edit is filtered so that Enter and a double click reach eventFilter before the
    // combo box handles them.
    cb98URL->lineEdit()->installEventFilter(this);
    address->setBuddy(cb98URL);
    tb97News1->addWidget(cb98URL);
    auto* blank = new QWidget(tb97News1);
    // A fixed 10-pixel gap between the address box and the organise button.
    blank->setFixedWidth(10);
    tb97News1->addWidget(blank);
    QAction* organise = tb97News1->addAction(QStringLiteral("..."));
    organise->setObjectName(QStringLiteral("btnNewsOrganise"));
    // Set apart from the text: a button's text drops a trailing "...".
    organise->setIconText(QStringLiteral("..."));
    organise->setToolTip(QStringLiteral("Organize News sites"));
    // The name goes on the tool button as well as on the action, so either can be found by it.
    if (QWidget* button = tb97News1->widgetForAction(organise))
        button->setObjectName(QStringLiteral("btnNewsOrganise"));

    tb97News2 = Frame()->ToolBar(1);
    // Adds one button with a standard style icon to the second toolbar, naming both the action and
    // its widget.
    const auto button = [this](const char* name, const QString& caption, const QString& hint,
                               QStyle::StandardPixmap picture) {
        QAction* action = tb97News2->addAction(tb97News2->style()->standardIcon(picture), caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        if (QWidget* widget = tb97News2->widgetForAction(action))
            widget->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction* back = button("btnNewsGoBack", QStringLiteral("Back"), QStringLiteral("Back."),
                           QStyle::SP_ArrowBack);
    QAction* forward = button("btnNewsGoForward", QStringLiteral("Forward"),
                              QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    QAction* stop = button("btnNewsStop", QStringLiteral("Stop"), QStringLiteral("Stop"),
                           QStyle::SP_BrowserStop);
    QAction* refresh = button("btnNewsRefresh", QStringLiteral("Refresh"),
                              QStringLiteral("Refresh."), QStyle::SP_BrowserReload);

    // ItemChosen rather than activated, so losing focus with another entry's text does not
    // navigate; Enter is handled in eventFilter.
    connect(cb98URL, &TComboBox98::ItemChosen, this, &TNewsPage::cb98URLClick);
    connect(organise, &QAction::triggered, this, &TNewsPage::btnNewsOrganiseClick);
    connect(back, &QAction::triggered, this, &TNewsPage::btnNewsGoBackClick);
    connect(forward, &QAction::triggered, this, &TNewsPage::btnNewsGoForwardClick);
    connect(stop, &QAction::triggered, this, &TNewsPage::btnNewsStopClick);
    connect(refresh, &QAction::triggered, this, &TNewsPage::btnNewsRefreshClick);
}

void TNewsPage::createBrowser() {
    TDorvanePage* page = Frame();
    sbNews = new QWidget(page->ContentArea());
    sbNews->setObjectName(QStringLiteral("sbNews"));
    auto* layout = new QVBoxLayout(sbNews);
    layout->setContentsMargins(BrowserInset, BrowserInset, BrowserInset, BrowserInset);
    // Stretch 1 lets the panel take the room the content area has left.
    page->ContentLayout()->addWidget(sbNews, 1);

    QString why;
    // On failure Create returns null and fills why; the label then takes the browser's place, and
    // NewsBrowser stays null for every command to check.
    NewsBrowser = TfrmWebBrowser::Create(sbNews, &why);
    if (!NewsBrowser) {
        lblNoBrowser = new QLabel(sbNews);
        lblNoBrowser->setObjectName(QStringLiteral("lblNoBrowser"));
        // Plain text, so the reason from Create is shown as given and never read as markup.
        lblNoBrowser->setTextFormat(Qt::PlainText);
        lblNoBrowser->setWordWrap(true);
        lblNoBrowser->setAlignment(Qt::AlignCenter);
        lblNoBrowser->setText(
            QStringLiteral("The news browser is not available, so the news cannot be shown "
                           "here. %1\n\nTo have access to the news, install Qt WebEngine (on "
                           "Debian: apt-get install qt6-webengine-dev libqt6webenginecore6-bin) "
                           "and build Dorvane 98 again.")
                .arg(why));
        layout->addWidget(lblNoBrowser);
        // Without a browser none of its signals are connected, so the status line and address box
        // stay untouched.
        return;
    }
    layout->addWidget(NewsBrowser);

    // The lambdas capture the host by reference; with this page as their context they are
    // disconnected when the page goes.
    PageHost& host = Host();
    connect(NewsBrowser, &TfrmWebBrowser::DownloadBegin, this,
            [&host] { host.SetStatusMessage(QStringLiteral("Downloading...")); });
    connect(NewsBrowser, &TfrmWebBrowser::DownloadComplete, this,
            [&host] { host.SetStatusMessage(QStringLiteral("Download complete.")); });
    connect(NewsBrowser, &TfrmWebBrowser::DocumentComplete, this,
            [&host] { host.SetStatusMessage(QStringLiteral("Complete.")); });
    connect(NewsBrowser, &TfrmWebBrowser::ProgressChange, this,
            [&host](qint64 progress, qint64 maximum) {
                // TfrmWebBrowser sends a percentage with a maximum of 100; ProgressText turns the
                // pair into the status text.
                host.SetStatusMessage(NewsSiteRules::ProgressText(progress, maximum));
            });
    connect(NewsBrowser, &TfrmWebBrowser::StatusTextChange, &host, &PageHost::SetStatusMessage);
    connect(NewsBrowser, &TfrmWebBrowser::Failure, &host, &PageHost::SetStatusMessage);
    // The address box follows the browser.
    connect(NewsBrowser, &TfrmWebBrowser::BeforeNavigate, cb98URL, &QComboBox::setEditText);
    // The box is set twice per navigation: once to where a main-frame load goes, then to the
    // address the page shows.
    connect(NewsBrowser, &TfrmWebBrowser::NavigateComplete, cb98URL, &QComboBox::setEditText);
}

// ------------------------------------------------------------------------------------------------
// The site list

QStringList TNewsPage::Sites() const {
    // Read from the box, which holds only what NonEmpty kept of m_sites.URLs, so this can differ
    // from that list.
    QStringList sites;
    for (int i = 0; i < cb98URL->count(); ++i)
        sites << cb98URL->itemText(i);
    return sites;
}

bool TNewsPage::AutoAdd() const {
    return m_sites.AutoAdd;
}

void TNewsPage::refillSites(const QString& text, bool selectTop) {
    // Signals are blocked so that clearing, refilling and choosing an index emit nothing, and in
    // particular no activated.
    const QSignalBlocker quiet(cb98URL);
    cb98URL->clear();
    cb98URL->addItems(NewsSiteRules::NonEmpty(m_sites.URLs));
    // Entry 0 is chosen only when asked and when there is one; otherwise -1 leaves no entry
    // chosen.
    cb98URL->setCurrentIndex(selectTop && cb98URL->count() > 0 ? 0 : -1);
    // Set after the index, since choosing an entry replaces the edit text with that entry's.
    cb98URL->setEditText(text);
}

void TNewsPage::saveNews() {
    // A failed write is shown in a box and goes no further; the list in memory stays as it is.
    try {
        Host().Data().SaveNews();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

// ------------------------------------------------------------------------------------------------
// Commands

void TNewsPage::GoToAddress() {
    // The page is brought forward even when there is no browser to navigate.
    ShowThisPage();
    if (!NewsBrowser)
        return;
    // The text as it stands, typed or chosen; the same text goes to Navigate and to the list.
    const QString text = cb98URL->currentText();
    NewsBrowser->Navigate(text);
    if (!m_sites.AutoAdd)
        return;
    // Worked out before AddAtTop changes the list. If the text is new to the list (no
    // case-insensitive match), the refill chooses entry 0. If it was already there, no entry is
    // chosen and only the text is kept.
    const bool known = m_sites.URLs.contains(text, Qt::CaseInsensitive);
    // The box is refilled and the file written only when AddAtTop returns true.
    if (NewsSiteRules::AddAtTop(m_sites.URLs, text)) {
        refillSites(text, !known);
        // A site the user went to is kept even if the program does not end normally.
        saveNews();
    }
}

void TNewsPage::cb98URLClick() {
    // A choice from the drop-down list and a double click both end here, with the same effect as
    // Enter.
    GoToAddress();
}

void TNewsPage::cb98URLDblClick() {
    GoToAddress();
}

bool TNewsPage::eventFilter(QObject* watched, QEvent* event) {
    // Only the address box's line edit is handled; every other event goes on to HostedPage.
    if (watched == cb98URL->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                GoToAddress();
                // Returning true consumes Enter, so it goes no further than GoToAddress.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The double click is not consumed here but still passes on to
            // HostedPage::eventFilter.
            cb98URLDblClick();
        }
    }
    return HostedPage::eventFilter(watched, event);
}

void TNewsPage::btnNewsGoBackClick() {
    ShowThisPage();
    if (NewsBrowser)
        NewsBrowser->GoBack();
}

void TNewsPage::btnNewsGoForwardClick() {
    ShowThisPage();
    if (NewsBrowser)
        NewsBrowser->GoForward();
}

void TNewsPage::btnNewsStopClick() {
    ShowThisPage();
    if (NewsBrowser)
        NewsBrowser->Stop();
}

void TNewsPage::btnNewsRefreshClick() {
    ShowThisPage();
    if (NewsBrowser)
        NewsBrowser->Refresh();
}

void TNewsPage::btnNewsOrganiseClick() {
    // The dialog starts from the list as the box holds it and from the current AutoAdd.
    TfrmOrganizeNews dialog(Sites(), m_sites.AutoAdd, Host().Window());
    Host().CentreOverPages(&dialog);
    // Only on OK are the record's list and switch replaced and the box refilled, with no text and
    // no entry chosen.
    if (DialogSeam::Exec(dialog) == QDialog::Accepted) {
        m_sites.AutoAdd = dialog.AutoAdd();
        m_sites.URLs = dialog.Sites();
        refillSites(QString(), false);
    }
    // Written either way, as the list stands.
    saveNews();
}
