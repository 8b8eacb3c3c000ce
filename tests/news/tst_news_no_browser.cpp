// The News page when its browser cannot start (here: Qt WebEngine's helper program is not where
// it is looked for; a build without Qt WebEngine behaves the same): it says so, its browser
// commands do nothing, and the site list is left alone by them.
#include "TestEnvironment.h"
#include "TestOrganizer.h"

#include "news/NewsFile.h"
#include "news/ui/TComboBox98.h"
#include "news/ui/TNewsPage.h"
#include "news/ui/TfrmOrganizeNews.h"
#include "storage/ui/DialogSeam.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class TestNewsNoBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pageSaysTheBrowserIsMissing();
    void commandsDoNothing_data();
    void commandsDoNothing();
    void organizerStillWorks();
};

void TestNewsNoBrowser::initTestCase() {
    // Before any browser could be made in this process.
    qputenv("QTWEBENGINEPROCESS_PATH",
            QByteArray(DORVANE_BINARY_DIR "/no-such/QtWebEngineProcess"));
}

void TestNewsNoBrowser::pageSaysTheBrowserIsMissing() {
    TestEnvironment env;
    TestOrganizer host;
    TNewsPage& page = host.AddPage<TNewsPage>();
    host.window().show();
    host.ShowPage(PageHost::News);
    QVERIFY(!page.NewsBrowser);
    QVERIFY(page.lblNoBrowser);
    QVERIFY(page.lblNoBrowser->isVisible());
    const QString text = page.lblNoBrowser->text();
    QVERIFY2(text.startsWith(QLatin1String("The news browser is not available")), qPrintable(text));
    // How to get it.
    QVERIFY2(text.contains(QLatin1String("install Qt WebEngine")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("qt6-webengine-dev")), qPrintable(text));
}

void TestNewsNoBrowser::commandsDoNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Enter in the address box") << "enter";
    QTest::newRow("Back") << "back";
    QTest::newRow("Forward") << "forward";
    QTest::newRow("Stop") << "stop";
    QTest::newRow("Refresh") << "refresh";
}

void TestNewsNoBrowser::commandsDoNothing() {
    QFETCH(QString, command);
    TestEnvironment env;
    NewsSites sites;
    sites.URLs = {QStringLiteral("http://a.example/")};
    SaveNews(sites, env.path(QStringLiteral("News.dat")));
    {
        TestOrganizer host;
        TNewsPage& page = host.AddPage<TNewsPage>();
        // As the load left it.
        const QByteArray before = TestEnvironment::readFile(env.path(QStringLiteral("News.dat")));
        host.window().show();
        QVERIFY(page.AutoAdd());
        QLineEdit* edit = page.cb98URL->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("http://new.example/"));
        if (command == QLatin1String("enter"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (command == QLatin1String("back"))
            page.btnNewsGoBackClick();
        else if (command == QLatin1String("forward"))
            page.btnNewsGoForwardClick();
        else if (command == QLatin1String("stop"))
            page.btnNewsStopClick();
        else
            page.btnNewsRefreshClick();
        // The page comes to the front; nothing else happens.
        QCOMPARE(host.CurrentPage(), PageHost::News);
        QCOMPARE(page.Sites(), QStringList{"http://a.example/"});
        QCOMPARE(TestEnvironment::readFile(env.path(QStringLiteral("News.dat"))), before);
        QCOMPARE(host.StatusText(), QString());
    }
}

void TestNewsNoBrowser::organizerStillWorks() {
    TestEnvironment env;
    TestOrganizer host;
    TNewsPage& page = host.AddPage<TNewsPage>();
    DialogSeam::QueueAnswer([](QDialog* dialog) {
        auto* organizer = qobject_cast<TfrmOrganizeNews*>(dialog);
        if (!organizer)
            return int(QDialog::Rejected);
        DialogSeam::QueueAnswer(int(QDialog::Accepted)); // the preset "http://" as it is
        organizer->btnAddSiteClick();
        return int(QDialog::Accepted);
    });
    page.btnNewsOrganiseClick();
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    QCOMPARE(page.Sites(), QStringList{"http://"});
    NewsSites saved;
    LoadNews(saved, env.path(QStringLiteral("News.dat")));
    QCOMPARE(saved.URLs, QStringList{"http://"});
}

QTEST_MAIN(TestNewsNoBrowser)
#include "tst_news_no_browser.moc"
