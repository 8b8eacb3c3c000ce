// The News page with its real browser against a local web server: going to an address, Back
// and Forward, the status texts, the address box following the browser, AutoAdd, the site
// organizer and what it saves, and what a page may not do. Skips where the browser cannot start.
#include "TestEnvironment.h"
#include "TestOrganizer.h"
#include "http_support.h"

#include "news/NewsFile.h"
#include "news/ui/TComboBox98.h"
#include "news/ui/TNewsPage.h"
#include "news/ui/TfrmOrganizeNews.h"
#include "news/ui/TfrmWebBrowser.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QToolBar>
#include <QtTest>

#ifdef DORVANE_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

namespace {

// The test host, noting every status text the page shows.
class RecordingOrganizer : public TestOrganizer {
public:
    // Every text passed to SetStatusMessage is kept here in order, repeats included. StatusText()
    // of the base keeps only the latest one.
    QStringList statusTexts;
    // The base is called after the text is noted, so StatusText() keeps working for the tests.
    void SetStatusMessage(const QString& text) override {
        statusTexts << text;
        TestOrganizer::SetStatusMessage(text);
    }
};

// The News page with its host over a data folder of its own, shown.
class NewsFixture {
public:
    // News.dat is written before the page is created, so the new page starts with these sites and
    // this AutoAdd setting.
    explicit NewsFixture(const QStringList& sites = {}, bool autoAdd = true) {
        NewsSites file;
        file.URLs = sites;
        file.AutoAdd = autoAdd;
        SaveNews(file, newsFile());
        open();
    }
    // m_page is cleared first so it never points at a destroyed page. Resetting the host destroys
    // the page that AddPage made on it, together with its window.
    ~NewsFixture() {
        m_page = nullptr;
        m_host.reset();
    }
    // Destroys the host and the page, then builds new ones over the same env, so the new page
    // reads whatever News.dat the old one left behind.
    void restart() {
        m_page = nullptr;
        m_host.reset();
        open();
    }

    TNewsPage& page() { return *m_page; }
    RecordingOrganizer& host() { return *m_host; }
    QString newsFile() const { return env.path(QStringLiteral("News.dat")); }
    NewsSites saved() const {
        NewsSites sites;
        LoadNews(sites, newsFile());
        return sites;
    }
    // Needs a running browser. NewsBrowser is null when the browser could not start, and
    // initTestCase skips the whole test case in that case.
    QString title() const { return m_page->NewsBrowser->Title(); }

    // Types an address into the address box and presses Enter, as a user does.
    void type(const QString& address) {
        // Selecting all and deleting first clears any text the box already holds, so the address
        // replaces it instead of being appended.
        QLineEdit* edit = m_page->cb98URL->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, address);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The middle of an element of the shown page, in the browser's own coordinates.
    QPoint centreOf(const QString& id) {
        // Stays invalid unless the script answers, so without an answer, or without WebEngine, the
        // point returned is null.
        QVariant result;
#ifdef DORVANE_HAVE_WEBENGINE
        bool done = false;
        // runJavaScript is asynchronous. The callback sets done, and qWaitFor runs the event loop
        // until then, for at most 30 seconds.
        m_page->NewsBrowser->webBrowser->page()->runJavaScript(
            QStringLiteral(
                "(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                "return [r.left+r.width/2, r.top+r.height/2];})()")
                .arg(id),
            [&](const QVariant& value) {
                result = value;
                done = true;
            });
        if (!QTest::qWaitFor([&] { return done; }, 30000))
            qWarning("the page did not answer");
#else
        Q_UNUSED(id);
#endif
        const QVariantList xy = result.toList();
        // The script gives two numbers in CSS pixels from the view's top-left corner, truncated to
        // ints. Any other result gives a null QPoint, which callers can test.
        return xy.size() == 2 ? QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())) : QPoint();
    }
    // Where the browser takes mouse events.
    QWidget* surface() {
#ifdef DORVANE_HAVE_WEBENGINE
        // The view's focus proxy is the child widget that actually receives input, so mouse events
        // sent to the view itself would not reach the page.
        return m_page->NewsBrowser->webBrowser->focusProxy();
#else
        return nullptr;
#endif
    }
    // Clicks a link of the shown page with the mouse, as a user does.
    void clickLink(const QString& id) {
        const QPoint at = centreOf(id);
        // Moving the pointer before clicking gives the page a hover first, as a real pointer
        // would.
        QTest::mouseMove(surface(), at);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
    }
    // Runs script in the shown page.
    void runScript(const QString& script) {
#ifdef DORVANE_HAVE_WEBENGINE
        // The script is started and not waited for; any result is dropped.
        m_page->NewsBrowser->webBrowser->page()->runJavaScript(script);
#else
        Q_UNUSED(script);
#endif
    }

    TestEnvironment env;

private:
    void open() {
        m_host = std::make_unique<RecordingOrganizer>();
        m_page = &m_host->AddPage<TNewsPage>();
        m_host->window().resize(900, 650);
        m_host->window().show();
        // Waiting for the window to be exposed gives real geometry for mouse events. If it fails,
        // only a warning is printed, and later checks fail with their own messages.
        if (!QTest::qWaitForWindowExposed(&m_host->window()))
            qWarning("the page's window did not show");
    }

    std::unique_ptr<RecordingOrganizer> m_host;
    TNewsPage* m_page = nullptr;
};

// Milliseconds allowed for each wait on the browser: loads, status texts and downloads.
constexpr int LoadTimeout = 30000;

// Stands in for the desktop's handlers of addresses: notes what it was asked to open.
class DesktopOpens : public QObject {
    Q_OBJECT
public:
    // Filled by open(), which QDesktopServices calls instead of the desktop's own handler. Emptied
    // in cleanup.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

QByteArray pageHtml(const char* title, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>" + QByteArray(title) + "</title></head><body>" +
           body + "</body></html>";
}

// The sites of a table row: "{web}" stands for the server's address, "{WEB}" for it in
// capitals.
QString expand(QString text, const HttpTestServer& server) {
    // url(QString()) gives the server's root address ending in "/". chopped(1) drops that slash so
    // "{web}/a.html" contains only one.
    const QString web = server.url(QString()).toString().chopped(1);
    // The upper-case form is the same address in other letter case; the AutoAdd rows use it.
    return text.replace(QLatin1String("{web}"), web).replace(QLatin1String("{WEB}"), web.toUpper());
}

QStringList expand(QStringList texts, const HttpTestServer& server) {
    for (QString& text : texts)
        text = expand(text, server);
    return texts;
}

} // namespace

class TestNewsPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void goingToAnAddressLoadsIt();
    void eachWayOfGoingLoadsTheAddress_data();
    void eachWayOfGoingLoadsTheAddress();
    void leavingTheAddressBoxDoesNotGo();
    void backForwardAndRefresh();
    void autoAdd_data();
    void autoAdd();
    void linkForANewWindowOpensInTheSameView();
    void pagesReachOnlyTheWeb_data();
    void pagesReachOnlyTheWeb();
    void failedLoadSaysWhy();
    void downloadAsksWhereToSave();
    void organizerCancelChangesNothingButSaves();
    void organizerOkReplacesTheList();
    void siteListSurvivesARestart();

private:
    HttpTestServer m_server;
    DesktopOpens m_desktop;
};

void TestNewsPage::initTestCase() {
    // Page A links to b.html twice, once plainly and once with target _blank, and once to a binary
    // file, for the navigation, new-window and download tests.
    m_server.addFile(QStringLiteral("a.html"),
                     pageHtml("Page A", "<a id='toB' href='b.html'>to B</a>"
                                        "<a id='popup' href='b.html' target='_blank'>B alone</a>"
                                        "<a id='file' href='report.bin'>report</a>"));
    m_server.addFile(QStringLiteral("b.html"),
                     pageHtml("Page B", "<a id='toA' href='a.html'>to A</a>"));
    // Ten bytes including a zero byte. The explicit length keeps all ten; downloadAsksWhereToSave
    // checks both the size and the content.
    m_server.addFile(QStringLiteral("report.bin"), QByteArray("\x01\x02report\x00\xff", 10));
    // The first three links lead outside the web. toA is an ordinary link, clicked afterwards as a
    // marker.
    m_server.addFile(QStringLiteral("links.html"),
                     pageHtml("Links",
                              "<p><a id='mail' href='mailto:someone@example.com'>mail</a></p>"
                              "<p><a id='custom' href='dorvane-test-launch://run'>run</a></p>"
                              "<p><a id='file' href='file:///etc/hostname'>file</a></p>"
                              "<p><a id='toA' href='a.html'>to A</a></p>"));
    // If the server cannot start, initTestCase fails and no test function runs.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));

    // Whatever the desktop would be asked to open for an address not meant for the browser
    // (its mail program, the program of a protocol) is noted here instead.
    for (const char* scheme : {"mailto", "dorvane-test-launch", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_desktop, "open");

    // Does the browser start here at all?
    NewsFixture probe;
    // Without a browser the whole test case is skipped, with the page's own explanation in the
    // message.
    if (!probe.page().NewsBrowser)
        QSKIP(qPrintable(QStringLiteral("no news browser here: ") +
                         probe.page().lblNoBrowser->text()));
    // A data: address needs no network, so this only checks that the browser can load anything at
    // all.
    probe.page().NewsBrowser->Navigate(QStringLiteral("data:text/html,<title>up</title>"));
    if (!QTest::qWaitFor([&] { return probe.title() == QLatin1String("up"); }, LoadTimeout))
        QSKIP("the news browser does not load pages here");
}

void TestNewsPage::cleanup() {
    m_desktop.urls.clear();
    const bool leftOver = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
    QVERIFY2(!leftOver, "a dialog the test answered was never shown");
}

void TestNewsPage::goingToAnAddressLoadsIt() {
    NewsFixture news;
    // The page starts behind Home; going to an address must bring News to the front.
    QCOMPARE(news.host().CurrentPage(), PageHost::Home);
    const QString address = m_server.url(QStringLiteral("a.html")).toString();
    news.type(address);
    QCOMPARE(news.host().CurrentPage(), PageHost::News);
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(news.host().StatusText(), QStringLiteral("Complete."), LoadTimeout);
    // requests() lists the paths the server was asked for.
    QVERIFY(m_server.requests().contains(QStringLiteral("/a.html")));
    QCOMPARE(news.page().cb98URL->currentText(), address);

    // The browser's events in their order, ending with the finished document.
    const QStringList& texts = news.host().statusTexts;
    // Takes the first "Downloading..." and the last "Download complete.", so repeated texts do not
    // break the order check.
    const qsizetype downloading = texts.indexOf(QStringLiteral("Downloading..."));
    const qsizetype downloaded = texts.lastIndexOf(QStringLiteral("Download complete."));
    QVERIFY2(downloading >= 0 && downloaded > downloading, qPrintable(texts.join(u'|')));
    QCOMPARE(texts.constLast(), QStringLiteral("Complete."));
    QVERIFY2(texts.contains(QStringLiteral("Progress : 100%")), qPrintable(texts.join(u'|')));
    // Every progress text must be exactly "Progress : ", one to three digits and "%".
    for (const QString& text : texts)
        QVERIFY2(
            !text.startsWith(QLatin1String("Progress")) ||
                QRegularExpression(QStringLiteral("^Progress : \\d{1,3}%$")).match(text).hasMatch(),
            qPrintable(text));

    // Pointing at a link shows where it goes.
    const QPoint link = news.centreOf(QStringLiteral("toB"));
    // A null point means the script gave no position for the link.
    QVERIFY(!link.isNull());
    QTest::mouseMove(news.surface(), link);
    // Hovering over the link must show its full address as the status text.
    QTRY_COMPARE_WITH_TIMEOUT(news.host().StatusText(),
                              m_server.url(QStringLiteral("b.html")).toString(), 10000);
}

void TestNewsPage::eachWayOfGoingLoadsTheAddress_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("choosing an entry") << "choose";
    QTest::newRow("double click") << "double click";
}

void TestNewsPage::eachWayOfGoingLoadsTheAddress() {
    QFETCH(QString, how);
    const QString a = m_server.url(QStringLiteral("a.html")).toString();
    const QString b = m_server.url(QStringLiteral("b.html")).toString();
    NewsFixture news({a, b}, false);
    QComboBox* box = news.page().cb98URL;
    // The box holds the two saved sites and lets 25 entries show in its drop-down list.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->maxVisibleItems(), 25);
    if (how == QLatin1String("enter")) {
        news.type(b);
    } else if (how == QLatin1String("choose")) {
        // Enter on the second entry of the dropped-down list.
        box->showPopup();
        // The popup opens asynchronously, so the test waits until its view is visible.
        QTRY_VERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(1, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    } else {
        // Sets the text without pressing Enter, so only the double click in the line edit can
        // start the load.
        box->setEditText(b);
        QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page B"), LoadTimeout);
    QCOMPARE(news.host().CurrentPage(), PageHost::News);
}

void TestNewsPage::leavingTheAddressBoxDoesNotGo() {
    const QStringList sites{m_server.url(QStringLiteral("a.html")).toString(),
                            m_server.url(QStringLiteral("b.html")).toString()};
    NewsFixture news(sites, true);
    // The box holds another entry's text, as after the browser went there; the focus leaves.
    news.page().cb98URL->setEditText(sites[1]);
    // Emitting editingFinished stands for the focus leaving, without needing real focus. Neither
    // the site list nor the current page may change.
    emit news.page().cb98URL->lineEdit()->editingFinished();
    QCOMPARE(news.page().Sites(), sites);
    QCOMPARE(news.host().CurrentPage(), PageHost::Home);
}

void TestNewsPage::backForwardAndRefresh() {
    NewsFixture news;
    const QString a = m_server.url(QStringLiteral("a.html")).toString();
    const QString b = m_server.url(QStringLiteral("b.html")).toString();
    news.type(a);
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    // A link followed in the page: the address box follows.
    news.clickLink(QStringLiteral("toB"));
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page B"), LoadTimeout);
    QTRY_COMPARE(news.page().cb98URL->currentText(), b);

    // Switching to Home first checks that Back brings the News page forward again.
    news.host().ShowPage(PageHost::Home);
    // Found by object name in the toolbar, so the real button's click path is used.
    QTest::mouseClick(news.page().tb97News2->findChild<QWidget*>(QStringLiteral("btnNewsGoBack")),
                      Qt::LeftButton);
    QCOMPARE(news.host().CurrentPage(), PageHost::News);
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    QTRY_COMPARE(news.page().cb98URL->currentText(), a);

    news.page().btnNewsGoForwardClick();
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page B"), LoadTimeout);
    QTRY_COMPARE(news.page().cb98URL->currentText(), b);

    // The request count for /b.html is taken before Refresh. Reaching one more shows that Refresh
    // asked the server again.
    const qsizetype asked = m_server.requests().count(QStringLiteral("/b.html"));
    news.page().btnNewsRefreshClick();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().count(QStringLiteral("/b.html")), asked + 1,
                              LoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(news.host().StatusText(), QStringLiteral("Complete."), LoadTimeout);
}

void TestNewsPage::autoAdd_data() {
    QTest::addColumn<bool>("autoAdd");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("chosen"); // the entry chosen afterwards, -1 for none

    // Both lists have b above a, so moving or adding a shows up at the top.
    const QStringList two{"{web}/b.html", "{web}/a.html"};
    // "{web}" is expanded only when the test runs, because the server's port is known only after
    // it starts.
    QTest::newRow("on: a known address in other letter case moves to the top")
        << true << two << "{WEB}/a.html" << QStringList{"{web}/a.html", "{web}/b.html"} << -1;
    QTest::newRow("on: a new address is added at the top and chosen")
        << true << QStringList{"{web}/b.html"} << "{web}/a.html"
        << QStringList{"{web}/a.html", "{web}/b.html"} << 0;
    QTest::newRow("on: the top address stays") << true << two << "{web}/b.html" << two << -1;
    QTest::newRow("off: a new address is not added")
        << false << QStringList{"{web}/b.html"} << "{web}/a.html" << QStringList{"{web}/b.html"}
        << -1;
    QTest::newRow("off: a known address does not move")
        << false << two << "{WEB}/a.html" << two << -1;
}

void TestNewsPage::autoAdd() {
    QFETCH(bool, autoAdd);
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(int, chosen);
    // The file is written with the expanded sites, and then the page is opened over it.
    NewsFixture news(expand(before, m_server), autoAdd);
    news.type(expand(typed, m_server));
    QCOMPARE(news.page().Sites(), expand(after, m_server));
    // -1 means the box shows the typed text with no entry chosen. The new-address row expects
    // entry 0.
    QCOMPARE(news.page().cb98URL->currentIndex(), chosen);
    // The list on disk follows at once.
    QCOMPARE(news.saved().URLs, expand(after, m_server));
    QCOMPARE(news.saved().AutoAdd, autoAdd);
    // Whatever the list does, the browser goes there.
    QTRY_COMPARE_WITH_TIMEOUT(news.title(),
                              typed.endsWith(QLatin1String("a.html")) ? QStringLiteral("Page A")
                                                                      : QStringLiteral("Page B"),
                              LoadTimeout);
}

void TestNewsPage::linkForANewWindowOpensInTheSameView() {
    NewsFixture news;
    news.type(m_server.url(QStringLiteral("a.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    // Counts the top-level widgets before the click. The same count afterwards shows that target
    // _blank made no new window.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    news.clickLink(QStringLiteral("popup"));
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page B"), LoadTimeout);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

void TestNewsPage::pagesReachOnlyTheWeb_data() {
    QTest::addColumn<QString>("link");
    // An empty refused text skips the status check for rows the engine blocks by itself.
    QTest::addColumn<QString>("refused"); // the status text, empty where the engine stops it
    QTest::newRow("mail program") << "mail"
                                  << "The news browser does not open mailto addresses.";
    QTest::newRow("a desktop protocol")
        << "custom"
        << "The news browser does not open dorvane-test-launch addresses.";
    QTest::newRow("a local file") << "file"
                                  << "";
}

void TestNewsPage::pagesReachOnlyTheWeb() {
    QFETCH(QString, link);
    QFETCH(QString, refused);
    NewsFixture news;
    news.type(m_server.url(QStringLiteral("links.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Links"), LoadTimeout);
    news.clickLink(link);
    // A link clicked after it shows that the first click has been dealt with.
    news.clickLink(QStringLiteral("toA"));
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    // Used only in the failure message.
    const QString opened = QUrl::toStringList(m_desktop.urls).join(QLatin1Char(' '));
    QVERIFY2(m_desktop.urls.isEmpty(), qPrintable(QStringLiteral("opened: ") + opened));
    if (!refused.isEmpty())
        QVERIFY2(news.host().statusTexts.contains(refused),
                 qPrintable(news.host().statusTexts.join(u'|')));
}

void TestNewsPage::failedLoadSaysWhy() {
    // A port nothing listens on any more.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/gone.html").arg(closed.serverPort());
    closed.close();
    NewsFixture news;
    news.type(address);
    QTRY_VERIFY_WITH_TIMEOUT(news.host().StatusText().startsWith(QStringLiteral("Could not load ") +
                                                                 address + QLatin1Char(':')),
                             LoadTimeout);
    // Only "REFUSED" in any letter case is required from the engine's error text.
    QVERIFY2(news.host().StatusText().contains(QLatin1String("REFUSED"), Qt::CaseInsensitive),
             qPrintable(news.host().StatusText()));
    // The address box keeps the address that failed.
    QCOMPARE(news.page().cb98URL->currentText(), address);
}

void TestNewsPage::downloadAsksWhereToSave() {
    NewsFixture news;
    news.type(m_server.url(QStringLiteral("a.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page A"), LoadTimeout);
    // The file name contains a space.
    const QString target = news.env.path(QStringLiteral("saved/my report.bin"));
    // The folder is made first because the file dialog's answer only selects a path.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString suggested;
    // Notes the file name the page suggested, then selects the target and accepts.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        suggested = files->selectedFiles().value(0);
        files->selectFile(target);
        return int(QDialog::Accepted);
    });
    news.clickLink(QStringLiteral("file"));
    // The download finishes asynchronously; the test waits for all ten bytes to be on disk.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() == 10, LoadTimeout);
    QVERIFY2(suggested.endsWith(QLatin1String("/report.bin")), qPrintable(suggested));
    QCOMPARE(TestEnvironment::readFile(target), QByteArray("\x01\x02report\x00\xff", 10));
    QTRY_COMPARE_WITH_TIMEOUT(news.host().StatusText(), QStringLiteral("Saved %1.").arg(target),
                              LoadTimeout);
    // Saving the file does not take the browser away from Page A.
    QCOMPARE(news.title(), QStringLiteral("Page A"));
}

void TestNewsPage::organizerCancelChangesNothingButSaves() {
    const QStringList sites{"http://a.example/", "http://b.example/"};
    NewsFixture news(sites, true);
    // Removing News.dat after the page has loaded shows that the page writes the file even when
    // the organizer is cancelled.
    QFile::remove(news.newsFile());
    // The organizer adds c.example and clears AutoAdd, then is cancelled. Dialogs other than the
    // organizer are accepted here.
    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* organizer = qobject_cast<TfrmOrganizeNews*>(dialog);
        if (!organizer)
            return int(QDialog::Accepted);
        DialogSeam::QueueAnswer([](QDialog* box) {
            // The nested answer assumes the next dialog is the address box.
            static_cast<QInputDialog*>(box)->setTextValue(QStringLiteral("http://c.example/"));
            return int(QDialog::Accepted);
        });
        organizer->btnAddSiteClick();
        organizer->cbAutoAdd->setChecked(false);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(news.page().tb97News1->findChild<QWidget*>(QStringLiteral("btnNewsOrganise")),
                      Qt::LeftButton);
    QCOMPARE(news.page().Sites(), sites);
    QVERIFY(news.page().AutoAdd());
    QVERIFY(QFile::exists(news.newsFile()));
    QCOMPARE(news.saved().URLs, sites);
    QVERIFY(news.saved().AutoAdd);
}

void TestNewsPage::organizerOkReplacesTheList() {
    NewsFixture news({"http://a.example/"}, true);
    // Text that was typed but not gone to must be cleared once the new list is accepted.
    news.page().cb98URL->setEditText(QStringLiteral("typed but not gone to"));
    QStringList shown;
    QStringList many;
    // 200 sites, which is more than the file keeps.
    for (int n = 1; n <= 200; ++n)
        many << QStringLiteral("https://site%1.example/").arg(n);
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* organizer = qobject_cast<TfrmOrganizeNews*>(dialog);
        if (!organizer)
            return int(QDialog::Rejected);
        for (int row = 0; row < organizer->lbURLs->count(); ++row)
            shown << organizer->lbURLs->item(row)->text();
        // The answer replaces the organizer's whole list before accepting it.
        organizer->lbURLs->clear();
        organizer->lbURLs->addItems(many);
        organizer->cbAutoAdd->setChecked(false);
        return int(QDialog::Accepted);
    });
    news.page().btnNewsOrganiseClick();
    QCOMPARE(shown, QStringList{"http://a.example/"});
    QCOMPARE(news.page().Sites(), many);
    QVERIFY(!news.page().AutoAdd());
    // After the list is replaced, no entry is chosen and the box is empty.
    QCOMPARE(news.page().cb98URL->currentIndex(), -1);
    QCOMPARE(news.page().cb98URL->currentText(), QString());
    // The file keeps 151 of them, as it always has.
    const QByteArray file = TestEnvironment::readFile(news.newsFile());
    // The file uses CRLF line endings and carries Count=151 and AutoAdd=0 lines.
    QVERIFY(file.contains("\r\nCount=151\r\n"));
    QVERIFY(file.contains("\r\nAutoAdd=0\r\n"));
    // The first 151 sites are kept, in their order.
    QCOMPARE(news.saved().URLs, many.mid(0, 151));
}

void TestNewsPage::siteListSurvivesARestart() {
    NewsFixture news({"http://a.example/"}, true);
    const QString typed = m_server.url(QStringLiteral("b.html")).toString();
    news.type(typed);
    QTRY_COMPARE_WITH_TIMEOUT(news.title(), QStringLiteral("Page B"), LoadTimeout);
    // After the restart, the address typed before it appears at the top, because AutoAdd added it
    // and the page saved it.
    news.restart();
    QCOMPARE(news.page().Sites(), (QStringList{typed, "http://a.example/"}));
    QVERIFY(news.page().AutoAdd());
}

QTEST_MAIN(TestNewsPage)
#include "tst_news_page.moc"
