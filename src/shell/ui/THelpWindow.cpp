/*
 * Shows the bundled HTML help in a text browser in its own top-level window, with a toolbar for
 * contents, back, forward and search, and a hidden dock for keyword search. Each Show call ends in
 * open, which sets the browser's source and brings the window to the front. The search reads every
 * .html file under the :/help resource on each call and turns it into plain text. It keeps the
 * pages that contain every typed word; runSearch lists them with their URL, and clicking one opens
 * it.
 */
#include "shell/ui/THelpWindow.h"

#include "shell/HelpTopics.h"
#include "storage/SharedHelpers.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct HelpPage {
    QString title;
    QString text;
    QUrl url;
};

// Loads the pages in file-name order and skips any file that cannot be opened. QTextDocument
// parses the HTML, so the title comes from the document's title and the search text carries no
// tags.
QList<HelpPage> helpPages() {
    QList<HelpPage> pages;
    const QStringList names = QDir(QStringLiteral(":/help"))
                                  .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(QStringLiteral(":/help/") + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        HelpPage page;
        page.title = document.metaInformation(QTextDocument::DocumentTitle);
        page.text = document.toPlainText();
        page.url = QUrl(QStringLiteral("qrc:/help/") + name);
        pages.append(page);
    }
    return pages;
}

} // namespace

THelpWindow::THelpWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(ApplicationTitle() + QStringLiteral(" Help"));
    resize(640, 520);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    // Links are followed inside this browser rather than handed to the system's handler.
    m_browser->setOpenExternalLinks(false);
    setCentralWidget(m_browser);

    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("tbHelp"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("Contents"), this, &THelpWindow::ShowContents);
    bar->addAction(QStringLiteral("Back"), m_browser, &QTextBrowser::backward);
    bar->addAction(QStringLiteral("Forward"), m_browser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Search"), this, &THelpWindow::ShowSearch);

    auto* searchDock = new QDockWidget(QStringLiteral("Search"), this);
    searchDock->setObjectName(QStringLiteral("dckHelpSearch"));
    auto* panel = new QWidget(searchDock);
    auto* layout = new QVBoxLayout(panel);
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("ebxHelpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Type a keyword"));
    m_results = new QListWidget(panel);
    m_results->setObjectName(QStringLiteral("lstHelpResults"));
    layout->addWidget(m_search);
    layout->addWidget(m_results);
    searchDock->setWidget(panel);
    addDockWidget(Qt::LeftDockWidgetArea, searchDock);
    // The dock stays hidden until ShowSearch, which finds it by this object name, so the name must
    // not change.
    searchDock->hide();

    // Each keystroke reruns the whole search over every page and rebuilds the result list.
    connect(m_search, &QLineEdit::textChanged, this, &THelpWindow::runSearch);
    connect(m_results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toUrl()); });
    connect(m_results, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toUrl()); });
}

void THelpWindow::open(const QUrl& url) {
    m_browser->setSource(url);
    show();
    raise();
    activateWindow();
}

void THelpWindow::ShowTopic(int context) {
    open(QUrl(HelpTopics::TopicUrl(context)));
}

void THelpWindow::ShowContents() {
    open(QUrl(HelpTopics::ContentsUrl()));
}

// Makes sure some page is shown before revealing the dock, then raises the window and puts the
// cursor in the keyword box.
void THelpWindow::ShowSearch() {
    if (m_browser->source().isEmpty())
        ShowContents();
    findChild<QDockWidget*>(QStringLiteral("dckHelpSearch"))->show();
    open(m_browser->source());
    m_search->setFocus();
}

QUrl THelpWindow::CurrentUrl() const {
    return m_browser->source();
}

QList<QPair<QString, QUrl>> THelpWindow::Search(const QString& words) {
    QList<QPair<QString, QUrl>> found;
    // Splits on runs of whitespace and drops empty parts, so blank or all-space input gives no
    // words and an empty result. Each word is matched as a case-insensitive substring: "Alarm
    // SNOO" becomes ["Alarm", "SNOO"], and a page qualifies only if its text contains both.
    const QStringList wanted =
        words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return found;
    for (const HelpPage& page : helpPages()) {
        bool all = true;
        for (const QString& word : wanted)
            all = all && page.text.contains(word, Qt::CaseInsensitive);
        if (all)
            found.append({page.title, page.url});
    }
    return found;
}

void THelpWindow::runSearch() {
    m_results->clear();
    for (const auto& [title, url] : Search(m_search->text())) {
        auto* item = new QListWidgetItem(title, m_results);
        item->setData(Qt::UserRole, url);
    }
}
