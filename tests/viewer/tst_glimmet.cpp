/*
 * Tests the note reader: its colour, banner and caption taken from a note file's extension, how it
 * decodes and shows the text without changing the file, the start arguments and the messages for
 * files it cannot open, where its window lands near the cursor and in cascades, path expansion,
 * command-line parsing, and how its processes behave. In-process tests call StartGlimmet, which
 * gives back a window or none and reports problems through the ReaderMessage handler that init
 * points at m_messages. Process tests start the built reader executable. Tests that need real
 * windows start this test program again under xvfb-run, with a window manager when one is
 * installed, and read the window positions through xwininfo and xprop. init gives each test a
 * runtime folder of its own, so only the windows that test opens take part in cascade placement.
 */
#include "TestEnvironment.h"

#include "viewer/ExpandLongPath.h"
#include "viewer/GlimmetArtwork.h"
#include "viewer/GlimmetCommandLine.h"
#include "viewer/GlimmetStart.h"
#include "viewer/ReaderMessage.h"
#include "viewer/TfrmGlimmet.h"
#include "viewer/WallpaperPanel.h"
#include "viewer/WindowPlacement.h"

#include <QClipboard>
#include <QColorSpace>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace glimmet;

namespace {

// A note with CR LF line ends. The tests expect the memo to show each CR LF as one line break.
const QByteArray kOrganizerNote = "Date entered: 14.03.2024\r\n\r\nBuy milk\r\nCall Anna";

// Gives back the full path of the file it wrote.
QString writeNote(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    TestEnvironment::writeFile(path, bytes);
    return path;
}

// What the memo shows, line by line (the memo's own plain text would turn no-break spaces into
// blanks).
QString shownText(const TfrmGlimmet& window) {
    // Each text block becomes one line, so a file ending in two line breaks shows as three blocks:
    // "x\r\n\r\n" gives "x", "" and "", joined as "x\n\n".
    const auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoNote"));
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

// One message the reader reported through the handler, kept in the order the messages came.
struct Message {
    QString caption;
    QString text;
};

// The reader executable inside the build folder named by the environment.
QString glimmetExecutable() {
    return qEnvironmentVariable("DORVANE_BUILD_DIR") + QStringLiteral("/src/viewer/Glimmet");
}

// A diagonal offset of count cascade steps, where count may be negative. With a step of 24 pixels,
// steps(2) is (48, 48) and steps(-1) is (-24, -24).
QPoint steps(int count) {
    return QPoint(count, count) * kCascadeStep;
}

// Windows a test opens and closes, by their place on the screen.
QList<QPoint> cornersOf(const std::vector<std::unique_ptr<TfrmGlimmet>>& windows) {
    QList<QPoint> corners;
    for (const auto& window : windows)
        if (window)
            corners << window->frameGeometry().topLeft();
    return corners;
}

// Real windows need a window system: the offscreen platform of the other tests knows no
// window of another process. Under X11 the test runs here; otherwise this runs the one test
// function (and data row) again in a process of its own on a private X server of 1024 x 768,
// and says how it went. False when the caller is to go on here.
bool ranOnX11(const char* function) {
    // On any other platform the caller runs the test body itself.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        // QSKIP returns from the function it is written in. Putting it inside a lambda records the
        // skip for the current test and still lets this function return true, which tells the
        // caller to stop.
        [] { QSKIP("xvfb-run is not installed: real windows are not tried"); }();
        return true;
    }
    // QtTest takes "function:tag" on the command line, so the child process runs only this
    // function and this data row.
    QString test = QString::fromLatin1(function);
    if (QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that a run that hangs ends with everything it started (the X
    // server, the window manager, the readers).
    child.setChildProcessModifier([] { ::setpgid(0, 0); });
    // -a picks a free server number, and -s hands the X server one 24-bit screen of 1024 x 768
    // with no TCP listening. The child is this same test program on the xcb platform.
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                          QStringLiteral("-screen 0 1024x768x24 -nolisten tcp"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("-platform"),
                          QStringLiteral("xcb"), test});
    // Waits up to four minutes. A run still going after that is killed, together with its whole
    // process group.
    const bool finished = child.waitForFinished(240000);
    if (!finished) {
        ::kill(-pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // The QVERIFY2 checks run in a lambda so that a failure returns from the lambda only. This
    // function still returns true, and the body is never run on the offscreen platform.
    [&] {
        QVERIFY2(finished, qPrintable(output));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        // The child must report PASS for the function. Exit code 0 alone is not enough: a test the
        // child skipped prints SKIP and also ends with 0.
        const QString passed = QStringLiteral("PASS   : TestGlimmet::%1").arg(function);
        QVERIFY2(output.contains(passed), qPrintable(output));
    }();
    return true;
}

// Gives back standard output only. A program still running after 20 seconds is killed, and
// whatever it had written by then is returned, which may be nothing.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        process.kill();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A top-level window of the X server as the window manager shows it.
struct XWindow {
    QString title;
    QRect client;   // on the screen
    QMargins frame; // the window manager's frame around it, none without one
    // The client rectangle grown by the frame. A client of 215 x 196 at (406, 306) with frame
    // sides 1, 1, 20, 1 (left, right, top, bottom) gives an outer rectangle of 217 x 217 at (405,
    // 286).
    QRect outer() const { return client.marginsAdded(frame); }
};

// The X server's named windows; without the window manager's frame yet when it has none.
QList<XWindow> xWindows() {
    QList<XWindow> windows;
    const QString tree =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    // 0x400005 "Title": ("Glimmet" "Glimmet")  215x196+1+20  +406+306
    // (Windows without a class are not shown: Qt's own helper windows, named after the program.)
    static const QRegularExpression line(
        QStringLiteral(
            R"re(^\s*(0x[0-9a-f]+) "(.*)": \(".*" ".*"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re"),
        QRegularExpression::MultilineOption);
    // The first +x+y in a line is relative to the parent and is ignored. Captures 5 and 6 are the
    // absolute position on the screen, and captures 3 and 4 the size.
    for (auto match = line.globalMatch(tree); match.hasNext();) {
        const auto found = match.next();
        XWindow window;
        window.title = found.captured(2);
        window.client = QRect(found.captured(5).toInt(), found.captured(6).toInt(),
                              found.captured(3).toInt(), found.captured(4).toInt());
        // _NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1   (left, right, top, bottom)
        const QString extents =
            run(QStringLiteral("xprop"),
                {QStringLiteral("-id"), found.captured(1), QStringLiteral("_NET_FRAME_EXTENTS")});
        // The property lists left, right, top, bottom, while QMargins takes left, top, right,
        // bottom, hence the index order 0, 2, 1, 3.
        const QStringList sides = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        // Without exactly four values (no window manager, or a frame not set yet) the frame stays
        // null. framesOf treats a null frame as "not shown yet" when a window manager runs.
        if (sides.size() == 4)
            window.frame = QMargins(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(),
                                    sides[1].trimmed().toInt(), sides[3].trimmed().toInt());
        windows << window;
    }
    return windows;
}

// Asks until the condition holds or the time is up. Each question to the X server starts a
// program, which on a busy machine takes a while: the time counts, not the number of tries.
template <typename Condition>
bool waitUntil(Condition condition, int milliseconds) {
    // A condition that already holds returns at once without any wait. After each 100 ms pause the
    // condition is asked again before the deadline is checked.
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

// The first window whose title matches exactly, or none.
std::optional<XWindow> xWindowTitled(const QString& title) {
    const QList<XWindow> windows = xWindows();
    for (const XWindow& window : windows)
        if (window.title == title)
            return window;
    return std::nullopt;
}

// A window manager on the private X server, when one is installed: the frame it puts around
// a note is part of where the note stands. Without one the windows have no frame.
class WindowManager {
public:
    // Starts openbox when it is found and waits only until the process has started. ready() tells
    // when it has actually taken over the screen.
    WindowManager() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty()) {
            qWarning("openbox is not installed: the windows are tried without a frame");
            return;
        }
        m_process.start(openbox, {});
        m_process.waitForStarted();
    }
    ~WindowManager() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // A window manager has taken the screen over: the root window names its check window, and
    // that window is there and names itself (one left by a window manager that has gone is not).
    static bool ready() {
        // Asks xprop for the check property. Output that names a window id ends with that id as
        // its last space-separated word; any other output gives an empty string.
        const auto checkWindow = [](const QStringList& where) {
            const QString said =
                run(QStringLiteral("xprop"),
                    where + QStringList{QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return said.contains(QStringLiteral("window id")) ? said.section(u' ', -1).trimmed()
                                                              : QString();
        };
        const QString id = checkWindow({QStringLiteral("-root")});
        // The root names a check window, and that window names itself. With id 0x400001 from the
        // root, asking 0x400001 must give 0x400001 back.
        return !id.isEmpty() && checkWindow({QStringLiteral("-id"), id}) == id;
    }

private:
    QProcess m_process;
};

// Note readers started by a test under X, each on one note file, ended with the test.
class Readers {
public:
    // The readers share a runtime folder of their own, so only windows opened through this object
    // count in their placement. QT_QPA_PLATFORM is removed so that an inherited platform setting
    // cannot keep them off the X server.
    explicit Readers(const QString& folder) : m_folder(folder) {
        // A runtime folder of their own: no other reader's windows count.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    // Kills every reader and waits for it, including readers a test already killed, so no note
    // process outlives the test.
    ~Readers() {
        for (const auto& reader : m_readers) {
            reader->kill();
            reader->waitForFinished();
        }
    }
    // Each reader starts in the note folder, so relative arguments count from it, and its output
    // goes to the test log. The pointer belongs to this object and lives as long as it does.
    QProcess* open(const QStringList& arguments) {
        auto reader = std::make_unique<QProcess>();
        reader->setProcessEnvironment(m_environment);
        reader->setWorkingDirectory(m_folder);
        reader->setProcessChannelMode(QProcess::ForwardedChannels);
        reader->start(glimmetExecutable(), arguments);
        m_readers.push_back(std::move(reader));
        return m_readers.back().get();
    }

private:
    QString m_folder;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_readers;
};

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
    void cascadeSteps_data();
    void cascadeSteps();
    void openNotesStandOneStepApart_data();
    void openNotesStandOneStepApart();
    void notesOpenedAtOnceHideNoneOnX11_data();
    void notesOpenedAtOnceHideNoneOnX11();
    void commandLine_data();
    void commandLine();
    void helpAndVersionOnTheTerminal_data();
    void helpAndVersionOnTheTerminal();
    void fileNamesBeginningWithADashOnX11_data();
    void fileNamesBeginningWithADashOnX11();
    void closingTheWindowEndsTheProgram();
    void withoutArgumentTheProgramEndsSilently();
    void everyNoteFileOpensItsOwnProcess();

private:
    // Messages caught by the handler during the current test, in order.
    QList<Message> m_messages;
    // A new runtime folder for each test. m_oldRuntime keeps the previous value so cleanup can put
    // it back.
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_oldRuntime;
};

void TestGlimmet::init() {
    // The windows a test opens are the only note windows open.
    m_runtime = std::make_unique<QTemporaryDir>();
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_messages.clear();
    // The handler records each message instead of showing it, so tests compare captions and texts.
    ReaderMessage::SetHandler([this](const QString& caption, const QString& text) {
        m_messages.append({caption, text});
    });
}

void TestGlimmet::cleanup() {
    // The handler is cleared before the runtime folder is removed. The environment gets its old
    // value back before the folder it pointed to goes away.
    ReaderMessage::SetHandler({});
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    m_runtime.reset();
}

void TestGlimmet::colourBannerAndCaptionByExtension_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("linkTarget"); // empty: a plain file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<NoteKind>("banner");

    // Red goes with Important, grey with Low, and yellow with Normal and with every other
    // extension.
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
    // The extension must match case-sensitively. A lower-case or upper-case form falls back to
    // Normal and yellow.
    QTest::newRow("lower-case important stays yellow") << "plan.note-important"
                                                       << ""
                                                       << "plan" << yellow << NoteKind::Normal;
    QTest::newRow("upper-case low stays yellow") << "Plan.NOTE-LOW"
                                                 << ""
                                                 << "Plan" << yellow << NoteKind::Normal;
    // The caption is the file name without its last extension, whatever that extension is:
    // "Plan.Note-Low.txt" gives "Plan.Note-Low". A name that is only an extension gives an empty
    // caption.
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
    // The link's own name decides the kind and caption; the name of the file it leads to plays no
    // part.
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
        // The link is made in the environment's folder and points at the note in the data folder.
        QVERIFY(QFile::link(target, path));
    }

    const auto window = StartGlimmet({path});
    QVERIFY(window);
    // No message means the note opened without an error.
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(shownText(*window), QString::fromLatin1(kOrganizerNote).replace("\r\n", "\n"));

    // What is painted: the margins and the memo's empty area take the note's colour, and the
    // banner across the top is the kind's picture.
    const QImage shot = window->grab().toImage();
    // The centres of the three side panels show the note's colour.
    for (const char* name : {"pnlLeft", "pnlRight", "pnlBottom"}) {
        const auto* panel = window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(panel, name);
        const QPoint centre = panel->mapTo(window.get(), panel->rect().center());
        QCOMPARE(shot.pixelColor(centre), colour);
    }
    const auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("mmoNote"));
    // A point two pixels inside the bottom-left corner of the memo's viewport lies below the short
    // text, so it shows the memo's background colour.
    const QPoint emptyArea = memo->viewport()->mapTo(
        window.get(), memo->viewport()->rect().bottomLeft() + QPoint(2, -2));
    QCOMPARE(shot.pixelColor(emptyArea), colour);

    const auto* top = window->findChild<WallpaperPanel*>(QStringLiteral("wppTop"));
    QVERIFY(top);
    // The banner panel is 27 pixels high, the same as the banner picture in artworkIsRealPictures.
    QCOMPARE(top->height(), 27);
    // Both images are converted to RGB32, so differences of image format do not count. Only the
    // part of the banner as wide as the panel is compared, so a banner wider than the window is
    // cut off at the right.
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

    // Counts distinct pixel values. A plain fill has one, a drawn picture many.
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
    // The banner is at least as wide as a note window, 215 pixels.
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
    // Tabs and trailing blanks, including those on the last line, reach the memo unchanged.
    QTest::newRow("TABs and blanks kept")
        << QByteArray("a\tb\t\tc  \r\n\tindented\r\n  ") << "a\tb\t\tc  \n\tindented\n  ";
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x9C\x93 \xE2\x82\xAC")
                           << QString::fromUtf8("Grüße ✓ €");
    // A file that is not valid UTF-8 is read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 5 \x93q\x94 \x96 \xA0|\x9F\xFF")
                                  << QString::fromUtf8("Café € 5 “q” – \u00A0|Ÿÿ");
    // Bytes that Windows-1252 leaves without a character become the code point of the same value.
    QTest::newRow("Windows-1252 bytes without a character")
        << QByteArray("\x81\x8D\x8F\x90\x9D\xE9")
        << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009Dé");
    // One invalid byte is enough: the whole file, valid UTF-8 sequences included, is read as
    // Windows-1252.
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e \xE9")
        << QString::fromUtf8("GrÃ¼ÃŸe é");
    // A UTF-8 sequence cut off at the end counts as invalid too.
    QTest::newRow("UTF-8 cut off at the end")
        << QByteArray("abc\xE2\x82") << QString::fromUtf8("abcâ‚");
    // A leading UTF-8 byte order mark is dropped and not shown.
    QTest::newRow("byte order mark is not text") << QByteArray("\xEF\xBB\xBFhello") << "hello";
    // A lone CR, a lone LF and a CR LF each make one line break.
    QTest::newRow("CR, LF and CR LF line ends")
        << QByteArray("one\rtwo\nthree\r\nfour") << "one\ntwo\nthree\nfour";
    QTest::newRow("line breaks at the end kept") << QByteArray("x\r\n\r\n") << "x\n\n";
    QTest::newRow("markup stays text")
        << QByteArray("<b>bold</b> &amp; <img src=x>") << "<b>bold</b> &amp; <img src=x>";
    // An empty file still opens, with an empty memo.
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestGlimmet::noteTextShownUnchanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    TestEnvironment env;
    const QString path = writeNote(env.dataFolder(), QStringLiteral("Text.Note-Normal"), bytes);
    // The modification time is read before the reader opens the file.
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
    // Typing, Backspace, Return, Delete on a full selection and pasting all leave the text as it
    // was. The clipboard is filled so that the paste has something to insert.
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

    // No argument opens nothing and reports nothing.
    QTest::newRow("no argument") << QStringList() << "" << QStringList();
    QTest::newRow("missing file") << QStringList{"$DIR/Gone.Note-Low"} << ""
                                  << QStringList{"File not found!\n\"$DIR/Gone.Note-Low\""};
    // A folder, a link that leads nowhere and an empty argument are all reported as "File not
    // found!" with the argument quoted.
    QTest::newRow("a folder is no note file")
        << QStringList{"$DIR/Folder.Note-Normal"} << ""
        << QStringList{"File not found!\n\"$DIR/Folder.Note-Normal\""};
    QTest::newRow("link to nothing") << QStringList{"$DIR/Broken.Note-Low"} << ""
                                     << QStringList{"File not found!\n\"$DIR/Broken.Note-Low\""};
    QTest::newRow("empty argument")
        << QStringList{""} << "" << QStringList{"File not found!\n\"\""};
    // Only the first argument counts. A missing second file is ignored, and a missing first file
    // is reported even when the second exists.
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
    // An absolute folder, so the reported paths match what the messages expect.
    const QString dir = QDir(env.dataFolder()).absolutePath();
    writeNote(dir, QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    QVERIFY(QDir(dir).mkdir(QStringLiteral("Folder.Note-Normal")));
    QVERIFY(
        QFile::link(dir + QStringLiteral("/nowhere"), dir + QStringLiteral("/Broken.Note-Low")));
    // $DIR is replaced in the arguments and in the expected messages alike.
    arguments.replaceInStrings(QStringLiteral("$DIR"), dir);
    messages.replaceInStrings(QStringLiteral("$DIR"), dir);

    const auto window = StartGlimmet(arguments);
    // A window exists exactly when a caption is expected.
    QCOMPARE(bool(window), !caption.isEmpty());
    if (window)
        QCOMPARE(window->windowTitle(), caption);
    QStringList shown;
    for (const Message& message : std::as_const(m_messages)) {
        // Every message carries the reader's name as its caption.
        QCOMPARE(message.caption, QStringLiteral("Glimmet"));
        shown << message.text;
    }
    QCOMPARE(shown, messages);
}

void TestGlimmet::unreadableFileReportsTheError() {
    // A socket exists and is no folder, but cannot be opened as a file (even by root).
    TestEnvironment env;
    const QString path = QDir(env.dataFolder()).absoluteFilePath(QStringLiteral("Socket.Note-Low"));
    // Listening on a full path makes a Unix socket file there, which exists but cannot be opened
    // as a file.
    QLocalServer server;
    QVERIFY2(server.listen(path), qPrintable(server.errorString()));

    const auto window = StartGlimmet({path});
    QVERIFY(!window);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, QStringLiteral("Glimmet"));
    // Only the start of the message is checked. The system's reason follows it and changes from
    // machine to machine.
    QVERIFY2(m_messages[0].text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
             qPrintable(m_messages[0].text));
}

void TestGlimmet::placementOnCursor_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");

    // The reader's window size, placed on a 1024 x 768 screen unless a row says otherwise.
    const QSize note(215, 196);
    const QRect screen(0, 0, 1024, 768);
    // The top-left is the cursor minus half the size: (512 - 107, 384 - 98) = (405, 286). It is
    // then held inside the screen, where 1024 - 215 = 809 and 768 - 196 = 572 are the largest
    // values.
    QTest::newRow("centred on the cursor")
        << QPoint(512, 384) << note << screen << QPoint(405, 286);
    QTest::newRow("near the top left corner") << QPoint(20, 30) << note << screen << QPoint(1, 1);
    // A left or top that would fall on the screen's own edge, or beyond it, becomes the edge plus
    // one: (107 - 107, 98 - 98) gives (1, 1), while (2, 2) stays.
    QTest::newRow("left and top of exactly 0 become 1")
        << QPoint(107, 98) << note << screen << QPoint(1, 1);
    QTest::newRow("left and top of 2 stay") << QPoint(109, 100) << note << screen << QPoint(2, 2);
    QTest::newRow("right edge just fits") << QPoint(916, 384) << note << screen << QPoint(809, 286);
    QTest::newRow("near the right edge") << QPoint(1000, 384) << note << screen << QPoint(809, 286);
    QTest::newRow("near the bottom edge") << QPoint(512, 760) << note << screen << QPoint(405, 572);
    QTest::newRow("bottom right corner") << QPoint(1023, 767) << note << screen << QPoint(809, 572);
    // The same rules count from the second screen's origin: 1030 - 107 = 923 is left of 1024 and
    // becomes 1025, and 2300 - 107 = 2193 is above 1024 + 1280 - 215 = 2089 and becomes 2089.
    QTest::newRow("second screen, its left edge")
        << QPoint(1030, 500) << note << QRect(1024, 0, 1280, 1024) << QPoint(1025, 402);
    QTest::newRow("second screen, its bottom right corner")
        << QPoint(2300, 1020) << note << QRect(1024, 0, 1280, 1024) << QPoint(2089, 828);
    // The available area starts at y = 32, so a top above it becomes 33.
    QTest::newRow("below a panel at the top")
        << QPoint(20, 40) << note << QRect(0, 32, 1024, 736) << QPoint(1, 33);
    // A window larger than the screen gets the screen's own corner, without the one-pixel step.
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

    // The primary screen of whatever platform the test runs on.
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect area = screen->availableGeometry();
    // The area must be large enough to hold a 215 x 196 note away from both edges.
    QVERIFY(area.width() > 500 && area.height() > 400);
    const QPoint cursor = area.bottomRight() + fromBottomRight;
    // The reader places its window by the cursor, so the test first checks that the platform took
    // the new position.
    QCursor::setPos(screen, cursor);
    QCOMPARE(QCursor::pos(), cursor);

    TestEnvironment env;
    const QString path =
        writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    const auto window = StartGlimmet({path});
    QVERIFY(window);
    // Waits for the window to be shown so that frameGeometry holds its final place.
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
    // Dots are resolved and folder links followed, but a file that is itself a link keeps its own
    // name.
    QTest::newRow("folder through a link") << "Link/Plan.Note-Low"
                                           << "Notes/Plan.Note-Low";
    QTest::newRow("the file itself a link keeps its name") << "Notes/Alias.Note-Important"
                                                           << "Notes/Alias.Note-Important";
    QTest::newRow("file link through a folder link") << "Link/Alias.Note-Important"
                                                     << "Notes/Alias.Note-Important";
    // A missing file gives the path back unchanged. So does a missing folder on the way, even one
    // that ".." would step back out of, since each part must exist.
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
    // The canonical form of the data folder, so that links in the temporary folder's own path
    // match the expanded paths.
    const QString root = QFileInfo(env.dataFolder()).canonicalFilePath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("Notes")));
    writeNote(root + QStringLiteral("/Notes"), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    QVERIFY(QFile::link(root + QStringLiteral("/Notes"), root + QStringLiteral("/Link")));
    // The link's target is relative and resolves inside Notes.
    QVERIFY(QFile::link(QStringLiteral("Plan.Note-Low"),
                        root + QStringLiteral("/Notes/Alias.Note-Important")));

    // Relative paths, as a file manager may pass them, count from the working folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    const QString result = ExpandLongPath(given);
    // The working folder is restored before the comparison, since a failing QCOMPARE returns at
    // once and would leave it changed.
    QDir::setCurrent(previous);

    // An expected path is absolute under the root; an empty one means the given path comes back
    // unchanged.
    QCOMPARE(result, expanded.isEmpty() ? given : root + QLatin1Char('/') + expanded);
}

void TestGlimmet::cascadeSteps_data() {
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QList<QPoint>>("taken");
    QTest::addColumn<int>("steps");

    // A window of 215 x 196 on a screen of 1024 x 768; one step is 24 pixels.
    const QPoint centre(405, 286);
    const QPoint corner(809, 572);
    const auto at = [](QPoint first, int count) { return first + steps(count); };
    QTest::newRow("alone") << centre << QList<QPoint>{} << 0;
    QTest::newRow("others elsewhere") << centre << QList<QPoint>{{10, 10}, {700, 500}} << 0;
    // The result is the number of steps from the first place to the first free one: with the first
    // place and one step down taken the answer is 2, and with the first place and two steps down
    // taken the gap at 1 is used.
    QTest::newRow("first place taken") << centre << QList<QPoint>{centre} << 1;
    QTest::newRow("first two taken") << centre << QList<QPoint>{at(centre, 1), centre} << 2;
    QTest::newRow("a gap is filled") << centre << QList<QPoint>{centre, at(centre, 2)} << 1;
    QTest::newRow("the first place freed again") << centre << QList<QPoint>{at(centre, 1)} << 0;
    // A window less than one step away on each axis still holds the place, while one a whole step
    // away on one axis leaves it free.
    QTest::newRow("a window moved a little still takes the place")
        << centre << QList<QPoint>{centre + QPoint(23, -23)} << 1;
    QTest::newRow("a step away is free") << centre << QList<QPoint>{centre + QPoint(24, 0)} << 0;
    // In the corner a step down leaves the screen, so the cascade goes up instead.
    QTest::newRow("in the bottom right corner upwards") << corner << QList<QPoint>{corner} << -1;
    // From y = 540 the window (196 high) fits one step down on the screen, not two.
    QTest::newRow("near the bottom edge upwards once down is off the screen")
        << QPoint(405, 540) << QList<QPoint>{{405, 540}, {429, 564}} << -1;
    QTest::newRow("down as far as it fits, then up")
        << QPoint(405, 540) << QList<QPoint>{{405, 540}, {429, 564}, {381, 516}} << -2;
    // Places from 20 steps up to 20 steps down are all taken, and the answer falls back to the
    // first place.
    QList<QPoint> diagonal;
    for (int count = -20; count <= 20; ++count)
        diagonal << at(centre, count);
    QTest::newRow("every place taken: the first") << centre << diagonal << 0;
}

void TestGlimmet::cascadeSteps() {
    QFETCH(QPoint, first);
    QFETCH(QList<QPoint>, taken);
    QFETCH(int, steps);
    QCOMPARE(CascadeSteps(first, QSize(215, 196), taken, QRect(0, 0, 1024, 768)), steps);
}

void TestGlimmet::openNotesStandOneStepApart_data() {
    // The cursor as an offset from the screen's centre or its bottom right pixel.
    QTest::addColumn<bool>("fromCorner");
    QTest::addColumn<QPoint>("cursorOffset");
    QTest::addColumn<int>("direction"); // of the second and third note

    QTest::newRow("middle of the screen") << false << QPoint(0, 0) << 1;
    QTest::newRow("bottom right corner") << true << QPoint(0, 0) << -1;
    QTest::newRow("near the right edge") << true << QPoint(-30, -300) << -1;
}

void TestGlimmet::openNotesStandOneStepApart() {
    QFETCH(bool, fromCorner);
    QFETCH(QPoint, cursorOffset);
    QFETCH(int, direction);

    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect area = screen->availableGeometry();
    const QPoint cursor = (fromCorner ? area.bottomRight() : area.center()) + cursorOffset;
    QCursor::setPos(screen, cursor);
    TestEnvironment env;
    const QString path = writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), "x");

    std::vector<std::unique_ptr<TfrmGlimmet>> windows;
    // Three notes from the same file each take the next free place in the chosen direction.
    for (int count = 0; count < 3; ++count) {
        windows.push_back(StartGlimmet({path}));
        QVERIFY(windows.back());
    }
    const QPoint first = windows[0]->frameGeometry().topLeft();
    // The first note stands where PlaceOnCursor puts it for the frame's own size.
    QCOMPARE(first, PlaceOnCursor(cursor, windows[0]->frameGeometry().size(), area));
    QCOMPARE(cornersOf(windows),
             (QList<QPoint>{first, first + steps(direction), first + steps(2 * direction)}));
    for (const auto& window : windows)
        QVERIFY(area.contains(window->frameGeometry()));

    // A closed note's place is the next one's.
    windows[1].reset();
    windows.push_back(StartGlimmet({path}));
    QCOMPARE(windows.back()->frameGeometry().topLeft(), first + steps(direction));
    // A note the user moved away leaves its place free; the record follows the window once it
    // has rested a moment.
    windows[0]->move(area.topLeft() + QPoint(1, 1));
    QTest::qWait(1000);
    windows.push_back(StartGlimmet({path}));
    QCOMPARE(windows.back()->frameGeometry().topLeft(), first);
    // When all are closed, a note opens on the cursor again.
    windows.clear();
    windows.push_back(StartGlimmet({path}));
    QCOMPARE(windows.back()->frameGeometry().topLeft(), first);
}

void TestGlimmet::notesOpenedAtOnceHideNoneOnX11_data() {
    QTest::addColumn<bool>("inTheCorner");
    QTest::addColumn<int>("direction"); // of the second and third note

    QTest::newRow("middle of the screen") << false << 1;
    QTest::newRow("bottom right corner") << true << -1;
}

void TestGlimmet::notesOpenedAtOnceHideNoneOnX11() {
    // The parent process returns here after the child has run the body; the fetches follow because
    // the child gets the data row on its command line.
    if (ranOnX11("notesOpenedAtOnceHideNoneOnX11"))
        return;
    QFETCH(bool, inTheCorner);
    QFETCH(int, direction);

    WindowManager manager;
    // Windows opened before the window manager takes over could be placed without its frame, so
    // the test waits until it is ready.
    if (manager.running())
        QVERIFY(waitUntil(&WindowManager::ready, 20000));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QPoint cursor = inTheCorner ? area.bottomRight() : area.center();
    QCursor::setPos(screen, cursor);

    TestEnvironment env;
    // Four notes of different kinds. The fourth opens later, into the place a killed reader
    // leaves.
    const QStringList names{QStringLiteral("Note one"), QStringLiteral("Note two"),
                            QStringLiteral("Note three"), QStringLiteral("Note four")};
    const QStringList extensions{QStringLiteral(".Note-Low"), QStringLiteral(".Note-Normal"),
                                 QStringLiteral(".Note-Important"), QStringLiteral(".Note-Low")};
    QStringList files;
    for (int index = 0; index < names.size(); ++index)
        files << writeNote(env.dataFolder(), names[index] + extensions[index], kOrganizerNote);

    // The frames of the named windows once all of them are shown (with the window manager's
    // frame, when there is one), in the order of the names; empty until then.
    const auto framesOf = [&](const QStringList& titles) {
        const QList<XWindow> windows = xWindows();
        QList<QRect> frames;
        for (const QString& title : titles) {
            const auto window = std::find_if(windows.begin(), windows.end(),
                                             [&](const XWindow& w) { return w.title == title; });
            if (window == windows.end() || (manager.running() && window->frame.isNull()))
                return QList<QRect>{};
            frames << window->outer();
        }
        return frames;
    };
    // The frames stand one step apart along the diagonal from the first place: centred on the
    // cursor, or in the corner, touching the screen's right and bottom edges.
    const auto firstPlace = [&](QSize size) {
        return inTheCorner ? area.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1)
                           : cursor - QPoint(size.width() / 2, size.height() / 2);
    };
    // Each frame must lie on the diagonal from the first place, a whole number of steps away, and
    // fully on the area. The step counts are compared as sorted lists, since readers started
    // together may take the places in any order.
    const auto arranged = [&](const QList<QRect>& frames, QList<int> expectedSteps) {
        if (frames.isEmpty())
            return false;
        QList<int> found;
        const QPoint first = firstPlace(frames[0].size());
        for (const QRect& frame : frames) {
            const QPoint offset = frame.topLeft() - first;
            if (offset.x() != offset.y() || offset.x() % kCascadeStep != 0 || !area.contains(frame))
                return false;
            found << offset.x() / kCascadeStep;
        }
        std::sort(found.begin(), found.end());
        std::sort(expectedSteps.begin(), expectedSteps.end());
        return found == expectedSteps;
    };
    // The message shown on failure: the cursor and each frame as x,y widthxheight.
    const auto described = [&](const QList<QRect>& frames) {
        QStringList text;
        for (const QRect& frame : frames)
            text << QStringLiteral("%1,%2 %3x%4")
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height());
        return QStringLiteral("cursor %1,%2; frames %3")
            .arg(cursor.x())
            .arg(cursor.y())
            .arg(text.join(QStringLiteral("; ")));
    };

    // Three notes opened at the same moment, as a file manager opens a selection.
    Readers readers(env.dataFolder());
    QList<QProcess*> started;
    for (int index = 0; index < 3; ++index)
        started << readers.open({files[index]});
    const QStringList three = names.mid(0, 3);
    QVERIFY2(waitUntil(
                 [&] {
                     return arranged(framesOf(three), {0, direction, 2 * direction});
                 },
                 20000),
             qPrintable(described(framesOf(three))));

    // A reader that ends without closing its window (killed) leaves its place free.
    const QList<QRect> before = framesOf(three);
    const QPoint first = firstPlace(before[0].size());
    // The titles and the started processes share one order, so the index of the frame one step
    // from the first place also points at its reader.
    qsizetype middle = -1;
    for (qsizetype index = 0; index < before.size(); ++index)
        if (before[index].topLeft() == first + steps(direction))
            middle = index;
    QVERIFY(middle >= 0);
    // A killed reader never closes its window itself, so the next reader must notice that the
    // place's owner has gone.
    started[middle]->kill();
    QVERIFY(started[middle]->waitForFinished());
    QVERIFY(waitUntil([&] { return !xWindowTitled(names[middle]); }, 10000));

    // The fourth note must take the middle place the killed reader left.
    readers.open({files[3]});
    QStringList stillOpen = three;
    stillOpen.removeAt(middle);
    stillOpen << names[3];
    QVERIFY2(waitUntil(
                 [&] {
                     return arranged(framesOf(stillOpen), {0, direction, 2 * direction});
                 },
                 20000),
             qPrintable(described(framesOf(stillOpen))));
    QCOMPARE(framesOf({names[3]}).value(0).topLeft(), first + steps(direction));
}

void TestGlimmet::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("asked"); // help, version, file or error
    QTest::addColumn<QString>("file");  // the file, or a part of the error

    // Rows cover the help and version spellings (help wins even after a file), "--" ending the
    // options, a lone dash as a file name, "--" alone as no file, and unknown options, whose error
    // quotes the name without its dashes.
    QTest::newRow("nothing") << QStringList{} << ""
                             << "";
    QTest::newRow("a file") << QStringList{"/notes/Plan.Note-Low"} << "file"
                            << "/notes/Plan.Note-Low";
    QTest::newRow("further files ignored") << QStringList{"One.Note-Low", "Two.Note-Low"} << "file"
                                           << "One.Note-Low";
    QTest::newRow("an empty name is a file") << QStringList{""} << "file"
                                             << "";
    QTest::newRow("--help") << QStringList{"--help"} << "help"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << "help"
                        << "";
    QTest::newRow("-help") << QStringList{"-help"} << "help"
                           << "";
    QTest::newRow("-?") << QStringList{"-?"} << "help"
                        << "";
    QTest::newRow("help after a file") << QStringList{"Plan.Note-Low", "--help"} << "help"
                                       << "";
    QTest::newRow("--version") << QStringList{"--version"} << "version"
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << "version"
                        << "";
    QTest::newRow("after -- a file named like an option") << QStringList{"--", "--help"} << "file"
                                                          << "--help";
    QTest::newRow("after -- a file beginning with a dash")
        << QStringList{"--", "-x.Note-Low"} << "file"
        << "-x.Note-Low";
    QTest::newRow("a path beginning with ./") << QStringList{"./-x.Note-Low"} << "file"
                                              << "./-x.Note-Low";
    QTest::newRow("a lone dash is a file") << QStringList{"-"} << "file"
                                           << "-";
    QTest::newRow("-- alone") << QStringList{"--"} << ""
                              << "";
    QTest::newRow("unknown option") << QStringList{"-x.Note-Low"} << "error"
                                    << "'x.Note-Low'";
    QTest::newRow("unknown long option") << QStringList{"--bogus", "Plan.Note-Low"} << "error"
                                         << "'bogus'";
}

void TestGlimmet::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, asked);
    QFETCH(QString, file);

    // The arguments come without a program name.
    const GlimmetCommandLine line = GlimmetCommandLine::Parse(arguments);
    QCOMPARE(line.help, asked == QLatin1String("help"));
    QCOMPARE(line.version, asked == QLatin1String("version"));
    QCOMPARE(line.error.isEmpty(), asked != QLatin1String("error"));
    if (asked == QLatin1String("error"))
        QVERIFY2(line.error.contains(file), qPrintable(line.error));
    if (asked == QLatin1String("file")) {
        QVERIFY(line.hasFile);
        QCOMPARE(line.file, file);
    } else if (asked.isEmpty()) {
        QVERIFY(!line.hasFile);
    }
}

void TestGlimmet::helpAndVersionOnTheTerminal_data() {
    QTest::addColumn<QStringList>("arguments");
    // Without a display the help and version output must still come out, so the process gets no
    // window system.
    QTest::addColumn<bool>("display"); // help and version must do without one
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");

    const QString usage = GlimmetCommandLine::UsageText();
    // The version macro is joined to the literal by the compiler.
    const QString version = QStringLiteral("Glimmet " GLIMMET_VERSION "\n");
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << usage << "";
    QTest::newRow("-h with a file")
        << QStringList{"-h", "Plan.Note-Low"} << false << 0 << usage << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << "";
    // Qt's own options, such as -platform with its value, are passed over before -v is found.
    QTest::newRow("version among Qt's options")
        << QStringList{"-platform", "offscreen", "-v"} << false << 0 << version << "";
    // An unknown option writes its error and a hint to standard error, leaves standard output
    // empty and ends with code 2.
    QTest::newRow("unknown option")
        << QStringList{"--bogus", "Plan.Note-Low"} << true << 2 << ""
        << "Glimmet: Unknown option 'bogus'.\nTry \"Glimmet --help\" for more information.\n";
}

void TestGlimmet::helpAndVersionOnTheTerminal() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess glimmet;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves the process no display to use.
    if (!display)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
    glimmet.setProcessEnvironment(environment);
    glimmet.start(glimmetExecutable(), arguments);
    QVERIFY2(glimmet.waitForFinished(10000), qPrintable(glimmet.errorString()));
    QCOMPARE(glimmet.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(glimmet.readAllStandardError()), errors);
    QCOMPARE(QString::fromLocal8Bit(glimmet.readAllStandardOutput()), output);
    QCOMPARE(glimmet.exitCode(), exitCode);
}

void TestGlimmet::fileNamesBeginningWithADashOnX11_data() {
    // Run in the folder of the note file.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("after --") << "-x.Note-Low" << QStringList{"--", "-x.Note-Low"};
    QTest::newRow("a path") << "-x.Note-Low" << QStringList{"./-x.Note-Low"};
    QTest::newRow("named like an option of the reader") << "--help" << QStringList{"--", "--help"};
    QTest::newRow("named like an option of Qt") << "-reverse" << QStringList{"--", "-reverse"};
}

void TestGlimmet::fileNamesBeginningWithADashOnX11() {
    if (ranOnX11("fileNamesBeginningWithADashOnX11"))
        return;
    QFETCH(QString, fileName);
    QFETCH(QStringList, arguments);

    TestEnvironment env;
    writeNote(env.dataFolder(), fileName, kOrganizerNote);
    Readers readers(env.dataFolder());
    QProcess* reader = readers.open(arguments);
    // NoteCaption gives the title the reader's window will carry.
    const QString caption = NoteCaption(fileName);
    // The note's window, not a message about a missing file, nor a silent end.
    QVERIFY2(waitUntil([&] { return bool(xWindowTitled(caption)); }, 20000),
             qPrintable(reader->state() == QProcess::Running ? QStringLiteral("still running")
                                                             : QStringLiteral("ended")));
}

void TestGlimmet::closingTheWindowEndsTheProgram() {
    TestEnvironment env;
    const QString path =
        writeNote(env.dataFolder(), QStringLiteral("Plan.Note-Low"), kOrganizerNote);
    const auto window = StartGlimmet({path});
    QVERIFY(window);

    // The single shot fires only once exec below runs the event loop, and it closes the note
    // window.
    QTimer::singleShot(0, window.get(), &QWidget::close);
    QTimer stuck;
    stuck.setSingleShot(true);
    // If closing the window does not end the loop, this timer ends it with 1 after ten seconds, so
    // the test fails instead of hanging.
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestGlimmet::withoutArgumentTheProgramEndsSilently() {
    // Not even a display is needed to do nothing.
    QProcess glimmet;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display variables: with nothing to open, the reader must end without needing a window
    // system.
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
    // Both readers are killed and waited for so that neither outlives the test.
    one.kill();
    two.kill();
    one.waitForFinished();
    two.waitForFinished();
}

QTEST_MAIN(TestGlimmet)
#include "tst_glimmet.moc"
