#include "TestEnvironment.h"

#include "viewer/ExpandLongPath.h"
#include "viewer/GlimmetArtwork.h"
#include "viewer/GlimmetStart.h"
#include "viewer/ReaderMessage.h"
#include "viewer/TfrmGlimmet.h"
#include "viewer/WallpaperPanel.h"
#include "viewer/WindowPlacement.h"

#include <QClipboard>
#include <QColorSpace>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace glimmet;

namespace {

const QByteArray kOrganizerNote = "Date entered: 14.03.2024\r\n\r\nBuy milk\r\nCall Anna";

QString writeNote(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    TestEnvironment::writeFile(path, bytes);
    return path;
}

// What the memo shows, line by line (the memo's own plain text would turn no-break spaces into
// blanks).
QString shownText(const TfrmGlimmet& window) {
    const auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoNote"));
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

struct Message {
    QString caption;
    QString text;
};

QString glimmetExecutable() {
    return qEnvironmentVariable("DORVANE_BUILD_DIR") + QStringLiteral("/src/viewer/Glimmet");
}

} // namespace

class TestGlimmet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colourBannerAndCaptionByExtension_data();
    void colourBannerAndCaptionByExtension();
    void artworkIsRealPictures_data();
    void artworkIsRealPictures();
    void noteTextShownUnchanged_data();
    void noteTextShownUnchanged();
    void noteCannotBeEdited();
    void startArguments_data();
    void startArguments();
    void unreadableFileReportsTheError();
    void placementOnCursor_data();
    void placementOnCursor();
    void windowKeptOnScreenNearEdges_data();
    void windowKeptOnScreenNearEdges();
    void expandLongPath_data();
    void expandLongPath();
    void closingTheWindowEndsTheProgram();
    void withoutArgumentTheProgramEndsSilently();
    void everyNoteFileOpensItsOwnProcess();

private:
    QList<Message> m_messages;
};

void TestGlimmet::init() {
    m_messages.clear();
    ReaderMessage::SetHandler([this](const QString& caption, const QString& text) {
        m_messages.append({caption, text});
    });
}

void TestGlimmet::cleanup() {
    ReaderMessage::SetHandler({});
}

void TestGlimmet::colourBannerAndCaptionByExtension_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("linkTarget"); // empty: a plain file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<NoteKind>("banner");

    const QColor yellow(255, 255, 66), red(246, 37, 37), grey(206, 206, 206);
    QTest::newRow("important") << "Plan.Note-Important"
                               << ""
                               << "Plan" << red << NoteKind::Important;
    QTest::newRow("normal") << "Plan.Note-Normal"
                            << ""
                            << "Plan" << yellow << NoteKind::Normal;
    QTest::newRow("low") << "Plan.Note-Low"
                         << ""
                         << "Plan" << grey << NoteKind::Low;
    QTest::newRow("lower-case important stays yellow") << "plan.note-important"
                                                       << ""
                                                       << "plan" << yellow << NoteKind::Normal;
    QTest::newRow("upper-case low stays yellow") << "Plan.NOTE-LOW"
                                                 << ""
                                                 << "Plan" << yellow << NoteKind::Normal;
    QTest::newRow("other extension") << "Plan.txt"
                                     << ""
                                     << "Plan" << yellow << NoteKind::Normal;
    QTest::newRow("no extension") << "Plan"
                                  << ""
                                  << "Plan" << yellow << NoteKind::Normal;
    QTest::newRow("dots in the name") << "Trip v1.2.Note-Low"
                                      << ""
                                      << "Trip v1.2" << grey << NoteKind::Low;
    QTest::newRow("name of only removed characters") << ".Note-Important"
                                                     << ""
                                                     << "" << red << NoteKind::Important;
    QTest::newRow("extension only counts at the end")
        << "Plan.Note-Low.txt"
        << ""
        << "Plan.Note-Low" << yellow << NoteKind::Normal;
    QTest::newRow("a link is read by its own name") << "Alias.Note-Important"
                                                    << "target.txt"
                                                    << "Alias" << red << NoteKind::Important;
}

void TestGlimmet::colourBannerAndCaptionByExtension() {
    QFETCH(QString, fileName);
    QFETCH(QString, linkTarget);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(NoteKind, banner);

    TestEnvironment env;
    QString path;
    if (linkTarget.isEmpty()) {
        path = writeNote(env.dataFolder(), fileName, kOrganizerNote);
    } else {
        const QString target = writeNote(env.dataFolder(), linkTarget, kOrganizerNote);
        path = env.path(fileName);
        QVERIFY(QFile::link(target, path));
    }

    const auto window = StartGlimmet({path});
    QVERIFY(window);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(shownText(*window), QString::fromLatin1(kOrganizerNote).replace("\r\n", "\n"));

    // What is painted: the margins and the memo's empty area take the note's colour, and the
    // banner across the top is the kind's picture.
    const QImage shot = window->grab().toImage();
    for (const char* name : {"pnlLeft", "pnlRight", "pnlBottom"}) {
        const auto* panel = window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(panel, name);
        const QPoint centre = panel->mapTo(window.get(), panel->rect().center());
        QCOMPARE(shot.pixelColor(centre), colour);
    }
    const auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("mmoNote"));
    const QPoint emptyArea = memo->viewport()->mapTo(
        window.get(), memo->viewport()->rect().bottomLeft() + QPoint(2, -2));
    QCOMPARE(shot.pixelColor(emptyArea), colour);

    const auto* top = window->findChild<WallpaperPanel*>(QStringLiteral("wppTop"));
    QVERIFY(top);
    QCOMPARE(top->height(), 27);
    const QImage expected = NoteBanner(banner).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = shot.copy(QRect(top->mapTo(window.get(), QPoint(0, 0)), top->size()))
                               .convertToFormat(QImage::Format_RGB32);
    QImage expectedPart = expected.copy(0, 0, top->width(), top->height());
    expectedPart.setColorSpace(painted.colorSpace()); // the picture file's tag is no difference
    QCOMPARE(painted, expectedPart);
}

void TestGlimmet::artworkIsRealPictures_data() {
    QTest::addColumn<NoteKind>("kind");
    QTest::newRow("normal") << NoteKind::Normal;
    QTest::newRow("important") << NoteKind::Important;
    QTest::newRow("low") << NoteKind::Low;
}

void TestGlimmet::artworkIsRealPictures() {
    QFETCH(NoteKind, kind);

    const auto colourCount = [](const QImage& image) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };

    const QImage icon = NoteIcon(kind).pixmap(64, 64).toImage();
    QCOMPARE(icon.size(), QSize(64, 64));
    QVERIFY2(colourCount(icon) > 20, "the icon is a picture, not a plain square");
    const QImage banner = NoteBanner(kind).toImage();
    QCOMPARE(banner.height(), 27);
    QVERIFY(banner.width() >= 215);
    QVERIFY2(colourCount(banner) > 20, "the banner is a picture, not a plain strip");

    // Each kind has its own pictures.
    for (const NoteKind other : {NoteKind::Normal, NoteKind::Important, NoteKind::Low}) {
        if (other == kind)
            continue;
        QVERIFY(NoteIcon(other).pixmap(64, 64).toImage() != icon);
        QVERIFY(NoteBanner(other).toImage() != banner);
    }
}

void TestGlimmet::noteTextShownUnchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("note from the organizer")
        << kOrganizerNote << "Date entered: 14.03.2024\n\nBuy milk\nCall Anna";
    QTest::newRow("TABs and blanks kept")
        << QByteArray("a\tb\t\tc  \r\n\tindented\r\n  ") << "a\tb\t\tc  \n\tindented\n  ";
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x9C\x93 \xE2\x82\xAC")
                           << QString::fromUtf8("Grüße ✓ €");
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 5 \x93q\x94 \x96 \xA0|\x9F\xFF")
                                  << QString::fromUtf8("Café € 5 “q” – \u00A0|Ÿÿ");
    QTest::newRow("Windows-1252 bytes without a character")
        << QByteArray("\x81\x8D\x8F\x90\x9D\xE9")
        << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009Dé");
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e \xE9")
        << QString::fromUtf8("GrÃ¼ÃŸe é");
    QTest::newRow("UTF-8 cut off at the end")
        << QByteArray("abc\xE2\x82") << QString::fromUtf8("abcâ‚");
    QTest::newRow("byte order mark is not text") << QByteArray("\xEF\xBB\xBFhello") << "hello";
    QTest::newRow("CR, LF and CR LF line ends")
        << QByteArray("one\rtwo\nthree\r\nfour") << "one\ntwo\nthree\nfour";
    QTest::newRow("line breaks at the end kept") << QByteArray("x\r\n\r\n") << "x\n\n";
    QTest::newRow("markup stays text")
        << QByteArray("<b>bold</b> &amp; <img src=x>") << "<b>bold</b> &amp; <img src=x>";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestGlimmet::noteTextShownUnchanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    TestEnvironment env;
    const QString path = writeNote(env.dataFolder(), QStringLiteral("Text.Note-Normal"), bytes);
    const QDateTime written = QFileInfo(path).lastModified();
    {
        const auto window = StartGlimmet({path});
        QVERIFY(window);
        QCOMPARE(shownText(*window), shown);
    }
    // The reader never writes the file.
    QCOMPARE(TestEnvironment::readFile(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void TestGlimmet::noteCannotBeEdited() {
    TestEnvironment env;
    const QString path =
        writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    const auto window = StartGlimmet({path});
    QVERIFY(window);
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("mmoNote"));
    const QString before = shownText(*window);

    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Return);
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(shownText(*window), before);
}

void TestGlimmet::startArguments_data() {
    // $DIR stands for the test's data folder, which holds Plan.Note-Low (a note), a folder
    // named Folder.Note-Normal and a link Broken.Note-Low that leads nowhere.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption"); // of the window; empty when none opens
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no argument") << QStringList() << "" << QStringList();
    QTest::newRow("missing file") << QStringList{"$DIR/Gone.Note-Low"} << ""
                                  << QStringList{"File not found!\n\"$DIR/Gone.Note-Low\""};
    QTest::newRow("a folder is no note file")
        << QStringList{"$DIR/Folder.Note-Normal"} << ""
        << QStringList{"File not found!\n\"$DIR/Folder.Note-Normal\""};
    QTest::newRow("link to nothing") << QStringList{"$DIR/Broken.Note-Low"} << ""
                                     << QStringList{"File not found!\n\"$DIR/Broken.Note-Low\""};
    QTest::newRow("empty argument")
        << QStringList{""} << "" << QStringList{"File not found!\n\"\""};
    QTest::newRow("further arguments ignored")
        << QStringList{"$DIR/Plan.Note-Low", "$DIR/Gone.Note-Low"} << "Plan" << QStringList();
    QTest::newRow("only the first argument counts")
        << QStringList{"$DIR/Gone.Note-Low", "$DIR/Plan.Note-Low"} << ""
        << QStringList{"File not found!\n\"$DIR/Gone.Note-Low\""};
}

void TestGlimmet::startArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, caption);
    QFETCH(QStringList, messages);

    TestEnvironment env;
    const QString dir = QDir(env.dataFolder()).absolutePath();
    writeNote(dir, QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    QVERIFY(QDir(dir).mkdir(QStringLiteral("Folder.Note-Normal")));
    QVERIFY(
        QFile::link(dir + QStringLiteral("/nowhere"), dir + QStringLiteral("/Broken.Note-Low")));
    arguments.replaceInStrings(QStringLiteral("$DIR"), dir);
    messages.replaceInStrings(QStringLiteral("$DIR"), dir);

    const auto window = StartGlimmet(arguments);
    QCOMPARE(bool(window), !caption.isEmpty());
    if (window)
        QCOMPARE(window->windowTitle(), caption);
    QStringList shown;
    for (const Message& message : std::as_const(m_messages)) {
        QCOMPARE(message.caption, QStringLiteral("Glimmet"));
        shown << message.text;
    }
    QCOMPARE(shown, messages);
}

void TestGlimmet::unreadableFileReportsTheError() {
    // A socket exists and is no folder, but cannot be opened as a file (even by root).
    TestEnvironment env;
    const QString path = QDir(env.dataFolder()).absoluteFilePath(QStringLiteral("Socket.Note-Low"));
    QLocalServer server;
    QVERIFY2(server.listen(path), qPrintable(server.errorString()));

    const auto window = StartGlimmet({path});
    QVERIFY(!window);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, QStringLiteral("Glimmet"));
    QVERIFY2(m_messages[0].text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
             qPrintable(m_messages[0].text));
}

void TestGlimmet::placementOnCursor_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");

    const QSize note(215, 196);
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("centred on the cursor")
        << QPoint(512, 384) << note << screen << QPoint(405, 286);
    QTest::newRow("near the top left corner") << QPoint(20, 30) << note << screen << QPoint(1, 1);
    QTest::newRow("left and top of exactly 0 become 1")
        << QPoint(107, 98) << note << screen << QPoint(1, 1);
    QTest::newRow("left and top of 2 stay") << QPoint(109, 100) << note << screen << QPoint(2, 2);
    QTest::newRow("right edge just fits") << QPoint(916, 384) << note << screen << QPoint(809, 286);
    QTest::newRow("near the right edge") << QPoint(1000, 384) << note << screen << QPoint(809, 286);
    QTest::newRow("near the bottom edge") << QPoint(512, 760) << note << screen << QPoint(405, 572);
    QTest::newRow("bottom right corner") << QPoint(1023, 767) << note << screen << QPoint(809, 572);
    QTest::newRow("second screen, its left edge")
        << QPoint(1030, 500) << note << QRect(1024, 0, 1280, 1024) << QPoint(1025, 402);
    QTest::newRow("second screen, its bottom right corner")
        << QPoint(2300, 1020) << note << QRect(1024, 0, 1280, 1024) << QPoint(2089, 828);
    QTest::newRow("below a panel at the top")
        << QPoint(20, 40) << note << QRect(0, 32, 1024, 736) << QPoint(1, 33);
    QTest::newRow("window larger than the screen keeps its corner on it")
        << QPoint(100, 75) << QSize(300, 300) << QRect(0, 0, 200, 150) << QPoint(0, 0);
}

void TestGlimmet::placementOnCursor() {
    QFETCH(QPoint, cursor);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(PlaceOnCursor(cursor, size, screen), topLeft);
}

void TestGlimmet::windowKeptOnScreenNearEdges_data() {
    // The cursor as an offset from the screen's bottom right pixel.
    QTest::addColumn<QPoint>("fromBottomRight");
    QTest::addColumn<bool>("touchesRight");
    QTest::addColumn<bool>("touchesBottom");

    QTest::newRow("bottom right corner") << QPoint(0, 0) << true << true;
    QTest::newRow("near the right edge") << QPoint(-20, -300) << true << false;
    QTest::newRow("near the bottom edge") << QPoint(-400, -10) << false << true;
    QTest::newRow("well inside") << QPoint(-400, -300) << false << false;
}

void TestGlimmet::windowKeptOnScreenNearEdges() {
    QFETCH(QPoint, fromBottomRight);
    QFETCH(bool, touchesRight);
    QFETCH(bool, touchesBottom);

    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect area = screen->availableGeometry();
    QVERIFY(area.width() > 500 && area.height() > 400);
    const QPoint cursor = area.bottomRight() + fromBottomRight;
    QCursor::setPos(screen, cursor);
    QCOMPARE(QCursor::pos(), cursor);

    TestEnvironment env;
    const QString path =
        writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    const auto window = StartGlimmet({path});
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QRect frame = window->frameGeometry();
    QVERIFY2(area.contains(frame), "the whole window is on the screen");
    QCOMPARE(frame.right() == area.right(), touchesRight);
    QCOMPARE(frame.bottom() == area.bottom(), touchesBottom);
    // Where it does not touch an edge it is centred on the cursor.
    if (!touchesRight)
        QVERIFY(qAbs(frame.center().x() - cursor.x()) <= 1);
    if (!touchesBottom)
        QVERIFY(qAbs(frame.center().y() - cursor.y()) <= 1);
}

void TestGlimmet::expandLongPath_data() {
    // Paths relative to a folder holding Notes/Plan.Note-Low, Link (a link to Notes) and
    // Notes/Alias.Note-Important (a link to Plan.Note-Low). An empty expected path means the
    // path comes back as given.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("plain path") << "Notes/Plan.Note-Low"
                                << "Notes/Plan.Note-Low";
    QTest::newRow("dot and dot-dot parts") << "Notes/./../Notes/Plan.Note-Low"
                                           << "Notes/Plan.Note-Low";
    QTest::newRow("folder through a link") << "Link/Plan.Note-Low"
                                           << "Notes/Plan.Note-Low";
    QTest::newRow("the file itself a link keeps its name") << "Notes/Alias.Note-Important"
                                                           << "Notes/Alias.Note-Important";
    QTest::newRow("file link through a folder link") << "Link/Alias.Note-Important"
                                                     << "Notes/Alias.Note-Important";
    QTest::newRow("missing file") << "Notes/Gone.Note-Low"
                                  << "";
    QTest::newRow("missing folder on the way") << "Nowhere/../Notes/Plan.Note-Low"
                                               << "";
    QTest::newRow("empty path") << ""
                                << "";
}

void TestGlimmet::expandLongPath() {
    QFETCH(QString, given);
    QFETCH(QString, expanded);

    TestEnvironment env;
    const QString root = QFileInfo(env.dataFolder()).canonicalFilePath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("Notes")));
    writeNote(root + QStringLiteral("/Notes"), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    QVERIFY(QFile::link(root + QStringLiteral("/Notes"), root + QStringLiteral("/Link")));
    QVERIFY(QFile::link(QStringLiteral("Plan.Note-Low"),
                        root + QStringLiteral("/Notes/Alias.Note-Important")));

    // Relative paths, as a file manager may pass them, count from the working folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    const QString result = ExpandLongPath(given);
    QDir::setCurrent(previous);

    QCOMPARE(result, expanded.isEmpty() ? given : root + QLatin1Char('/') + expanded);
}

void TestGlimmet::closingTheWindowEndsTheProgram() {
    TestEnvironment env;
    const QString path =
        writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    const auto window = StartGlimmet({path});
    QVERIFY(window);

    QTimer::singleShot(0, window.get(), &QWidget::close);
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestGlimmet::withoutArgumentTheProgramEndsSilently() {
    // Not even a display is needed to do nothing.
    QProcess glimmet;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    glimmet.setProcessEnvironment(environment);
    glimmet.start(glimmetExecutable(), {});
    QVERIFY2(glimmet.waitForFinished(10000), qPrintable(glimmet.errorString()));
    QCOMPARE(glimmet.exitStatus(), QProcess::NormalExit);
    QCOMPARE(glimmet.exitCode(), 0);
    QCOMPARE(glimmet.readAllStandardOutput(), QByteArray());
    QCOMPARE(glimmet.readAllStandardError(), QByteArray());
}

void TestGlimmet::everyNoteFileOpensItsOwnProcess() {
    TestEnvironment env;
    const QString first =
        writeNote(env.dataFolder(), QStringLiteral("One.Note-Low"), kOrganizerNote);
    const QString second =
        writeNote(env.dataFolder(), QStringLiteral("Two.Note-Important"), kOrganizerNote);

    QProcess one, two;
    one.start(glimmetExecutable(), {first});
    two.start(glimmetExecutable(), {second});
    QVERIFY(one.waitForStarted());
    QVERIFY(two.waitForStarted());
    // Both keep their window open: neither hands its file to the other and ends.
    QVERIFY2(!one.waitForFinished(1500), one.readAllStandardError().constData());
    QVERIFY2(!two.waitForFinished(500), two.readAllStandardError().constData());
    QCOMPARE(one.state(), QProcess::Running);
    QCOMPARE(two.state(), QProcess::Running);
    one.kill();
    two.kill();
    one.waitForFinished();
    two.waitForFinished();
}

QTEST_MAIN(TestGlimmet)
#include "tst_glimmet.moc"
