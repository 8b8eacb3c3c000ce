// The note file types as the desktop sees them once the organizer has registered them: each
// type is known by its extension, shows its own icon, opens with the note reader, and opening a
// note file the way a file manager does starts the reader with that file.
#include "TestEnvironment.h"
#include "notes_ui_support.h"

#include "notes/NoteDiskFile.h"
#include "shell/NoteFileTypes.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kDesktopEntry = QStringLiteral("dorvane98-glimmet.desktop");

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        return QStringLiteral("<%1 did not finish>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The note reader of this build, where the organizer finds it.
QString readerBesideTheOrganizer() {
    return qEnvironmentVariable("DORVANE_BUILD_DIR") + QStringLiteral("/src/viewer/Glimmet");
}

// One of Glimmet's pictures in the source tree.
QString artwork(const QString& name) {
    return qEnvironmentVariable("DORVANE_SOURCE_DIR") + QStringLiteral("/resources/viewer/") +
           name + QStringLiteral(".png");
}

// The processes whose command line is exactly arguments.
QList<qint64> processesRunning(const QStringList& arguments) {
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = cmdline.readAll();
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        QStringList parts;
        for (const QByteArray& part : bytes.split('\0'))
            parts << QFile::decodeName(part);
        if (parts == arguments)
            found << pid;
    }
    return found;
}

bool ended(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = status.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

} // namespace

class TestNoteFileTypes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachTypeOpensWithTheReader_data();
    void eachTypeOpensWithTheReader();
    void eachImportanceShowsItsOwnIcon_data();
    void eachImportanceShowsItsOwnIcon();
    void anIconCacheIsRebuiltWithTheIcons();
    void openingANoteStartsTheReader_data();
    void openingANoteStartsTheReader();

private:
    // Registers the types for reader in a data folder of the test's own and waits until the
    // desktop's caches know them.
    void registerFor(const QString& reader);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    QByteArray m_oldDataHome;
    QList<qint64> m_started;
};

void TestNoteFileTypes::init() {
    if (tool("update-mime-database").isEmpty() || tool("update-desktop-database").isEmpty())
        QSKIP("shared-mime-info and desktop-file-utils are needed to register file types");
    m_env = std::make_unique<TestEnvironment>();
    m_dataHome = std::make_unique<QTemporaryDir>();
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
}

void TestNoteFileTypes::cleanup() {
    for (qint64 pid : std::as_const(m_started))
        ::kill(pid_t(pid), SIGTERM);
    for (qint64 pid : std::as_const(m_started))
        QTRY_VERIFY_WITH_TIMEOUT(ended(pid), 10000);
    m_started.clear();
    QIcon::setThemeSearchPaths({});
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    m_dataHome.reset();
    m_env.reset();
}

void TestNoteFileTypes::registerFor(const QString& reader) {
    NoteFileTypes::Register(reader);
    const QString home = m_dataHome->path();
    QCOMPARE(NoteFileTypes::DesktopEntryPath(),
             home + QStringLiteral("/applications/") + kDesktopEntry);
    // The caches are rebuilt by the desktop's own tools, which run on their own.
    const QString mimeCache = home + QStringLiteral("/mime/mime.cache");
    const QString appCache = home + QStringLiteral("/applications/mimeinfo.cache");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mimeCache), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        TestEnvironment::readFile(appCache).contains("application/x-dorvane98-note-low"), 20000);
}

void TestNoteFileTypes::eachTypeOpensWithTheReader_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("important") << ".Note-Important"
                               << "application/x-dorvane98-note-important";
    QTest::newRow("normal") << ".Note-Normal"
                            << "application/x-dorvane98-note-normal";
    QTest::newRow("low") << ".Note-Low"
                         << "application/x-dorvane98-note-low";
    // The desktop matches the extension in any case; the reader then shows it as normal.
    QTest::newRow("lower case") << ".note-important"
                                << "application/x-dorvane98-note-important";
}

void TestNoteFileTypes::eachTypeOpensWithTheReader() {
    QFETCH(QString, extension);
    QFETCH(QString, mimeType);
    registerFor(readerBesideTheOrganizer());

    if (tool("xdg-mime").isEmpty())
        QSKIP("xdg-utils is not installed");
    QCOMPARE(run(tool("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType}),
             kDesktopEntry);

    if (tool("gio").isEmpty())
        QSKIP("gio is not installed: the type of a file is not asked");
    const QString file = m_env->path(QStringLiteral("Plan") + extension);
    TestEnvironment::writeFile(file, "Date entered: 1/2/24\r\n\r\nText");
    QCOMPARE(run(tool("gio"), {QStringLiteral("info"), QStringLiteral("--attributes"),
                               QStringLiteral("standard::content-type"), file})
                 .section(u'\n', -1)
                 .section(QStringLiteral(": "), 1),
             mimeType);
}

void TestNoteFileTypes::eachImportanceShowsItsOwnIcon_data() {
    QTest::addColumn<QString>("mimeType"); // empty: the reader's own icon
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<QString>("picture"); // of the note reader

    QTest::newRow("important") << "application/x-dorvane98-note-important"
                               << "application-x-dorvane98-note-important"
                               << "note-important";
    QTest::newRow("normal") << "application/x-dorvane98-note-normal"
                            << "application-x-dorvane98-note-normal"
                            << "note-normal";
    QTest::newRow("low") << "application/x-dorvane98-note-low"
                         << "application-x-dorvane98-note-low"
                         << "note-low";
    QTest::newRow("the reader") << ""
                                << "dorvane98-glimmet"
                                << "note-normal";
}

void TestNoteFileTypes::eachImportanceShowsItsOwnIcon() {
    QFETCH(QString, mimeType);
    QFETCH(QString, iconName);
    QFETCH(QString, picture);
    registerFor(readerBesideTheOrganizer());
    const QString home = m_dataHome->path();

    // The desktop's MIME database names the icon of each type, and the reader's entry its own.
    if (mimeType.isEmpty()) {
        QVERIFY(TestEnvironment::readFile(NoteFileTypes::DesktopEntryPath())
                    .contains("\nIcon=" + iconName.toUtf8() + '\n'));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(TestEnvironment::readFile(home + QStringLiteral("/mime/icons"))
                                     .split('\n')
                                     .contains((mimeType + u':' + iconName).toUtf8()),
                                 20000);
    }

    // The icon theme finds the name among the user's icons, as a file manager looks it up, in
    // the small size of a list and the large one of a folder view, and it is Glimmet's picture.
    const QString systemIcons = QStringLiteral("/usr/share/icons");
    if (!QFile::exists(systemIcons + QStringLiteral("/hicolor/index.theme")))
        QSKIP("hicolor-icon-theme is not installed: no icon theme to look the icons up in");
    QIcon::setThemeSearchPaths({home + QStringLiteral("/icons"), systemIcons});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = QIcon::fromTheme(iconName);
    QVERIFY2(!icon.isNull(), qPrintable(iconName));
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(64, 64)),
             qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
    // Compared as drawn on the screen (premultiplied): the faint shadow pixels then match.
    QImage expected = QImage(artwork(picture)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!expected.isNull());
    const QImage found =
        icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    expected.setColorSpace(found.colorSpace()); // the picture file's tag is no difference
    QCOMPARE(found, expected);
    QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
}

void TestNoteFileTypes::anIconCacheIsRebuiltWithTheIcons() {
    // A desktop that keeps a cache of the user's icons reads the icons from it alone.
    const QString cacheTool = tool("gtk-update-icon-cache");
    if (cacheTool.isEmpty())
        QSKIP("gtk-update-icon-cache is not installed");
    const QString theme = NoteFileTypes::IconThemeFolder();
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/16x16/apps")));
    TestEnvironment::writeFile(theme + QStringLiteral("/16x16/apps/other-program.png"),
                               TestEnvironment::readFile(artwork(QStringLiteral("note-low"))));
    run(cacheTool, {QStringLiteral("--force"), QStringLiteral("--ignore-theme-index"),
                    QStringLiteral("--quiet"), theme});
    const QString cache = theme + QStringLiteral("/icon-theme.cache");
    QVERIFY(TestEnvironment::readFile(cache).contains("other-program"));
    QVERIFY(!TestEnvironment::readFile(cache).contains("dorvane98"));

    registerFor(readerBesideTheOrganizer());
    QTRY_VERIFY_WITH_TIMEOUT(TestEnvironment::readFile(cache).contains("dorvane98-glimmet"), 20000);
    const QByteArray rebuilt = TestEnvironment::readFile(cache);
    for (const char* name :
         {"application-x-dorvane98-note-important", "application-x-dorvane98-note-normal",
          "application-x-dorvane98-note-low", "other-program"})
        QVERIFY2(rebuilt.contains(name), name);
}

void TestNoteFileTypes::openingANoteStartsTheReader_data() {
    QTest::addColumn<bool>("besideTheOrganizer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("importance");

    QTest::newRow("the organizer's reader") << true << "My plan: Q3" << 3;
    // A program folder with blanks, a percent sign and a quote in its name: a desktop entry
    // must quote it, and GIO must still find the program.
    QTest::newRow("reader in an odd folder") << false << "Ideas" << 1;
}

void TestNoteFileTypes::openingANoteStartsTheReader() {
    QFETCH(bool, besideTheOrganizer);
    QFETCH(QString, name);
    QFETCH(int, importance);
    QString opener = tool("gio");
    QStringList openArguments{QStringLiteral("open")};
    if (opener.isEmpty()) {
        opener = tool("xdg-open");
        openArguments.clear();
    }
    if (opener.isEmpty())
        QSKIP("neither gio nor xdg-open is installed");

    QString reader = readerBesideTheOrganizer();
    QVERIFY2(QFileInfo(reader).isExecutable(), qPrintable(reader));
    if (!besideTheOrganizer) {
        const QString folder = m_env->path(QStringLiteral("Dorvane 98 %f \"x\"/viewer"));
        QVERIFY(QDir().mkpath(folder));
        const QString link = folder + QStringLiteral("/Glimmet");
        QVERIFY(QFile::link(reader, link));
        reader = link;
    }
    registerFor(reader);

    // A note as it lands when dragged out into a folder.
    const QString folder = m_env->path(QStringLiteral("My notes"));
    const QString file = WriteNoteFile(MakeNote(name, importance, QStringLiteral("Text")), folder);
    QVERIFY(QFile::exists(file));

    // The reader gets the opener's output channels, as it would get a file manager's: files,
    // which stay open after the opener has gone.
    const QString log = m_env->path(QStringLiteral("open.log"));
    QProcess open;
    open.setStandardOutputFile(QProcess::nullDevice());
    open.setStandardErrorFile(log);
    open.start(opener, openArguments << file);
    QVERIFY(open.waitForFinished(30000));
    QVERIFY2(open.exitCode() == 0, TestEnvironment::readFile(log).constData());
    QTRY_VERIFY2_WITH_TIMEOUT(!processesRunning({reader, file}).isEmpty(),
                              TestEnvironment::readFile(log).constData(), 20000);
    m_started = processesRunning({reader, file});
    QCOMPARE(m_started.size(), 1);
    // The reader keeps running: its window stays until the user closes it.
    QTest::qWait(500);
    QVERIFY2(!ended(m_started[0]), TestEnvironment::readFile(log).constData());
}

QTEST_MAIN(TestNoteFileTypes)
#include "tst_note_file_types.moc"
