/*
 * Runs the organizer program on a private Xvfb display with openbox, and inspects its windows with
 * xdotool, xwininfo and xprop through VirtualDisplay::Run. Each test builds its own display, test
 * environment and runtime folder, then starts the organizer with the quiet start-up settings.
 * Windows are found by polling for their titles. Launcher runs of the same program with --message
 * send a message to the running copy. Each test ends the organizer with SIGTERM and requires a
 * normal exit with code 0. initTestCase skips everything without xdotool, and each test skips if
 * the display did not start.
 */
#include "TestEnvironment.h"
#include "shell_support.h"

#include "shell/SingleInstance.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

// The first visible window whose name matches `pattern`, or 0 once `timeoutMs` has passed.
qulonglong findWindow(const VirtualDisplay& display, const QString& pattern, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // A do-while, so at least one search runs even when the timeout is zero.
    do {
        const QString found = display.Run(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), pattern});
        // xdotool prints one id per line, and only the first is taken. Text that is not a number
        // converts to 0, the same as not found.
        const QString first = found.section(u'\n', 0, 0).trimmed();
        if (!first.isEmpty())
            return first.toULongLong();
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return 0;
}

// The window's frame on the screen: its inner area from xwininfo, widened by the frame extents
// the window manager announces.
QRect frameOf(const VirtualDisplay& display, qulonglong window) {
    const QString info =
        display.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&info](const char* label) {
        // Captures the signed integer after "label:". A label that is missing gives 0.
        const QRegularExpression pattern(QString::fromLatin1(label) +
                                         QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    const QRect inner(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                      number("Width"), number("Height"));
    const QString extents =
        display.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("_NET_FRAME_EXTENTS")});
    // When the property is set, the text after '=' holds four numbers in the order left, right,
    // top, bottom.
    const QStringList parts = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return inner;
    // Worked through: an inner area at 100,200 of 800x600 with extents 1, 1, 22, 4 widens to
    // 99,178 and 802x626.
    return inner.adjusted(-parts[0].trimmed().toInt(), -parts[2].trimmed().toInt(),
                          parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
}

// Every window with a name, its state and whether it is mapped: what a failed search saw.
QString windowReport(const VirtualDisplay& display) {
    QString report;
    const QString windows =
        display.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")});
    for (const QString& window : windows.split(u'\n', Qt::SkipEmptyParts)) {
        report += display
                      .Run(QStringLiteral("xprop"),
                           {QStringLiteral("-id"), window.trimmed(), QStringLiteral("WM_NAME"),
                            QStringLiteral("WM_STATE"), QStringLiteral("_NET_WM_STATE")})
                      .simplified() +
                  u'\n';
    }
    return report;
}

void startOn(const VirtualDisplay& display, QProcess& organizer, const QStringList& arguments) {
    organizer.setProcessEnvironment(display.Environment());
    // The organizer's error output goes straight to the test's own, so it shows up in the test
    // log.
    organizer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    organizer.start(OrganizerProgram(), arguments);
}

bool endWithSigterm(QProcess& organizer) {
    // The signal is sent directly so that the program's own SIGTERM handling is what runs. The
    // result is true only for a normal exit with code 0 within 30 s. A process still running then
    // is killed, and the result is false.
    if (::kill(pid_t(organizer.processId()), SIGTERM) != 0)
        return false;
    if (!organizer.waitForFinished(30000)) {
        organizer.kill();
        organizer.waitForFinished();
        return false;
    }
    return organizer.exitStatus() == QProcess::NormalExit && organizer.exitCode() == 0;
}

int runLauncher(const VirtualDisplay& display, int message) {
    QProcess launcher;
    launcher.setProcessEnvironment(display.Environment());
    launcher.start(OrganizerProgram(), {QStringLiteral("--message"), QString::number(message)});
    if (!launcher.waitForFinished(30000)) {
        launcher.kill();
        launcher.waitForFinished();
        // -1 reports a launcher that did not finish in 30 s, distinct from any exit code.
        return -1;
    }
    return launcher.exitCode();
}

} // namespace

// The organizer as a user meets it on a real X desktop with a window manager: where its window
// appears, and its launchers' editors closed from the keyboard.
class TestDesktopSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
    }

    // The window manager places the first window, so its title bar is on the screen; the next
    // start puts the whole frame back where the user left it.
    void theTitleBarIsOnScreenAndTheFrameComesBack() {
        VirtualDisplay display(true);
        if (!display.Started())
            QSKIP("Xvfb and openbox are needed");
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();

        QProcess organizer;
        startOn(display, organizer, {});
        // The anchors require the whole title to match.
        qulonglong window = findWindow(display, QStringLiteral("^Dorvane 98$"), 30000);
        QVERIFY(window);
        // openbox adds its frame a moment after the window is mapped.
        QTest::qWait(500); // the window manager's frame comes a moment after the map
        const QRect first = frameOf(display, window);
        // A non-negative top-left means the title bar starts on the screen.
        QVERIFY2(first.top() >= 0 && first.left() >= 0,
                 qPrintable(QStringLiteral("frame at %1,%2").arg(first.left()).arg(first.top())));
        QVERIFY2(first.height() > 521, "the window manager drew a title bar");

        display.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowmove"), QString::number(window), QStringLiteral("200"),
                     QStringLiteral("150")});
        QTest::qWait(500);
        const QRect moved = frameOf(display, window);
        // The move must really change the position; otherwise the restore check below would pass
        // without proving anything.
        QVERIFY(moved.topLeft() != first.topLeft());
        // The second start reuses the same test environment and runtime folder, so it meets what
        // the first run left behind.
        QVERIFY(endWithSigterm(organizer));

        QProcess again;
        startOn(display, again, {});
        window = findWindow(display, QStringLiteral("^Dorvane 98$"), 30000);
        QVERIFY(window);
        QTest::qWait(500);
        const QRect restored = frameOf(display, window);
        // Up to 2 pixels of total drift is accepted for the restored position.
        QVERIFY2((restored.topLeft() - moved.topLeft()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("left at %1,%2, back at %3,%4")
                                .arg(moved.left())
                                .arg(moved.top())
                                .arg(restored.left())
                                .arg(restored.top())));
        QCOMPARE(restored.size(), moved.size());
        QVERIFY(endWithSigterm(again));
    }

    // A launcher's editor closed with Escape or Enter, or a SIGTERM while it is open: the
    // organizer neither crashes nor loses anything.
    void aLaunchersEditorOnTheDesktop_data() {
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key"); // empty: SIGTERM while it is open
        QTest::newRow("new note, Escape") << 5024 << "Add a new note"
                                          << "Escape";
        QTest::newRow("new note, Enter") << 5024 << "Add a new note"
                                         << "Return";
        QTest::newRow("new alarm, Escape") << 5027 << "Add a new alarm"
                                           << "Escape";
        QTest::newRow("new note, SIGTERM") << 5024 << "Add a new note"
                                           << "";
        QTest::newRow("new alarm, SIGTERM") << 5027 << "Add a new alarm"
                                            << "";
    }
    void aLaunchersEditorOnTheDesktop() {
        QFETCH(int, message);
        QFETCH(QString, title);
        QFETCH(QString, key);
        VirtualDisplay display(true);
        if (!display.Started())
            QSKIP("Xvfb and openbox are needed");
        TestEnvironment env;
        RuntimeFolder runtime;
        PrepareQuietStart();

        QProcess organizer;
        // WaitForRunningCopy looks for the socket in this test's RuntimeFolder.
        startOn(display, organizer, {QStringLiteral("/MINIMIZE")});
        QVERIFY(WaitForRunningCopy());
        // Exit code 0 is required from the launcher that sends the message.
        QCOMPARE(runLauncher(display, message), 0);
        const qulonglong editor = findWindow(display, u'^' + title + u'$', 30000);
        QVERIFY(editor);

        if (key.isEmpty()) {
            // A SIGTERM while the editor is open must still end with code 0.
            QVERIFY(endWithSigterm(organizer));
            // Every file was saved on the way out.
            for (const char* file : {"Tasks.dat", "Notes.dat", "Alarms.dat"})
                QVERIFY2(!TestEnvironment::readFile(env.path(QLatin1String(file)))
                              .contains("FlushCache"),
                         file);
            return;
        }
        // --sync waits until the editor is active, so the key goes to it.
        display.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                                QStringLiteral("--sync"), QString::number(editor)});
        display.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        // Polls for up to 20 s until no visible window has the editor's title.
        QTRY_VERIFY_WITH_TIMEOUT(
            display
                .Run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), u'^' + title + u'$'})
                .trimmed()
                .isEmpty(),
            20000);
        // Alive, and still listening.
        QTest::qWait(300);
        QVERIFY2(organizer.state() == QProcess::Running,
                 "the organizer ended when its editor was closed");
        // The organizer must still answer messages, and its main window must appear. If it does
        // not, the failure message lists every named window.
        QCOMPARE(runLauncher(display, SingleInstance::ShowMainWindow), 0);
        QVERIFY2(findWindow(display, QStringLiteral("^Dorvane 98$"), 30000),
                 qPrintable(windowReport(display)));
        QVERIFY(endWithSigterm(organizer));
    }
};

QTEST_MAIN(TestDesktopSession)
#include "tst_desktop_session.moc"
