/*
 * Checks how LoadNews and SaveNews read and write the News.dat site list. The file has an
 * Addresses section with numbered URL keys and a General section with Count and AutoAdd.
 * Data-driven rows pair raw file bytes with the URLs and AutoAdd value they must give on load, and
 * site lists with the exact bytes they must give on save. Each test builds its own TestEnvironment
 * and file path. Other tests cover the 151-site cap, a missing file and a NUL byte inside the
 * file.
 */
#include "TestEnvironment.h"

#include "news/NewsFile.h"
#include "storage/DataFileError.h"

#include <QtTest>

class TestNewsFile : public QObject {
    Q_OBJECT

private slots:
    void loadsTheSiteList_data();
    void loadsTheSiteList();
    void savesTheSiteList_data();
    void savesTheSiteList();
    void keepsAtMost151Sites();
    void missingFileLoadsNoSitesWithAutoAdd();
    void nulByteRaisesAndKeepsWhatWasRead();
};

void TestNewsFile::loadsTheSiteList_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("autoAdd");

    // Has the blank first line and CR LF endings that SaveNews writes (see savesTheSiteList).
    QTest::newRow("as written")
        << QByteArray("\r\n[Addresses]\r\nURL1=https://a.example/\r\nURL2=https://b.example/\r\n"
                      "\r\n[General]\r\nCount=2\r\nAutoAdd=0\r\n")
        << QStringList{"https://a.example/", "https://b.example/"} << false;
    QTest::newRow("AutoAdd missing is on")
        << QByteArray("[General]\nCount=0\n") << QStringList{} << true;
    // A value that is not a number counts as missing, so AutoAdd stays on. The next row shows that
    // "0x0" is parsed as hexadecimal zero and turns it off.
    QTest::newRow("AutoAdd not a number is on")
        << QByteArray("[General]\nAutoAdd=no\n") << QStringList{} << true;
    QTest::newRow("AutoAdd in hexadecimal")
        << QByteArray("[General]\nAutoAdd=0x0\n") << QStringList{} << false;
    // A quoted value is decoded on load, as the expected address shows.
    QTest::newRow("addresses are decoded")
        << QByteArray("[Addresses]\nURL1=\"http://q.example/?a=\x02"
                      "b\x02\"\n"
                      "[General]\nCount=1\n")
        << QStringList{"http://q.example/?a=\"b\""} << true;
    // Both a missing key (URL3) and an empty value are skipped without ending the scan: URL1..URL5
    // give only "a" and "d".
    QTest::newRow("empty and missing entries are skipped")
        << QByteArray("[Addresses]\nURL1=a\nURL2=\nURL4=d\nURL5=\"\"\n[General]\nCount=5\n")
        << QStringList{"a", "d"} << true;
    QTest::newRow("entries past Count are not read")
        << QByteArray("[Addresses]\nURL1=a\nURL2=b\n[General]\nCount=1\n") << QStringList{"a"}
        << true;
    QTest::newRow("Count missing reads every entry")
        << QByteArray("[Addresses]\nURL1=a\n") << QStringList{"a"} << true;
    // "2O" ends in the letter O, so it is not a number and every entry is read, as when Count is
    // missing.
    QTest::newRow("Count not a number reads every entry")
        << QByteArray("[Addresses]\nURL1=a\nURL2=b\n[General]\nCount=2O\n") << QStringList{"a", "b"}
        << true;
    // A Count far beyond the entries present still gives only the two entries that exist.
    QTest::newRow("Count of two billion stops at the last entry")
        << QByteArray("[Addresses]\nURL1=a\nURL2=b\n[General]\nCount=2000000000\n")
        << QStringList{"a", "b"} << true;
    // With the row below: section names match in any case, but key names must match exactly, so
    // "url1" and "autoadd" are ignored.
    QTest::newRow("lower-case sections")
        << QByteArray("[addresses]\nURL1=a\n[general]\nCount=1\nAutoAdd=0\n") << QStringList{"a"}
        << false;
    QTest::newRow("wrong-case keys do not match")
        << QByteArray("[Addresses]\nurl1=a\nURL2=b\n[General]\nCount=2\nautoadd=0\n")
        << QStringList{"b"} << true;
    // The byte E9 is not valid UTF-8, so the file is read as Windows-1252 and gives "é".
    QTest::newRow("Windows-1252")
        << QByteArray("[Addresses]\nURL1=http://caf\xE9.example/\n[General]\nCount=1\n")
        << QStringList{QString::fromUtf8("http://café.example/")} << true;
    // This is the stub that loading a missing file writes (see
    // missingFileLoadsNoSitesWithAutoAdd). It loads as no sites, with AutoAdd on.
    QTest::newRow("a file saved by a load only")
        << QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n") << QStringList{} << true;
}

void TestNewsFile::loadsTheSiteList() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, urls);
    QFETCH(bool, autoAdd);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    TestEnvironment::writeFile(path, file);
    NewsSites sites;
    // Both fields start out set to something other than the expected result, so the checks prove
    // that LoadNews replaces them rather than leaving them as they were.
    sites.URLs = {QStringLiteral("left over")};
    sites.AutoAdd = !autoAdd;
    LoadNews(sites, path);
    QCOMPARE(sites.URLs, urls);
    QCOMPARE(sites.AutoAdd, autoAdd);
}

void TestNewsFile::savesTheSiteList_data() {
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("autoAdd");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("addresses, then the count and AutoAdd")
        << QStringList{"https://a.example/", "https://b.example/x?y=1;z"} << true
        << QByteArray(
               "\r\n[Addresses]\r\nURL1=https://a.example/\r\n"
               "URL2=https://b.example/x?y=1;z\r\n\r\n[General]\r\nCount=2\r\nAutoAdd=1\r\n");
    // Empty URLs are left out and the rest are numbered with no gaps: URL1=a, URL2=b, and Count=2
    // counts only what was written.
    QTest::newRow("empty entries are skipped and not numbered")
        << QStringList{"", "a", "", "b"} << false
        << QByteArray("\r\n[Addresses]\r\nURL1=a\r\nURL2=b\r\n\r\n[General]\r\nCount=2\r\n"
                      "AutoAdd=0\r\n");
    QTest::newRow("no addresses") << QStringList{} << true
                                  << QByteArray("\r\n[General]\r\nCount=0\r\nAutoAdd=1\r\n");
    QTest::newRow("addresses are stored unencoded, in UTF-8")
        << QStringList{QString::fromUtf8("http://café.example/\"q\"")} << true
        << QByteArray("\r\n[Addresses]\r\nURL1=http://caf\xC3\xA9.example/\"q\"\r\n\r\n"
                      "[General]\r\nCount=1\r\nAutoAdd=1\r\n");
    QTest::newRow("a line break cannot start a section")
        << QStringList{"http://a\r\n[General]\r\nCount=9"} << true
        << QByteArray("\r\n[Addresses]\r\nURL1=http://a  [General]  Count=9\r\n\r\n"
                      "[General]\r\nCount=1\r\nAutoAdd=1\r\n");
}

void TestNewsFile::savesTheSiteList() {
    QFETCH(QStringList, urls);
    QFETCH(bool, autoAdd);
    QFETCH(QByteArray, file);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    // An existing file comes first, so the exact comparison below proves that SaveNews replaces
    // the whole file rather than adding to it.
    TestEnvironment::writeFile(path, "an old file\r\n");
    SaveNews(NewsSites{urls, autoAdd}, path);
    QCOMPARE(TestEnvironment::readFile(path), file);
}

void TestNewsFile::keepsAtMost151Sites() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    NewsSites sites;
    // 200 sites are saved, but only the first 151 are written: Count=151, the last key is URL151,
    // and loading gives back the first 151.
    for (int n = 1; n <= 200; ++n)
        sites.URLs << QStringLiteral("https://site%1.example/").arg(n);
    SaveNews(sites, path);
    const QByteArray saved = TestEnvironment::readFile(path);
    QVERIFY(saved.contains("\r\nCount=151\r\n"));
    QVERIFY(saved.contains("\r\nURL151=https://site151.example/\r\n"));
    QVERIFY(!saved.contains("URL152"));

    NewsSites loaded;
    LoadNews(loaded, path);
    QCOMPARE(loaded.URLs, sites.URLs.mid(0, 151));
}

void TestNewsFile::missingFileLoadsNoSitesWithAutoAdd() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    NewsSites sites;
    sites.AutoAdd = false;
    LoadNews(sites, path);
    QCOMPARE(sites.URLs, QStringList());
    QCOMPARE(sites.AutoAdd, true);
    // Loading a missing file also creates it, holding only the FlushCache stub.
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestNewsFile::nulByteRaisesAndKeepsWhatWasRead() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    // The NUL comes right after "URL2=b". LoadNews throws DataFileError, yet keeps what it read
    // before the NUL: AutoAdd=0 from General, then "a" and "b". The check at the end shows the
    // file on disk is left as it was.
    QByteArray original = "[General]\nCount=3\nAutoAdd=0\n[Addresses]\nURL1=a\nURL2=b";
    original += '\0';
    original += "\nURL3=c\n";
    TestEnvironment::writeFile(path, original);
    NewsSites sites;
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadNews(sites, path));
    QCOMPARE(sites.URLs, (QStringList{"a", "b"}));
    QCOMPARE(sites.AutoAdd, false);
    QCOMPARE(TestEnvironment::readFile(path), original);
}

QTEST_GUILESS_MAIN(TestNewsFile)
#include "tst_news_file.moc"
