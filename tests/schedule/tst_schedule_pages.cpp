// The Home and Calendar pages over a small organizer of their own.
#include "TestEnvironment.h"
#include "TestOrganizer.h"
#include "schedule_support.h"

#include "schedule/ui/TCalendarPage.h"
#include "schedule/ui/THomePage.h"
#include "schedule/ui/TScheduleView.h"
#include "shell/Settings.h"
#include "storage/Clock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>

namespace {

// A day with a task, an appointment, two alarms and a note, and a task on the next day.
struct PagesFixture {
    explicit PagesFixture(const QString& now = QStringLiteral("2026-03-05 10:00"),
                          int hourlyMeetings = 0) {
        // The clock is fixed before any item is built or saved, so every due time and every page's
        // idea of today come from this moment; the destructor undoes it.
        Clock::Set(at(now));
        ScheduleFixture f;
        TTask task =
            Task(QStringLiteral("Quarterly report"), QStringLiteral("2026-03-05 17:00"), 1, 40);
        // The expected Home text turns the 1 and 40 given to Task into "Priority: Important" and
        // "completed at 40%", and names Ann as in charge.
        task.InCharge = QStringLiteral("Ann");
        f.add(task);
        f.add(Task(QStringLiteral("Tomorrow's task"), QStringLiteral("2026-03-06 09:00")));
        TAppointment dentist =
            Appointment(QStringLiteral("Dentist"), Once, QStringLiteral("09:30"), "2026-03-05");
        dentist.Where = QStringLiteral("Main St");
        f.add(dentist);
        TAlarm pills = Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("08:00"));
        // StartFrom on the morning of March 5 bounds the daily alarm, so the Calendar finds
        // nothing on March 1 while Home still lists Pills at 08:00.
        pills.StartFrom = at(QStringLiteral("2026-03-05 07:00")); // made that morning
        f.add(pills);
        f.add(Alarm(QStringLiteral("Call home"), Weekly, QStringLiteral("19:00"), "2026-03-05"));
        f.add(Note(QStringLiteral("Ideas"), QStringLiteral("2026-03-05 11:00")));
        // Each hourly meeting lands 24 times in a day, so 40 of them give 960 lines, more than a
        // view composes at first.
        for (int n = 0; n < hourlyMeetings; ++n)
            f.add(Appointment(QStringLiteral("Meeting %1").arg(n), Hourly, QString::number(n)));
        // The items are written where the settings say before the host exists, so the pages meet
        // them on their first build.
        OrganizerData paths;
        paths.ReadSettings(Settings::Instance());
        f.save(paths);

        // Home is added before Calendar, and the tests expect Calendar to start hidden behind it.
        host = std::make_unique<TestOrganizer>();
        home = &host->AddPage<THomePage>();
        calendar = &host->AddPage<TCalendarPage>();
        host->window().show();
    }
    // The clock is reset so that later tests do not inherit the fixed time.
    ~PagesFixture() { Clock::Reset(); }

    // Schedule() holds the whole day, so this text includes lines the view's document has not
    // composed yet.
    QString homeText() const { return home->rvHome->Schedule().PlainText(); }
    QString calendarText() const { return calendar->rvCalendar->Schedule().PlainText(); }

    // env is declared first, so it is built before the host and destroyed after it.
    TestEnvironment env;
    std::unique_ptr<TestOrganizer> host;
    // Both pages are owned by host through AddPage; these pointers only borrow them.
    THomePage* home = nullptr;
    TCalendarPage* calendar = nullptr;
};

// The fragments of a view's document: text with its format, or an image.
struct Fragment {
    QString text;
    QTextCharFormat format;
};
// Each block is walked fragment by fragment, so a picture comes back as its own entry whose format
// is an image format.
QList<Fragment> fragmentsOf(const QTextDocument& document) {
    QList<Fragment> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            found.append({it.fragment().text(), it.fragment().charFormat()});
    return found;
}

} // namespace

class TestSchedulePages : public QObject {
    Q_OBJECT
private slots:
    void homeShowsTodayWithItsPictures();
    void importantItemsInRed();
    void pagesFollowItemChanges();
    void homeMovesOnAtMidnight();
    void calendarShowsThePickedDay();
    void calendarFollowsArrowKeys();
    void calendarCheckBoxes_data();
    void calendarCheckBoxes();
    void longScheduleArrivesWhole();
    void selectAllAndTheEndTakeTheWholeDay_data();
    void selectAllAndTheEndTakeTheWholeDay();
    void aPageInTheBackBuildsItsDayWhenShown();
    void aChangeStopsTheCompositionUntilTheDayComesAnew();
};

void TestSchedulePages::homeShowsTodayWithItsPictures() {
    PagesFixture f;
    // The pages write times and dates in the user's formats.
    const ScheduleFormats fm = ScheduleFormats::Of(QLocale::system());
    const auto time = [&](int h, int m) { return fm.Locale.toString(QTime(h, m), fm.Time); };
    // Only the task's due time uses the long time format. %5 fills both the note's date and its
    // last-read date. "40%." is left alone because no digit follows the percent sign.
    QCOMPARE(f.homeText(),
             QStringLiteral("Tasks\n"
                            "  - Quarterly report (Priority: Important), is due today at %1 .  "
                            "This task is completed at 40%.  Ann is in charge.\n\n"
                            "Appointments\n"
                            "  - At %2, Dentist : appointment in Main St .\n\n"
                            "Alarms\n"
                            "  - At %3, alarm: Pills. Following actions to be taken: Popup.\n"
                            "  - At %4, alarm: Call home. Following actions to be taken: "
                            "Popup.\n\n"
                            "Notes\n"
                            "  - On %5, you entered a note named Ideas. It was last read on "
                            "%5 .\n")
                 .arg(fm.Locale.toString(QTime(17, 0), fm.LongTime), time(9, 30), time(8, 0),
                      time(19, 0), fm.Locale.toString(QDate(2026, 3, 5), fm.LongDate)));

    // The document shows the four group pictures and one bullet per item.
    int pictures = 0;
    for (const Fragment& fragment : fragmentsOf(*f.home->rvHome->document()))
        if (fragment.format.isImageFormat())
            ++pictures;
    // Four group pictures plus one bullet for each of the day's five items; tomorrow's task is not
    // among them.
    QCOMPARE(pictures, 4 + 5);
    // This reads the document itself, not Schedule(), so it checks that the note's line was really
    // composed.
    QVERIFY(f.home->rvHome->document()->toPlainText().contains(
        QStringLiteral("you entered a note named Ideas")));
}

void TestSchedulePages::importantItemsInRed() {
    PagesFixture f;
    // These flags make the test fail if no fragment matched, instead of passing on an empty loop.
    bool sawName = false;
    bool sawWords = false;
    for (const Fragment& fragment : fragmentsOf(*f.home->rvHome->document())) {
        const QColor colour = fragment.format.foreground().color();
        if (fragment.text == QStringLiteral("Quarterly report")) {
            sawName = true;
            QCOMPARE(colour, QColor(Qt::red));
            QCOMPARE(fragment.format.fontWeight(), int(QFont::Normal));
        } else if (fragment.text.startsWith(QStringLiteral(" (Priority: Important)"))) {
            sawWords = true;
            QCOMPARE(colour, QColor(Qt::red));
            QCOMPARE(fragment.format.fontWeight(), int(QFont::Bold));
        } else if (fragment.text == QStringLiteral("Dentist")) {
            QCOMPARE(colour, QColor(Qt::black));
            QCOMPARE(fragment.format.fontWeight(), int(QFont::Normal));
            // The appointment's name is normal weight at 9 points, while its kind word is bold at
            // 10 points.
            QCOMPARE(fragment.format.fontPointSize(), 9.0);
        } else if (fragment.text == QStringLiteral("appointment ")) {
            QCOMPARE(colour, QColor(Qt::black));
            QCOMPARE(fragment.format.fontWeight(), int(QFont::Bold));
            QCOMPARE(fragment.format.fontPointSize(), 10.0);
        }
    }
    QVERIFY(sawName);
    QVERIFY(sawWords);
}

void TestSchedulePages::pagesFollowItemChanges() {
    PagesFixture f;
    NoteStore& notes = f.host->Data().NoteItems;
    auto note = std::make_unique<TNotes>(
        Note(QStringLiteral("Fresh thought"), QStringLiteral("2026-03-05 10:00")));
    // Append hands back a const reference. IndexOf and At below turn it into a pointer that can be
    // changed.
    const TNotes& added = notes.Append(std::move(note));
    // QTRY polls, since a page may pick up the store's change only after events run.
    QTRY_VERIFY(f.homeText().contains(QStringLiteral("named Fresh thought")));
    QTRY_VERIFY(f.calendarText().contains(QStringLiteral("named Fresh thought")));

    TNotes* changed = notes.At(notes.IndexOf(&added));
    changed->Name = QStringLiteral("Second thought");
    // The name is changed in place, and NotifyChanged is what tells the pages to rebuild.
    notes.NotifyChanged(changed);
    QTRY_VERIFY(f.homeText().contains(QStringLiteral("named Second thought")));

    notes.Remove(changed);
    QTRY_VERIFY(!f.homeText().contains(QStringLiteral("Second thought")));
    // Removing one note leaves the fixture's own note in place.
    QVERIFY(f.homeText().contains(QStringLiteral("named Ideas")));
}

void TestSchedulePages::homeMovesOnAtMidnight() {
    // The clock starts 200 ms before midnight.
    PagesFixture f(QStringLiteral("2026-03-05 23:59:59.800"));
    QVERIFY(f.homeText().contains(QStringLiteral("Quarterly report")));
    // Jumping to one second past midnight must move Home to March 6 within five seconds, dropping
    // today's task for tomorrow's.
    Clock::Set(at(QStringLiteral("2026-03-06 00:00:01")));
    QTRY_VERIFY_WITH_TIMEOUT(f.homeText().contains(QStringLiteral("Tomorrow's task")), 5000);
    QVERIFY(!f.homeText().contains(QStringLiteral("Quarterly report")));
}

void TestSchedulePages::calendarShowsThePickedDay() {
    PagesFixture f;
    const QLocale locale = QLocale::system();
    const QString longDate = ScheduleFormats::Of(locale).LongDate;
    QCOMPARE(f.calendar->gbCalendar->title(),
             QStringLiteral(" Schedule for %1 ").arg(locale.toString(QDate(2026, 3, 5), longDate)));
    // The Calendar starts on today, so its text equals Home's.
    QCOMPARE(f.calendarText(), f.homeText());

    // Picking a date rebuilds at once; the checks below do not wait.
    f.calendar->cldr97Calendar->setSelectedDate(QDate(2026, 3, 6));
    QCOMPARE(f.calendar->gbCalendar->title(),
             QStringLiteral(" Schedule for %1 ").arg(locale.toString(QDate(2026, 3, 6), longDate)));
    QVERIFY(f.calendarText().startsWith(QStringLiteral("Tasks\n  - Tomorrow's task")));
    QVERIFY(!f.calendarText().contains(QStringLiteral("Quarterly report")));
    // Home stays on today.
    QVERIFY(f.homeText().contains(QStringLiteral("Quarterly report")));

    f.calendar->cldr97Calendar->setSelectedDate(QDate(2026, 3, 1));
    // March 1 lies before every item's date and before the alarms' start, so only the free-day
    // sentence remains.
    QCOMPARE(f.calendarText(), kFreeDaySentence + u'\n');
}

void TestSchedulePages::calendarFollowsArrowKeys() {
    PagesFixture f;
    // The calendar's day grid is a QTableView child; the keys go to it.
    auto* days = f.calendar->cldr97Calendar->findChild<QTableView*>();
    QVERIFY(days);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Right);
    QCOMPARE(f.calendar->cldr97Calendar->selectedDate(), QDate(2026, 3, 6));
    QVERIFY(f.calendarText().contains(QStringLiteral("Tomorrow's task")));
    QTest::keyClick(days, Qt::Key_Left);
    QVERIFY(f.calendarText().contains(QStringLiteral("Quarterly report")));
}

// Each row gives a check box's object name, its caption, and the heading of the group it hides.
void TestSchedulePages::calendarCheckBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::newRow("tasks") << "cbCalShowTasks"
                           << "Show Tasks"
                           << "Tasks";
    QTest::newRow("alarms") << "cbCalShowAlarms"
                            << "Show Alarms"
                            << "Alarms";
    QTest::newRow("appointments") << "cbCalShowAppoint"
                                  << "Show Appointments"
                                  << "Appointments";
    QTest::newRow("notes") << "cbCalShowNotes"
                           << "Show Notes"
                           << "Notes";
}

void TestSchedulePages::calendarCheckBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    PagesFixture f;
    auto* check = f.calendar->Frame()->findChild<QCheckBox*>(box);
    QVERIFY(check);
    QCOMPARE(check->text(), caption);
    QVERIFY(check->isChecked());
    // The trailing newline makes the heading match as a whole line.
    const QString line = group + u'\n';
    QVERIFY(f.calendarText().contains(line));

    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!check->isChecked());
    QVERIFY(!f.calendarText().contains(line));
    // The other three groups stay, and Home shows all four regardless.
    QCOMPARE(f.calendarText().count(QStringLiteral("\n\n")), 2);
    QVERIFY(f.homeText().contains(line));

    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(f.calendarText().contains(line));
}

void TestSchedulePages::longScheduleArrivesWhole() {
    // Forty hourly appointments: 960 item lines, more than the view shows at once.
    ScheduleFixture f;
    for (int n = 0; n < 40; ++n)
        f.add(Appointment(QStringLiteral("Meeting %1").arg(n), Hourly, QString::number(n)));
    const DaySchedule day = f.build(QStringLiteral("2026-03-05"));
    // Two lines besides the 960 meeting lines (40 × 24).
    QCOMPARE(day.Lines().size(), 1 + 1 + 960);
    QStringList lines;
    for (const ScheduleLine& line : day.Lines())
        lines << line.Text();
    // Pictures are one object character each in the document's text.
    const auto shown = [](const TScheduleView& view) {
        // Each picture is an object replacement character in plain text. Removing them lets the
        // text match the lines' own text.
        return view.document()->toPlainText().remove(QChar::ObjectReplacementCharacter);
    };

    TScheduleView view;
    view.resize(600, 400);
    view.show();
    view.ShowSchedule(day);
    // The first lines, and nothing more while the user stays at the top.
    QCOMPARE(view.document()->blockCount(), TScheduleView::FirstLines);
    QVERIFY(view.HasMore());
    // After events have run, the count is unchanged, because the scroll bar is still at the top.
    QTest::qWait(50);
    QCOMPARE(view.document()->blockCount(), TScheduleView::FirstLines);
    QCOMPARE(view.verticalScrollBar()->value(), 0);

    // Scrolling to the end of what is there brings the next lines, until the day is in.
    QScrollBar* bar = view.verticalScrollBar();
    // The lambda runs on every retry. Each time it pushes the bar to the bottom, which brings more
    // lines, until nothing remains or 20 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            bar->setValue(bar->maximum());
            return !view.HasMore();
        }(),
        20000);
    QCOMPARE(view.document()->blockCount(), day.Lines().size());
    QCOMPARE(shown(view), lines.join(u'\n'));

    // A day picked replaces the one shown, from its top; nothing of the old one follows.
    const DaySchedule free = f.build(QStringLiteral("2026-03-05"), {false, false, false, false});
    view.ShowSchedule(free);
    QVERIFY(!view.HasMore());
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QTest::qWait(50);
    // After waiting, the count still matches the new day, so no composition of the old day carried
    // on.
    QCOMPARE(view.document()->blockCount(), free.Lines().size());
}

void TestSchedulePages::selectAllAndTheEndTakeTheWholeDay_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Select All") << QKeySequence(QKeySequence::SelectAll);
    QTest::newRow("end of the day") << QKeySequence(QKeySequence::MoveToEndOfDocument);
    QTest::newRow("select to the end") << QKeySequence(QKeySequence::SelectEndOfDocument);
}

void TestSchedulePages::selectAllAndTheEndTakeTheWholeDay() {
    QFETCH(QKeySequence, keys);
    ScheduleFixture f;
    for (int n = 0; n < 40; ++n)
        f.add(Appointment(QStringLiteral("Meeting %1").arg(n), Hourly, QString::number(n)));
    const DaySchedule day = f.build(QStringLiteral("2026-03-05"));

    TScheduleView view;
    view.resize(600, 400);
    view.show();
    view.ShowSchedule(day);
    QVERIFY(view.HasMore());
    view.setFocus();
    QTest::keySequence(&view, keys);
    // Each key sequence makes the view compose the rest of the day before acting.
    QVERIFY(!view.HasMore());
    QCOMPARE(view.document()->blockCount(), day.Lines().size());
    // What the keys do, they do to the whole day: the cursor reaches its very end.
    QCOMPARE(view.textCursor().position(), view.document()->characterCount() - 1);
}

void TestSchedulePages::aPageInTheBackBuildsItsDayWhenShown() {
    PagesFixture f;
    // The Calendar page stands behind Home: its view has not filled its document.
    QVERIFY(!f.calendar->rvCalendar->isVisible());
    QVERIFY(f.calendar->rvCalendar->HasMore());
    QVERIFY(f.calendar->rvCalendar->document()->isEmpty());
    f.host->ShowPage(PageHost::Calendar);
    QVERIFY(f.calendar->rvCalendar->isVisible());
    // Showing the page composes the day; this short day fits, so nothing remains.
    QVERIFY(!f.calendar->rvCalendar->HasMore());
    QVERIFY(f.calendar->rvCalendar->document()->toPlainText().contains(
        QStringLiteral("you entered a note named Ideas")));
}

void TestSchedulePages::aChangeStopsTheCompositionUntilTheDayComesAnew() {
    // Forty hourly meetings: the day is composed only as far as the view shows it.
    PagesFixture f(QStringLiteral("2026-03-05 10:00"), 40);
    TScheduleView* view = f.home->rvHome;
    QCOMPARE(view->document()->blockCount(), TScheduleView::FirstLines);
    QVERIFY(view->HasMore());

    // The last meeting goes before its lines are composed. Until the day is given anew, the
    // view composes nothing more from the lists: the end of the day is not there to be had.
    AppointmentStore& store = f.host->Data().AppointmentItems;
    // The meetings were added last, so the store's final entry is the last meeting.
    QCOMPARE(store.At(store.Count() - 1)->Name, QStringLiteral("Meeting 39"));
    // The meeting is removed from the store while its lines are still uncomposed in the view.
    store.RemoveAt(store.Count() - 1);
    view->FillAll();
    QVERIFY(!view->HasMore());
    // FillAll stops rather than composing from the changed lists, adding at most one block.
    QVERIFY(view->document()->blockCount() <= TScheduleView::FirstLines + 1);

    // Then the day comes anew without it, and again only its first lines.
    QTRY_VERIFY(view->HasMore());
    QCOMPARE(view->document()->blockCount(), TScheduleView::FirstLines);
    const QString day = f.homeText();
    QVERIFY(day.contains(QStringLiteral("Meeting 38")));
    QVERIFY(!day.contains(QStringLiteral("Meeting 39")));
    view->FillAll();
    // FillAll now composes every line of the new day.
    QCOMPARE(view->document()->blockCount(), view->Schedule().Lines().size());

    // The Calendar's day behaves the same once it is shown.
    f.host->ShowPage(PageHost::Calendar);
    // The Calendar's view composes only its first lines once shown, and its day matches Home's
    // because both show March 5.
    QCOMPARE(f.calendar->rvCalendar->document()->blockCount(), TScheduleView::FirstLines);
    QVERIFY(f.calendar->rvCalendar->HasMore());
    QCOMPARE(f.calendarText(), day);
}

// QTEST_MAIN supplies main() and the application object. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestSchedulePages)
#include "tst_schedule_pages.moc"
