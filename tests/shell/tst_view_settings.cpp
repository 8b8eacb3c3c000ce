/*
 * Drives the main window TfrmDorvane against a throwaway settings file to check that its view
 * preferences are read with their defaults, applied to widgets and written back. The helpers open
 * the INI file at PreferenceStore::SettingsFilePath() directly, so a test can plant raw text
 * before a window is built and inspect the raw text after a save. Each test opens a
 * TestEnvironment and calls PrepareQuietStart before building a PreferenceStore and a window, then
 * drives the window through LoadViewSettings, SaveViewSettings, its menu actions or its close
 * path. stateOf turns the visible state behind one key into a string that data rows can compare.
 */
#include "TestEnvironment.h"
#include "shell_support.h"

#include "alarms/ui/TAlarmsPage.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/TDorvanePage.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/ui/TTasksPage.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A missing key comes back as an empty string, because an invalid QVariant converts to empty text.
QString stored(const QString& key) {
    QSettings settings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

// Plants raw text, so a row can store values such as "7" or "x" that the window's own save never
// writes. The QSettings object is destroyed at the end of the call, which writes the value out
// before any window opens the file.
void store(const QString& key, const QString& value) {
    QSettings settings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The name must match a QAction child of the window, because the findChild result is dereferenced
// directly.
bool itemChecked(TfrmDorvane& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name))->isChecked();
}

// What the window shows for one stored view value, in words a row can compare.
QString stateOf(TfrmDorvane& window, const QString& key) {
    // "shown" needs both the window's flag and the wppLeft widget to agree, so a flag that is set
    // while the panel stays hidden, or the reverse, fails the row.
    if (key == QLatin1String("NavBar"))
        return window.NavBarVisible() && !window.findChild<QWidget*>("wppLeft")->isHidden()
                   ? "shown"
                   : "hidden";
    // The status bar gets the same double check: the flag and the QStatusBar widget itself.
    if (key == QLatin1String("StatusBar"))
        return window.StatusBarVisible() && !window.statusBar()->isHidden() ? "shown" : "hidden";
    // All three itmViewToolbar keys map to the one display mode number, so their rows compare 0, 1
    // or 2 for text and graphics, text only and graphics only.
    if (key.startsWith(QLatin1String("itmViewToolbar")))
        return QString::number(window.ToolbarDisplayMode());
    // The sort columns are the pages' own.
    if (key == QLatin1String("Tasks/TaskSortCol"))
        return QString::number(
            qobject_cast<TTasksPage*>(window.PageContents(PageHost::Tasks))->SortColumn());
    if (key == QLatin1String("Appointments/AppointmentsSortCol"))
        return QString::number(
            qobject_cast<TAppointmentsPage*>(window.PageContents(PageHost::Appointments))
                ->SortColumn());
    if (key == QLatin1String("Alarms/AlarmsSortCol"))
        return QString::number(
            qobject_cast<TAlarmsPage*>(window.PageContents(PageHost::Alarms))->SortColumn());
    if (key == QLatin1String("Notes/NotesSortCol"))
        return QString::number(
            qobject_cast<TNotesPage*>(window.PageContents(PageHost::Notes))->SortColumn());
    if (key == QLatin1String("StartPageChoice"))
        return QString::number(window.StartPageChoice());
    // Any key not handled above gives "?", which matches no row's state, so a misspelt key fails
    // at the first comparison.
    return QStringLiteral("?");
}

} // namespace

// The main window's view preferences: each read with its default, applied, and written back.
class TestViewSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before every test function and every data row. It empties the dialog seam's
    // queued answers and its record of shown messages, so dialogs from one test cannot reach the
    // next.
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }

    // Each row gives a key, the raw text planted before loading, the state the window must show,
    // and the text the save must write. The written text can differ from the planted one because
    // it is normalised.
    void valueRoundTrip_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // empty: missing
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("written");

        QTest::newRow("NavBar default") << "NavBar"
                                        << ""
                                        << "shown"
                                        << "1";
        QTest::newRow("NavBar off") << "NavBar"
                                    << "0"
                                    << "hidden"
                                    << "0";
        // A nonzero number other than 1 loads as true and is saved back as "1", not echoed as "7".
        QTest::newRow("NavBar any number is true") << "NavBar"
                                                   << "7"
                                                   << "shown"
                                                   << "1";
        QTest::newRow("StatusBar default") << "StatusBar"
                                           << ""
                                           << "shown"
                                           << "1";
        QTest::newRow("StatusBar off") << "StatusBar"
                                       << "0"
                                       << "hidden"
                                       << "0";
        // With no toolbar item stored, mode 0 is chosen and its own key is then written as "1".
        QTest::newRow("text and graphics by default") << "itmViewToolbarTextandGraphics"
                                                      << ""
                                                      << "0"
                                                      << "1";
        // Planting only the text-only key as "1" is enough to select mode 1.
        QTest::newRow("text only") << "itmViewToolbarTextOnly"
                                   << "1"
                                   << "1"
                                   << "1";
        QTest::newRow("graphics only") << "itmViewToolbarGraphicsOnly"
                                       << "1"
                                       << "2"
                                       << "1";
        QTest::newRow("task sort default") << "Tasks/TaskSortCol"
                                           << ""
                                           << "1"
                                           << "1";
        // The row name reads the minus sign as descending order; the test only checks that -3
        // passes unchanged through load, save and a second load.
        QTest::newRow("task sort descending") << "Tasks/TaskSortCol"
                                              << "-3"
                                              << "-3"
                                              << "-3";
        QTest::newRow("appointment sort") << "Appointments/AppointmentsSortCol"
                                          << "2"
                                          << "2"
                                          << "2";
        // Text that is not a number falls back to column 1, the same as the task sort default, and
        // that fallback is what gets saved.
        QTest::newRow("alarm sort bad number") << "Alarms/AlarmsSortCol"
                                               << "x"
                                               << "1"
                                               << "1";
        QTest::newRow("note sort") << "Notes/NotesSortCol"
                                   << "-5"
                                   << "-5"
                                   << "-5";
        QTest::newRow("start page choice default") << "StartPageChoice"
                                                   << ""
                                                   << "1"
                                                   << "1";
        QTest::newRow("start page choice last") << "StartPageChoice"
                                                << "2"
                                                << "2"
                                                << "2";
    }
    // Each row makes three checks: the state after loading, the text SaveViewSettings writes, and
    // the state a second window reads back.
    void valueRoundTrip() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, state);
        QFETCH(QString, written);
        // Declared first so it is destroyed last, after the windows and the preference store built
        // below it.
        TestEnvironment env;
        PrepareQuietStart();
        // An empty value leaves the key out of the file, so the window's default is tested rather
        // than a stored empty string.
        if (!value.isEmpty())
            store(key, value);
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        window.LoadViewSettings();
        QCOMPARE(stateOf(window, key), state);
        window.SaveViewSettings();
        QCOMPARE(stored(key), written);
        // Read again by a new window: the same state.
        TfrmDorvane again(preferences);
        // The second window must reach the same state from the normalised text; for example "7",
        // saved as "1", still shows the bar.
        again.LoadViewSettings();
        QCOMPARE(stateOf(again, key), state);
    }

    // Checks that the three mutually exclusive toolbar items are read in turn, with each true item
    // overriding the one before, and that saving writes exactly one of them as "1".
    void displayModeItemsAreReadInOrder() {
        TestEnvironment env;
        PrepareQuietStart();
        // Both true: the later item wins, and only one stays checked.
        store("itmViewToolbarTextOnly", "1");
        store("itmViewToolbarGraphicsOnly", "1");
        store("itmViewToolbarTextandGraphics", "0");
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        window.LoadViewSettings();
        // GraphicsOnly is read after TextOnly, so its mode is the one that survives.
        QCOMPARE(window.ToolbarDisplayMode(), TfrmDorvane::GraphicsOnly);
        QVERIFY(itemChecked(window, "itmViewToolbarGraphicsOnly"));
        // The Pop-suffixed twin of the menu item must follow the same checked state.
        QVERIFY(itemChecked(window, "itmViewToolbarGraphicsOnlyPop"));
        QVERIFY(!itemChecked(window, "itmViewToolbarTextOnly"));
        // Saving rewrites all three keys from the single chosen mode, which clears the "1" planted
        // under TextOnly.
        window.SaveViewSettings();
        QCOMPARE(stored("itmViewToolbarTextandGraphics"), "0");
        QCOMPARE(stored("itmViewToolbarTextOnly"), "0");
        QCOMPARE(stored("itmViewToolbarGraphicsOnly"), "1");
    }

    // Each mode number indexes the items array below to pick its View > Toolbars item. The row
    // also gives the height and tool button style that item must give a page toolbar button.
    void displayModeSetsTheButtonHeights_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("style");
        QTest::newRow("text and graphics") << 0 << 46 << int(Qt::ToolButtonTextUnderIcon);
        QTest::newRow("text only") << 1 << 18 << int(Qt::ToolButtonTextOnly);
        QTest::newRow("graphics only") << 2 << 28 << int(Qt::ToolButtonIconOnly);
    }
    // One button goes on the Tasks toolbar. Another goes on the News toolbar and is renamed
    // btnNewsOrganise. The mode must resize the first button and leave the second at its earlier
    // height.
    void displayModeSetsTheButtonHeights() {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(int, style);
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        QToolBar* tasks = window.PageWidget(PageHost::Tasks)->ToolBar(0);
        QAction* newTask = tasks->addAction(QStringLiteral("New"));
        QToolBar* news = window.PageWidget(PageHost::News)->ToolBar(0);
        QAction* organise = news->addAction(QStringLiteral("..."));
        auto* organiseButton = qobject_cast<QToolButton*>(news->widgetForAction(organise));
        organiseButton->setObjectName(QStringLiteral("btnNewsOrganise"));
        // Captured before the mode is triggered, so the later comparison shows that the change
        // skipped this named button.
        const int organiseHeight = organiseButton->height();

        // The radio item in View > Toolbars applies the mode at once.
        static const char* items[] = {"itmViewToolbarTextandGraphics", "itmViewToolbarTextOnly",
                                      "itmViewToolbarGraphicsOnly"};
        // mode indexes items directly, so rows must keep it within 0 to 2.
        window.findChild<QAction*>(QString::fromLatin1(items[mode]))->trigger();
        auto* button = qobject_cast<QToolButton*>(tasks->widgetForAction(newTask));
        QCOMPARE(button->height(), height);
        QCOMPARE(int(button->toolButtonStyle()), style);
        QCOMPARE(organiseButton->height(), organiseHeight);
        // The Pop twin's name is built by appending "Pop" to the item's name; triggering the main
        // item must also check the twin.
        QVERIFY(itemChecked(window, (QByteArray(items[mode]) + "Pop").constData()));
    }

    // choice and startPage are raw stored values, where empty means absent, and page is the
    // PageHost value to open on. Choice 1 opens Home whatever was last shown. Choice 2 opens the
    // stored page, matched without regard to case, and an unknown name falls back to News.
    void startPage_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("startPage");
        QTest::addColumn<int>("page");
        QTest::newRow("defaults: Home") << ""
                                        << "" << int(PageHost::Home);
        QTest::newRow("Home choice ignores the last page") << "1"
                                                           << "Notes" << int(PageHost::Home);
        QTest::newRow("last page") << "2"
                                   << "Notes" << int(PageHost::Notes);
        QTest::newRow("last page, any case") << "2"
                                             << "cALENDAR" << int(PageHost::Calendar);
        QTest::newRow("no such page: News") << "2"
                                            << "Nowhere" << int(PageHost::News);
    }
    // No LoadViewSettings call is needed here: the comparison runs straight after construction, so
    // the constructor chooses the page.
    void startPage() {
        QFETCH(QString, choice);
        QFETCH(QString, startPage);
        QFETCH(int, page);
        TestEnvironment env;
        PrepareQuietStart();
        if (!choice.isEmpty())
            store("StartPageChoice", choice);
        if (!startPage.isEmpty())
            store("StartPage", startPage);
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        QCOMPARE(int(window.CurrentPage()), page);
        // buttons is indexed by the PageHost value, so the lookup assumes Home through News take
        // the values 0 to 6 in this order.
        const QString buttons[] = {"btnHome",     "btnTasks", "btnAlarms", "btnAppointments",
                                   "btnCalendar", "btnNotes", "btnNews"};
        QVERIFY(window.findChild<QToolButton*>(buttons[page])->isChecked());
        // The page showing at the end is the next start's "StartPage".
        window.btnAlarmsClick();
        window.FormDestroy();
        QCOMPARE(stored("StartPage"), "Alarms");
    }

    // The stored bounds sit under the Dorvane98.INI/frmDorvane/ group, and the constructor applies
    // them without a separate load call.
    void windowPosition() {
        TestEnvironment env;
        PrepareQuietStart();
        const QString key = QStringLiteral("Dorvane98.INI/frmDorvane/");
        store(key + "Left", "40");
        store(key + "Top", "30");
        store(key + "Width", "700");
        store(key + "Height", "550");
        // The state is planted as "false", but the save below must write "False", so the test also
        // pins the capitalised form.
        store(key + "MyWindowState", "false");
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        QCOMPARE(window.geometry(), QRect(40, 30, 700, 550));
        QVERIFY(!window.isMaximized());

        // New bounds are set so the save can be told apart from the values that were loaded.
        window.setGeometry(50, 60, 640, 480);
        window.SaveWindowPosition();
        QCOMPARE(stored(key + "MyWindowState"), "False");
        QCOMPARE(stored(key + "Left"), "50");
        QCOMPARE(stored(key + "Top"), "60");
        QCOMPARE(stored(key + "Width"), "640");
        QCOMPARE(stored(key + "Height"), "480");

        // Maximized: only the state is written, the normal bounds stay.
        window.show();
        window.setWindowState(Qt::WindowMaximized);
        window.SaveWindowPosition();
        QCOMPARE(stored(key + "MyWindowState"), "True");
        QCOMPARE(stored(key + "Left"), "50");
        QCOMPARE(stored(key + "Width"), "640");
        // A fresh window built from the same store must open maximized, using the state that was
        // just saved.
        TfrmDorvane again(preferences);
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        window.hide();
    }

    // The first window lives in an inner block, so it is closed and destroyed before the second
    // window reads the settings.
    void closedToolbarsStayClosed() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore preferences;
        {
            TfrmDorvane window(preferences);
            window.show();
            // Triggering the menu item hides the Notes toolbar at once.
            window.findChild<QAction*>("itmViewNotesBar")->trigger();
            QVERIFY(window.PageWidget(PageHost::Notes)->ToolBar(0)->isHidden());
            // Closing the Browser toolbar closes the News toolbar with it.
            window.btnNewsClick();
            QVERIFY(window.PageWidget(PageHost::News)->ToolBar(1)->isVisible());
            window.PageWidget(PageHost::News)->ToolBar(1)->close();
            QVERIFY(window.PageWidget(PageHost::News)->ToolBar(0)->isHidden());
            QVERIFY(!itemChecked(window, "itmViewNewsToolbar"));
            // The Tasks item must still be checked, so closing one toolbar does not clear every
            // item.
            QVERIFY(itemChecked(window, "itmViewTasksToolbar"));
            window.close(); // saves the view settings
        }
        // The Notes toolbar state is saved under Toolbars/dck97Notes; the test only checks that
        // some value was written there.
        QVERIFY(!stored("Toolbars/dck97Notes").isEmpty());
        TfrmDorvane window(preferences);
        // After loading, both News toolbars come back hidden, even though only ToolBar(1) was
        // closed directly.
        window.LoadViewSettings();
        QVERIFY(window.PageWidget(PageHost::Notes)->ToolBar(0)->isHidden());
        QVERIFY(!itemChecked(window, "itmViewNotesBar"));
        QVERIFY(window.PageWidget(PageHost::News)->ToolBar(0)->isHidden());
        QVERIFY(window.PageWidget(PageHost::News)->ToolBar(1)->isHidden());
        QVERIFY(!itemChecked(window, "itmViewNewsToolbar"));
        QVERIFY(!window.PageWidget(PageHost::Tasks)->ToolBar(0)->isHidden());
        QVERIFY(itemChecked(window, "itmViewTasksToolbar"));
    }

    // With nothing stored, a save still writes every option with its default, and four of them are
    // sampled here. The colour is written as decimal text, so its expected value is built with
    // QString::number.
    void savingWritesEveryOptionWithItsDefault() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        window.SaveViewSettings();
        QCOMPARE(stored("ToolbarBackground"), "4");
        QCOMPARE(stored("Confirmations/DeleteTask"), "0");
        QCOMPARE(stored("Appointments/EndTimeHour"), "21");
        QCOMPARE(stored("LViewBG"), QString::number(0xFFFFFF));
    }

    // ToolbarBackground "0" leaves the navigation bar without a picture and "11" gives it one.
    // LViewBG reaches both the window and its Host.
    void storedOptionsReachTheWindow() {
        TestEnvironment env;
        PrepareQuietStart();
        store("ToolbarBackground", "0");
        store("LViewBG", QString::number(0x0000FF)); // red, as 0xBBGGRR
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        window.LoadViewSettings();
        QVERIFY(window.NavBarPicture().isNull());
        QCOMPARE(window.ListBackground(), QColor(Qt::red));
        QCOMPARE(window.Host().ListBackground(), QColor(Qt::red));
        // The list pictures are drawn on the list's background.
        const QImage picture = window.ListImages(PageHost::NoteImages).at(0).toImage();
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::red));

        store("ToolbarBackground", "11");
        // LoadViewSettings runs a second time on the same window, which shows that reloading
        // replaces the picture without a new window.
        window.LoadViewSettings();
        QVERIFY(!window.NavBarPicture().isNull());
    }

    // The status bar clock must run only while the window is shown and the status bar is visible;
    // triggering itmViewStatusBar twice hides the bar and then restores it.
    void theClockStopsWhileHiddenOrWithoutStatusBar() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore preferences;
        TfrmDorvane window(preferences);
        QVERIFY(!window.ClockRunning());
        window.show();
        QVERIFY(window.ClockRunning());
        // The time label already has text straight after show, with no wait for a timer tick.
        QVERIFY(!window.findChild<QLabel*>("sbMainTime")->text().isEmpty());
        window.findChild<QAction*>("itmViewStatusBar")->trigger();
        QVERIFY(window.statusBar()->isHidden());
        QVERIFY(!window.ClockRunning());
        window.findChild<QAction*>("itmViewStatusBar")->trigger();
        QVERIFY(window.ClockRunning());
        window.hide();
        QVERIFY(!window.ClockRunning());
    }
};

QTEST_MAIN(TestViewSettings)
#include "tst_view_settings.moc"
