/*
 * Tests for the main window's frame: the artwork each picture role draws, the seven page docks
 * with their headers and toolbars, the order of menus on the menu bar, F1 help and help search,
 * the tip of the day, the About box and the updater's command line. Window tests first set up a
 * TestEnvironment, call PrepareQuietStart and make a PreferenceStore, then build TfrmDorvane on
 * that store. Dialogs never wait for a user: each test queues an answer through DialogSeam, and
 * init clears anything a previous test left queued.
 */
#include "TestEnvironment.h"
#include "shell_support.h"

#include "alarms/ui/TAlarmsPage.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "notes/ui/TNotesPage.h"
#include "pages/ui/Artwork.h"
#include "pages/ui/TDorvanePage.h"
#include "schedule/ui/TCalendarPage.h"
#include "schedule/ui/THomePage.h"
#include "shell/TipsOfTheDay.h"
#include "shell/UpdaterCommand.h"
#include "shell/ui/THelpWindow.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/ui/TTasksPage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

namespace {

// A picture that is a real picture: not empty, and not one flat colour.
bool hasContent(const QPixmap& pixmap) {
    // A null pixmap has no content.
    if (pixmap.isNull())
        return false;
    // Converted so that pixel() returns comparable QRgb values whatever the source format.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    // Samples every second pixel in each direction: a 4x4 image is read at (0,0), (2,0), (0,2) and
    // (2,2).
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    // More than two colours is needed, so a flat picture, or one colour on a background, fails.
    return colours.size() > 2;
}

} // namespace

// The frame of the main window: pages, pictures, help and the small commands of the menus.
class TestFrame : public QObject {
    Q_OBJECT
private slots:
    // Clears queued answers and recorded messages so each test starts with none.
    void init() {
        DialogSeam::ClearAnswers();
        DialogSeam::ShownMessages().clear();
    }

    void everyPictureRoleHasAPicture() {
        // There are 13 names, yet only indices 1 to 12 give pictures; 0 and 13 give null.
        QCOMPARE(Artwork::NavBarBackgroundNames().size(), 13);
        QVERIFY(Artwork::NavBarBackground(0).isNull());
        QVERIFY(Artwork::NavBarBackground(13).isNull());
        for (int i = 1; i <= 12; ++i) {
            QVERIFY2(hasContent(Artwork::NavBarBackground(i)), qPrintable(QString::number(i)));
        }
        // Each of the seven pages has a navigation button and a header picture.
        for (int page = 0; page < 7; ++page) {
            QVERIFY(hasContent(Artwork::NavigationButtonPicture(page)));
            QVERIFY(hasContent(Artwork::PageHeaderPicture(page)));
        }
        QVERIFY(hasContent(Artwork::BinderStrip()));
        for (const char* resource :
             {"101", "102", "103", "201", "202", "203", "301", "401", "500", "501", "502", "503",
              "STATE_UNCHECK2", "STATE_CHECK2", "TREE_PLUS", "TREE_MINUS", "TREE_EMPTY"})
            QVERIFY2(hasContent(Artwork::ListPicture(resource, Qt::white)), resource);
        // A resource name that is not known gives a null picture rather than a placeholder.
        QVERIFY(Artwork::ListPicture("999", Qt::white).isNull());
        QVERIFY(hasContent(Artwork::ProgramIcon().pixmap(32)));
        QVERIFY(hasContent(Artwork::TrayIcon().pixmap(22)));
        // Two pictures that must differ do.
        QVERIFY(Artwork::ListPicture("STATE_CHECK2", Qt::white).toImage() !=
                Artwork::ListPicture("STATE_UNCHECK2", Qt::white).toImage());
        // Guards against every index returning the same background.
        QVERIFY(Artwork::NavBarBackground(1).toImage() != Artwork::NavBarBackground(2).toImage());
    }

    void sevenPagesWithTheirHeaders_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dock");
        QTest::addColumn<int>("toolBars");
        // Titles end with a space, and the toolbar count varies by page, from none to two.
        QTest::newRow("Home") << 0 << "Dorvane 98 Home "
                              << "dck97Home" << 0;
        QTest::newRow("Tasks") << 1 << "Tasks "
                               << "dck97Tasks" << 1;
        QTest::newRow("Alarms") << 2 << "Alarms "
                                << "dck97Alarms" << 1;
        QTest::newRow("Appointments") << 3 << "Appointments and Events "
                                      << "dck97Appointments" << 1;
        QTest::newRow("Calendar") << 4 << "Calendar "
                                  << "dck97Calendar" << 0;
        QTest::newRow("Notes") << 5 << "Notes "
                               << "dck97Notes" << 1;
        QTest::newRow("News") << 6 << "News "
                              << "dck97News" << 2;
    }
    // Checks each page's header text, dock name and toolbars, and that ShowPage makes it current.
    void sevenPagesWithTheirHeaders() {
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, dock);
        QFETCH(int, toolBars);
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        TDorvanePage* widget = window.PageWidget(PageHost::Page(page));
        QCOMPARE(widget->HeaderTitle()->text(), title);
        QCOMPARE(widget->objectName(), dock);
        QCOMPARE(widget->ToolBarCount(), toolBars);
        // Every toolbar must be both movable and floatable.
        for (int i = 0; i < toolBars; ++i) {
            QVERIFY(widget->ToolBar(i)->isMovable());
            QVERIFY(widget->ToolBar(i)->isFloatable());
        }
        window.ShowPage(PageHost::Page(page));
        QCOMPARE(int(window.CurrentPage()), page);
    }

    // The window makes the pages of its page list with itself as their host, and puts their
    // menus between Go and Help in page order; a list page without contents of its own still
    // keeps its sort column.
    void thePagesComeFromThePageList() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        QVERIFY(qobject_cast<TAlarmsPage*>(window.PageContents(PageHost::Alarms)));
        QVERIFY(qobject_cast<TNotesPage*>(window.PageContents(PageHost::Notes)));
        QVERIFY(qobject_cast<TTasksPage*>(window.PageContents(PageHost::Tasks)));
        QVERIFY(qobject_cast<TAppointmentsPage*>(window.PageContents(PageHost::Appointments)));
        QVERIFY(qobject_cast<THomePage*>(window.PageContents(PageHost::Home)));
        QVERIFY(qobject_cast<TCalendarPage*>(window.PageContents(PageHost::Calendar)));
        // The Alarms page's host is the window's own host object.
        QCOMPARE(&window.PageContents(PageHost::Alarms)->Host(), &window.Host());

        QStringList menus;
        for (QAction* action : window.menuBar()->actions())
            if (action->menu())
                menus << action->menu()->objectName();
        // Menu-bar menus in order: File, View and Go, then page menus in page order, then Help.
        QCOMPARE(menus, (QStringList{"mnuFile", "mnuView", "mnuGo", "mnuTasks", "mnuAlarms",
                                     "mnuAppointments", "mnuNotes", "mnuHelp"}));
        // A page's menu placed later still goes to its place.
        auto* calendar = new QMenu(QStringLiteral("&Calendar"));
        // The object name is what the order check below reads.
        calendar->setObjectName(QStringLiteral("mnuCalendar"));
        // Placed after the window is built, the Calendar menu still lands between Appointments and
        // Notes, in page order.
        window.Host().PlaceMenu(PageHost::Calendar, calendar, 250);
        menus.clear();
        for (QAction* action : window.menuBar()->actions())
            if (action->menu())
                menus << action->menu()->objectName();
        QCOMPARE(menus, (QStringList{"mnuFile", "mnuView", "mnuGo", "mnuTasks", "mnuAlarms",
                                     "mnuAppointments", "mnuCalendar", "mnuNotes", "mnuHelp"}));
        // The window becomes the menu's parent, so it owns the menu created with new here.
        QCOMPARE(calendar->parent(), &window);
    }

    void f1OpensTheTopicOfWhatHasTheFocus_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("window") << "frmDorvane"
                                << "window.html";
        QTest::newRow("status bar") << "sbMain"
                                    << "window.html#statusbar";
        QTest::newRow("Notes page") << "pnlNotes"
                                    << "pages.html#notes";
        QTest::newRow("View menu") << "mnuView"
                                   << "menus.html#view";
        // The sub-menu has no topic of its own and opens the View menu's topic.
        QTest::newRow("Toolbars sub-menu") << "mnuViewToolbars"
                                           << "menus.html#view";
    }
    // Presses F1 on the named widget and checks the help window's URL and that the topic has text.
    void f1OpensTheTopicOfWhatHasTheFocus() {
        QFETCH(QString, widget);
        QFETCH(QString, anchor);
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        // The window itself is matched by its object name; anything else is found among its
        // children.
        QWidget* target =
            widget == window.objectName() ? &window : window.findChild<QWidget*>(widget);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_F1);
        QVERIFY(window.HelpWindow()->isVisible());
        QCOMPARE(window.HelpWindow()->CurrentUrl().toString(), "qrc:/help/" + anchor);
        QVERIFY(!window.HelpWindow()->Browser()->toPlainText().isEmpty());
        // Closed so the help window does not stay open after the test.
        window.HelpWindow()->close();
    }

    // Search returns title and URL pairs; every hit needs a title, and a word the help does not
    // contain finds nothing.
    void helpSearchFindsPagesByKeyword() {
        const auto found = THelpWindow::Search(QStringLiteral("terminate tray"));
        QVERIFY(!found.isEmpty());
        for (const auto& [title, url] : found)
            QVERIFY2(!title.isEmpty(), qPrintable(url.toString()));
        QVERIFY(THelpWindow::Search(QStringLiteral("xylophone")).isEmpty());
    }

    void tipOfTheDayKeepsItsShowAtStartBox() {
        TestEnvironment env;
        PrepareQuietStart();
        // The tip list holds 24 tips.
        QCOMPARE(TipsOfTheDay().size(), 24);
        PreferenceStore store;
        TfrmDorvane window(store);
        // Runs when the dialog is shown: ticks the box and accepts.
        DialogSeam::QueueAnswer([](QDialog* dialog) {
            dialog->findChild<QCheckBox*>("cbShowTips")->setChecked(true);
            return int(QDialog::Accepted);
        });
        window.itmTipOfDayClick();
        // SetProgramKey comes before ReadValue, which reads the setting the dialog stored.
        store.SetProgramKey();
        // The default is false, so true can only come from the dialog's box.
        QCOMPARE(store.ReadValue(QStringLiteral("ShowTips"), false), true);
    }

    void aboutShowsTheVersion() {
        TestEnvironment env;
        PrepareQuietStart();
        PreferenceStore store;
        TfrmDorvane window(store);
        QString caption, version;
        // Captures the caption and version label while the dialog is open, then accepts it.
        DialogSeam::QueueAnswer([&](QDialog* dialog) {
            caption = dialog->windowTitle();
            version = dialog->findChild<QLabel*>("lblVersion")->text();
            return int(QDialog::Accepted);
        });
        window.itmAboutClick();
        QCOMPARE(caption, QStringLiteral("About Corvath Dorvane 98"));
        // DORVANE_VERSION is joined to the literal at compile time.
        QCOMPARE(version, QStringLiteral("Version " DORVANE_VERSION));
    }

    void updaterCommandLine() {
        // The updater and data file sit beside the program; paths with spaces are quoted, and the
        // two quoted parts are separated by two spaces.
        QCOMPARE(UpdaterCommandLine(QStringLiteral("/opt/dorvane 98/Dorvane98")),
                 QStringLiteral("\"/opt/dorvane 98/Zubrel\"  \"/opt/dorvane 98/Dorvane98.zbf\""));
        // Splitting the command line again gives exactly two arguments.
        const QStringList split =
            QProcess::splitCommand(UpdaterCommandLine(QStringLiteral("/opt/d/Dorvane98")));
        QCOMPARE(split, (QStringList{"/opt/d/Zubrel", "/opt/d/Dorvane98.zbf"}));
    }
};

// Builds the test program's main around TestFrame.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
