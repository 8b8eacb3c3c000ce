// The day schedule's words, order and styles over small fixtures.
#include "schedule_support.h"

#include "schedule/DayScheduleComposer.h"

#include <QTest>

#include <functional>

namespace {

const QString Day = QStringLiteral("2026-03-05"); // a Thursday

using Setup = std::function<void(ScheduleFixture&)>;

// Repeats line once for each hour from 0 to 23. %1 is filled with the hour as two digits, so hour
// 7 gives "07". Each line ends in a newline, which gives 24 lines in all.
QString hourly(const QString& line) {
    QString text;
    for (int hour = 0; hour < 24; ++hour)
        text += line.arg(hour, 2, 10, QChar(u'0')) + u'\n';
    return text;
}

} // namespace

class TestDaySchedule : public QObject {
    Q_OBJECT
private slots:
    void freeDay();
    void prose_data();
    void prose();
    void groupsInOrderWithTwoEmptyLinesBetween();
    void hiddenGroups_data();
    void hiddenGroups();
    void timeFormat_data();
    void timeFormat();
    void twelveHourTimes();
    void styles_data();
    void styles();
    void composedAsFarAsAsked_data();
    void composedAsFarAsAsked();
};

void TestDaySchedule::freeDay() {
    ScheduleFixture f;
    // Items of other days do not count.
    f.add(Task(QStringLiteral("Later"), QStringLiteral("2026-03-09 10:00")));
    f.add(Note(QStringLiteral("Earlier"), QStringLiteral("2026-03-04 10:00")));
    const DaySchedule s = f.build(Day);
    // Even a free day has three lines: the blank first line, one more blank line, and the sentence
    // after a single blank. PlainText keeps only the sentence and its line break.
    QCOMPARE(s.Lines().size(), 3);
    QCOMPARE(s.Lines()[0].Text(), QStringLiteral(" "));
    QCOMPARE(s.Lines()[1].Text(), QStringLiteral(" "));
    QCOMPARE(s.Lines()[2].Text(), QStringLiteral(" ") + kFreeDaySentence);
    // The free-day sentence uses style 0, the same style the styles test expects on a heading's
    // blanks.
    QCOMPARE(s.Lines()[2].Pieces.last().Style, 0);
    QCOMPARE(s.PlainText(), kFreeDaySentence + u'\n');
}

void TestDaySchedule::prose_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("expected");
    // The expected text for every row in which nothing falls on the asked day.
    const QString free = kFreeDaySentence + u'\n';

    // Priority 2 reads "Normal". The due time uses the long time format HH:mm:ss, the person in
    // charge comes next, and the category is written as the department.
    QTest::newRow("task due that day")
        << Setup([](ScheduleFixture& f) {
               TTask t = Task(QStringLiteral("Quarterly report"),
                              QStringLiteral("2026-03-05 17:00"), 2, 40);
               t.InCharge = QStringLiteral("Ann");
               t.Category = QStringLiteral("Sales");
               f.add(t);
           })
        << Day
        << QStringLiteral("Tasks\n  - Quarterly report (Priority: Normal), is due today at "
                          "17:00:00 .  This task is completed at 40%.  Ann is in charge. "
                          "Department is Sales.\n");

    // 27 hours of work left on a task due at 10:00 the next day: it starts at 07:00 today.
    const Setup startDay = [](ScheduleFixture& f) {
        TTask t = Task(QStringLiteral("Move servers"), QStringLiteral("2026-03-06 10:00"), 3, 0);
        // EstDays and EstTime add up to the remaining work: 24 + 3 = 27 hours. Counting back 27
        // hours from 2026-03-06 10:00 gives 2026-03-05 07:00.
        t.EstDays = 1;
        t.EstTime = timeOfDay(QStringLiteral("03:00"));
        f.add(t);
    };
    // On the start day the due date is written out in the long date format, because it is not
    // today.
    QTest::newRow("task listed on its start day")
        << startDay << Day
        << QStringLiteral("Tasks\n  - Move servers (Priority: Low), is due on 6 March 2026 at "
                          "10:00:00 .  This task is completed at 0%, and estimated remaining "
                          "work is 27 hours.\n");
    // On its due day the same task reads "due today", so it is listed on both days.
    QTest::newRow("task with an estimate on its due day")
        << startDay << "2026-03-06"
        << QStringLiteral("Tasks\n  - Move servers (Priority: Low), is due today at 10:00:00 .  "
                          "This task is completed at 0%, and estimated remaining work is 27 "
                          "hours.\n");

    const Setup finished = [](ScheduleFixture& f) {
        // Completed 100 makes the task read "finished", and the estimate is left out of the text.
        TTask t = Task(QStringLiteral("Taxes"), QStringLiteral("2026-03-06 10:00"), 2, 100);
        t.EstDays = 1;
        t.EstTime = timeOfDay(QStringLiteral("03:00"));
        f.add(t);
    };
    QTest::newRow("finished task on its due day")
        << finished << "2026-03-06"
        << QStringLiteral("Tasks\n  - Taxes (Priority: Normal), is due today at 10:00:00 .  This "
                          "task is finished.\n");
    // A finished task shows only on its due day, not on the day its estimate would have started
    // it.
    QTest::newRow("finished task has no start day") << finished << Day << free;

    QTest::newRow("hourly appointment, 24 times in time order")
        << Setup([](ScheduleFixture& f) {
               // Hourly takes "15" as the minute, so the stand-up appears at 00:15, 01:15 and so
               // on up to 23:15, sorted by time.
               f.add(Appointment(QStringLiteral("Stand-up"), Hourly, QStringLiteral("15")));
           })
        << Day
        << QStringLiteral("Appointments\n") +
               hourly(QStringLiteral("  - At %1:15, Stand-up : appointment ."));

    QTest::newRow("hourly alarm, 24 times in time order")
        << Setup([](ScheduleFixture& f) {
               f.add(Alarm(QStringLiteral("Stretch"), Hourly, QStringLiteral("45")));
           })
        << Day
        << QStringLiteral("Alarms\n") +
               hourly(QStringLiteral("  - At %1:45, alarm: Stretch. Following actions to "
                                     "be taken: Popup."));

    // When StartFrom falls after the whole day, a recurring item is kept off it. This holds for
    // appointments and alarms alike.
    QTest::newRow("appointment starting after the day") << Setup([](ScheduleFixture& f) {
        TAppointment a = Appointment(QStringLiteral("Gym"), Daily, QStringLiteral("18:00"));
        a.StartFrom = at(QStringLiteral("2026-03-06 08:00"));
        f.add(a);
    }) << Day << free;
    QTest::newRow("alarm starting after the day") << Setup([](ScheduleFixture& f) {
        TAlarm a = Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("18:00"));
        a.StartFrom = at(QStringLiteral("2026-03-06 08:00"));
        f.add(a);
    }) << Day << free;
    // The alarm is made at 20:00, after its 08:00 time on the same day, yet it is still listed for
    // that day.
    QTest::newRow("alarm made later that day")
        << Setup([](ScheduleFixture& f) {
               TAlarm a = Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("08:00"));
               a.StartFrom = at(QStringLiteral("2026-03-05 20:00"));
               f.add(a);
           })
        << Day
        << QStringLiteral("Alarms\n  - At 08:00, alarm: Pills. Following actions to be "
                          "taken: Popup.\n");
    // Inactive alarms are still listed. Their actions come out in the order Popup, Sound, E-Mail,
    // Run Application, whatever order the flags are combined in.
    QTest::newRow("a disabled alarm is listed")
        << Setup([](ScheduleFixture& f) {
               TAlarm a = Alarm(QStringLiteral("Off"), Weekly, QStringLiteral("07:30"), Day);
               a.Active = false;
               a.Methods = MethodSound | MethodPopup | MethodEMail | MethodRun;
               f.add(a);
           })
        << Day
        << QStringLiteral("Alarms\n  - At 07:30, alarm: Off. Following actions to be "
                          "taken: Popup, Sound, E-Mail, Run Application.\n");
    QTest::newRow("alarm without actions")
        << Setup([](ScheduleFixture& f) {
               TAlarm a = Alarm(QStringLiteral("Wake"), Once, QStringLiteral("08:00"), Day);
               // With Methods at 0, a warning sentence replaces the action list.
               a.Methods = 0;
               f.add(a);
           })
        << Day
        << QStringLiteral("Alarms\n  - At 08:00, alarm: Wake. This alarm has no actions "
                          "set. You should check this out, as you won't be notified of "
                          "this alarm.\n");

    QTest::newRow("appointment with everyone and everywhere")
        << Setup([](ScheduleFixture& f) {
               TAppointment a =
                   Appointment(QStringLiteral("Dentist"), Once, QStringLiteral("09:30"), Day);
               a.WithWho = QStringLiteral("Dr. Lee");
               a.Where = QStringLiteral("Main St");
               // Length is a fraction of a day, as the half-minute case below shows. 01:30 is
               // written as "1h 30m".
               a.Length = timeOfDay(QStringLiteral("01:30"));
               f.add(a);
           })
        << Day
        << QStringLiteral("Appointments\n  - At 09:30, Dentist : appointment with Dr. Lee "
                          "in Main St . Estimated length is 1h 30m .\n");
    QTest::newRow("appointment without a name or length") << Setup([](ScheduleFixture& f) {
        // An empty name drops both the name and its " : " separator. A Monthly item whose date is
        // the asked day falls on it.
        TAppointment a = Appointment(QString(), Monthly, QStringLiteral("14:05"), Day);
        a.Length = 30.0 / 86400; // half a minute shows no length
        f.add(a);
    }) << Day << QStringLiteral("Appointments\n  - At 14:05, appointment .\n");
    // Asked from midnight itself, a daily time of 0:00 would move to the next day every day.
    QTest::newRow("daily appointment at midnight")
        << Setup([](ScheduleFixture& f) {
               f.add(Appointment(QStringLiteral("Backup"), Daily, QStringLiteral("00:00")));
               // On a Thursday, WorkDaily behaves like Daily, so both items at 00:00 are listed.
               f.add(Alarm(QStringLiteral("Backup check"), WorkDaily, QStringLiteral("00:00")));
           })
        << Day
        << QStringLiteral("Appointments\n  - At 00:00, Backup : appointment .\n\n"
                          "Alarms\n  - At 00:00, alarm: Backup check. Following actions "
                          "to be taken: Popup.\n");
    QTest::newRow("work-daily items stay off the weekend") << Setup([](ScheduleFixture& f) {
        // 2026-03-07 is a Saturday, so the work-daily item does not appear.
        f.add(Appointment(QStringLiteral("Office"), WorkDaily, QStringLiteral("09:00")));
    }) << "2026-03-07" << free;
    QTest::newRow("an impossible date leaves only that item out")
        << Setup([](ScheduleFixture& f) {
               TAppointment bad =
                   Appointment(QStringLiteral("Bad"), Once, QStringLiteral("09:00"), Day);
               // February 31 is not a date, and a minute of 75 (below) is not a time. Each such
               // item is dropped on its own, while the good item in the same group still shows.
               bad.Month = 2;
               bad.Day = 31;
               f.add(bad);
               f.add(Appointment(QStringLiteral("Good"), Daily, QStringLiteral("10:00")));
               TAlarm badAlarm = Alarm(QStringLiteral("Bad"), Hourly, QStringLiteral("75"));
               f.add(badAlarm);
               f.add(Alarm(QStringLiteral("Good"), Daily, QStringLiteral("11:00")));
           })
        << Day
        << QStringLiteral("Appointments\n  - At 10:00, Good : appointment .\n\nAlarms\n"
                          "  - At 11:00, alarm: Good. Following actions to be taken: "
                          "Popup.\n");

    QTest::newRow("note entered that day")
        << Setup([](ScheduleFixture& f) {
               // Both notes have the default importance, so they are sorted by name. The empty
               // name sorts first and reads "a note ." without the word "named".
               TNotes n = Note(QStringLiteral("Ideas"), QStringLiteral("2026-03-05 11:00"));
               n.DateRead = at(QStringLiteral("2026-03-07 09:00"));
               f.add(n);
               // 23:59 still belongs to the asked day.
               f.add(Note(QString(), QStringLiteral("2026-03-05 23:59")));
           })
        << Day
        << QStringLiteral("Notes\n  - On 5 March 2026, you entered a note . It was last "
                          "read on 5 March 2026 .\n  - On 5 March 2026, you entered a note "
                          "named Ideas. It was last read on 7 March 2026 .\n");

    // Tasks by priority, then by the moment; appointments by time whatever the list's order;
    // notes by importance, then by name without regard to case.
    QTest::newRow("order within each group")
        << Setup([](ScheduleFixture& f) {
               // The two normal tasks are ordered by due moment, 08:00 before 19:00. The important
               // one at 20:00 still comes first, and the low one at 07:00 comes last.
               f.add(Task(QStringLiteral("normal early"), QStringLiteral("2026-03-05 08:00")));
               f.add(Task(QStringLiteral("low"), QStringLiteral("2026-03-05 07:00"), 3));
               f.add(Task(QStringLiteral("important late"), QStringLiteral("2026-03-05 20:00"), 1));
               f.add(Task(QStringLiteral("normal late"), QStringLiteral("2026-03-05 19:00")));
               // Added after the later appointment, so the output order can only come from the
               // time.
               f.add(Appointment(QStringLiteral("second"), Daily, QStringLiteral("13:00")));
               f.add(Appointment(QStringLiteral("first"), Daily, QStringLiteral("09:00")));
               f.add(Note(QStringLiteral("beta"), QStringLiteral("2026-03-05 08:00")));
               f.add(Note(QStringLiteral("Alpha"), QStringLiteral("2026-03-05 09:00")));
               // Importance 1 puts zulu ahead of Alpha and beta, even though it comes last by
               // name.
               f.add(Note(QStringLiteral("zulu"), QStringLiteral("2026-03-05 10:00"), 1));
           })
        << Day
        << QStringLiteral(
               "Tasks\n"
               "  - important late (Priority: Important), is due today at 20:00:00 .  This task is "
               "completed at 0%.\n"
               "  - normal early (Priority: Normal), is due today at 08:00:00 .  This task is "
               "completed "
               "at 0%.\n"
               "  - normal late (Priority: Normal), is due today at 19:00:00 .  This task is "
               "completed "
               "at 0%.\n"
               "  - low (Priority: Low), is due today at 07:00:00 .  This task is completed at "
               "0%.\n"
               "\n"
               "Appointments\n"
               "  - At 09:00, first : appointment .\n"
               "  - At 13:00, second : appointment .\n"
               "\n"
               "Notes\n"
               "  - On 5 March 2026, you entered a note named zulu. It was last read on 5 March "
               "2026 .\n"
               "  - On 5 March 2026, you entered a note named Alpha. It was last read on 5 March "
               "2026 .\n"
               "  - On 5 March 2026, you entered a note named beta. It was last read on 5 March "
               "2026 .\n");
}

void TestDaySchedule::prose() {
    // Each row fills a fresh fixture and compares the day's whole plain text.
    QFETCH(Setup, setup);
    QFETCH(QString, day);
    QFETCH(QString, expected);
    ScheduleFixture f;
    setup(f);
    QCOMPARE(f.text(day), expected);
}

void TestDaySchedule::groupsInOrderWithTwoEmptyLinesBetween() {
    ScheduleFixture f;
    // One item per group, added in the reverse of the group order, so the order in the output has
    // to come from the schedule itself.
    f.add(Note(QStringLiteral("N"), QStringLiteral("2026-03-05 08:00")));
    f.add(Alarm(QStringLiteral("Al"), Daily, QStringLiteral("08:00")));
    f.add(Appointment(QStringLiteral("Ap"), Daily, QStringLiteral("08:00")));
    f.add(Task(QStringLiteral("T"), QStringLiteral("2026-03-05 08:00")));
    const DaySchedule s = f.build(Day);

    // The blank first line, then per group: its picture line, one line per item, and two
    // lines of one blank before the next group.
    QStringList shape;
    // Turns each line into its picture names, with "item" for a bullet, or into its bracketed text
    // when the line has no picture. This lets the layout be compared as a list of strings.
    for (const ScheduleLine& line : s.Lines()) {
        QString kind;
        for (const SchedulePiece& piece : line.Pieces)
            if (piece.IsPicture())
                kind += ScheduleImage(piece.Picture) == ScheduleImage::Bullet
                            ? QStringLiteral("item")
                            : ScheduleImageName(ScheduleImage(piece.Picture));
        shape << (kind.isEmpty() ? QStringLiteral("[") + line.Text() + u']' : kind);
    }
    // With four groups the count is 1 leading blank + 4 × (heading + item) + 3 × two blank lines =
    // 15 lines.
    QCOMPARE(shape, QStringList({"[ ]", "Tasks", "item", "[ ]", "[ ]", "Appointments", "item",
                                 "[ ]", "[ ]", "Alarms", "item", "[ ]", "[ ]", "Notes", "item"}));
    // A heading is its picture on a new line, then four blanks.
    QCOMPARE(s.Lines()[1].Pieces.size(), 2);
    QCOMPARE(s.Lines()[1].Pieces[1].Text, QStringLiteral("    "));
    // An item starts with six blanks and the bullet.
    QCOMPARE(s.Lines()[2].Pieces[0].Text, QStringLiteral("      "));
    QCOMPARE(s.Lines()[2].Pieces[1].Picture, int(ScheduleImage::Bullet));
}

void TestDaySchedule::hiddenGroups_data() {
    QTest::addColumn<ScheduleGroups>("shown");
    QTest::addColumn<QStringList>("groups");
    // A default ScheduleGroups shows every group. Before each row, g = {} brings it back to that
    // state, and then exactly one field is cleared.
    ScheduleGroups g;
    QTest::newRow("all") << g << QStringList({"Tasks", "Appointments", "Alarms", "Notes"});
    g = {};
    g.Tasks = false;
    QTest::newRow("no tasks") << g << QStringList({"Appointments", "Alarms", "Notes"});
    g = {};
    g.Appointments = false;
    QTest::newRow("no appointments") << g << QStringList({"Tasks", "Alarms", "Notes"});
    g = {};
    g.Alarms = false;
    QTest::newRow("no alarms") << g << QStringList({"Tasks", "Appointments", "Notes"});
    g = {};
    g.Notes = false;
    QTest::newRow("no notes") << g << QStringList({"Tasks", "Appointments", "Alarms"});
    // With every group hidden, only the free-day sentence remains, even though each group has an
    // item for the day.
    g = {false, false, false, false};
    QTest::newRow("none") << g << QStringList({kFreeDaySentence});
}

void TestDaySchedule::hiddenGroups() {
    QFETCH(ScheduleGroups, shown);
    QFETCH(QStringList, groups);
    ScheduleFixture f;
    f.add(Task(QStringLiteral("T"), QStringLiteral("2026-03-05 08:00")));
    f.add(Appointment(QStringLiteral("Ap"), Daily, QStringLiteral("08:00")));
    f.add(Alarm(QStringLiteral("Al"), Daily, QStringLiteral("08:00")));
    f.add(Note(QStringLiteral("N"), QStringLiteral("2026-03-05 08:00")));
    QStringList found;
    // Keeps the lines that are not items: the group headings, or the free-day sentence. Splitting
    // with SkipEmptyParts drops the blank lines.
    for (const QString& line : f.text(Day, shown).split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(QStringLiteral("  - ")))
            found << line;
    QCOMPARE(found, groups);
}

void TestDaySchedule::timeFormat_data() {
    QTest::addColumn<QString>("shortTime");
    QTest::addColumn<QString>("expected");
    // ScheduleTimeFormat reduces any short-time format to one of two forms: two-digit 24-hour
    // "HH:mm", or two-digit hours with an upper-case marker, "hh:mm AP".
    QTest::newRow("24-hour") << "HH:mm"
                             << "HH:mm";
    // Seconds are dropped, and a one-digit hour becomes two digits.
    QTest::newRow("24-hour with seconds") << "H:mm:ss"
                                          << "HH:mm";
    QTest::newRow("AM/PM") << "h:mm AP"
                           << "hh:mm AP";
    QTest::newRow("am/pm") << "h:mm ap"
                           << "hh:mm AP";
    // Each marker form, whether a, ap, AP, AMPM or A/P, becomes AP.
    QTest::newRow("short marker") << "h:mm a"
                                  << "hh:mm AP";
    QTest::newRow("older form") << "hh:mm AMPM"
                                << "hh:mm AP";
    QTest::newRow("A/P") << "h:mm A/P"
                         << "hh:mm AP";
    // Quoted literal text is dropped.
    QTest::newRow("quoted letters") << "HH:mm 'Uhr'"
                                    << "HH:mm";
}

void TestDaySchedule::timeFormat() {
    QFETCH(QString, shortTime);
    QFETCH(QString, expected);
    QCOMPARE(ScheduleTimeFormat(shortTime), expected);
}

void TestDaySchedule::twelveHourTimes() {
    ScheduleFixture f;
    f.add(Appointment(QStringLiteral("Breakfast"), Daily, QStringLiteral("09:00")));
    f.add(Alarm(QStringLiteral("Late show"), Daily, QStringLiteral("21:00")));
    // In the twelve-hour formats, 21:00 shows as 09:00 PM. The schedule is asked from noon, yet
    // the 09:00 appointment is still listed.
    const QString twelve =
        BuildDaySchedule(f.lists(), at(QStringLiteral("2026-03-05 12:00")), {}, TestFormats(true))
            .PlainText();
    QVERIFY2(twelve.contains(QStringLiteral("At 09:00 AM, Breakfast")), qPrintable(twelve));
    QVERIFY2(twelve.contains(QStringLiteral("At 09:00 PM, alarm: Late show")), qPrintable(twelve));
    // The fixture's default formats give 24-hour times for the same items.
    const QString full = f.text(Day);
    QVERIFY2(full.contains(QStringLiteral("At 09:00, Breakfast")), qPrintable(full));
    QVERIFY2(full.contains(QStringLiteral("At 21:00, alarm: Late show")), qPrintable(full));
}

void TestDaySchedule::styles_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("nameText");
    // The columns are: the style of every plain text piece, the style of the name piece, and the
    // name's text. Priority 1 tasks and importance 1 notes expect 6 and 7, while every other row
    // expects 2 and 0.
    QTest::newRow("important task in red") << Setup([](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Urgent"), QStringLiteral("2026-03-05 09:00"), 1));
    }) << 6 << 7 << "Urgent";
    QTest::newRow("normal task") << Setup([](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Usual"), QStringLiteral("2026-03-05 09:00"), 2));
    }) << 2 << 0 << "Usual";
    QTest::newRow("important note in red") << Setup([](ScheduleFixture& f) {
        f.add(Note(QStringLiteral("Key"), QStringLiteral("2026-03-05 09:00"), 1));
    }) << 6 << 7 << "Key";
    QTest::newRow("low note") << Setup([](ScheduleFixture& f) {
        f.add(Note(QStringLiteral("Minor"), QStringLiteral("2026-03-05 09:00"), 3));
    }) << 2 << 0 << "Minor";
    QTest::newRow("appointment") << Setup([](ScheduleFixture& f) {
        f.add(Appointment(QStringLiteral("Meet"), Daily, QStringLiteral("09:00")));
    }) << 2 << 0 << "Meet";
    QTest::newRow("alarm") << Setup([](ScheduleFixture& f) {
        f.add(Alarm(QStringLiteral("Ring"), Daily, QStringLiteral("09:00")));
    }) << 2 << 0 << "Ring";
}

void TestDaySchedule::styles() {
    QFETCH(Setup, setup);
    QFETCH(int, plain);
    QFETCH(int, name);
    QFETCH(QString, nameText);
    ScheduleFixture f;
    setup(f);
    const DaySchedule s = f.build(Day);
    // Three lines: the blank first line, the heading, and the single item.
    QCOMPARE(s.Lines().size(), 3);
    // The heading's blanks are plain text.
    QCOMPARE(s.Lines()[1].Pieces[1].Style, 0);
    const ScheduleLine& item = s.Lines()[2];
    int names = 0;
    // Every text piece of the item other than the name must carry the plain style. Picture pieces
    // are skipped.
    for (const SchedulePiece& piece : item.Pieces) {
        if (piece.IsPicture())
            continue;
        if (piece.Text == nameText) {
            QCOMPARE(piece.Style, name);
            ++names;
        } else {
            QCOMPARE(piece.Style, plain);
        }
    }
    // The name appears as exactly one piece of its own.
    QCOMPARE(names, 1);
}

void TestDaySchedule::composedAsFarAsAsked_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<ScheduleGroups>("shown");
    // Fills every group, including a task listed on its start day and a finished task, so the
    // lines come from every kind of item.
    const auto everyGroup = [](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Report"), QStringLiteral("2026-03-05 17:00"), 1, 40));
        TTask started = Task(QStringLiteral("Audit"), QStringLiteral("2026-03-06 12:00"));
        started.EstDays = 1; // a day of work left: starts the day before it is due
        f.add(started);
        f.add(Task(QStringLiteral("Filing"), QStringLiteral("2026-03-05 09:00"), 3, 100));
        f.add(Appointment(QStringLiteral("Dentist"), Once, QStringLiteral("09:30"), Day));
        f.add(Appointment(QStringLiteral("Standup"), Daily, QStringLiteral("09:30")));
        f.add(Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("08:00")));
        f.add(Note(QStringLiteral("Ideas"), QStringLiteral("2026-03-05 11:00")));
        f.add(Note(QStringLiteral("Key"), QStringLiteral("2026-03-05 12:00"), 1));
    };
    QTest::newRow("every group") << Setup(everyGroup) << ScheduleGroups();
    // The hourly alarm adds 24 alarm lines beside the daily one, so the alarms group is long
    // enough to be cut at many points.
    QTest::newRow("an hourly alarm between the others") << Setup([](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Report"), QStringLiteral("2026-03-05 17:00")));
        f.add(Alarm(QStringLiteral("Stretch"), Hourly, QStringLiteral("15")));
        f.add(Alarm(QStringLiteral("Pills"), Daily, QStringLiteral("08:00")));
        f.add(Note(QStringLiteral("Ideas"), QStringLiteral("2026-03-05 11:00")));
    }) << ScheduleGroups();
    QTest::newRow("a free day") << Setup([](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Later"), QStringLiteral("2026-03-09 10:00")));
    }) << ScheduleGroups();
    QTest::newRow("all hidden") << Setup(everyGroup) << ScheduleGroups{false, false, false, false};
    // Brace order is tasks, appointments, alarms, notes, so this row shows only appointments and
    // notes.
    QTest::newRow("tasks and alarms hidden")
        << Setup(everyGroup) << ScheduleGroups{false, true, false, true};
    QTest::newRow("only the last group")
        << Setup(everyGroup) << ScheduleGroups{false, false, false, true};
    // Items whose schedule cannot be worked out, among the ones that can: found only when the
    // composition reaches their group.
    QTest::newRow("impossible dates mid-way") << Setup([](ScheduleFixture& f) {
        f.add(Task(QStringLiteral("Report"), QStringLiteral("2026-03-05 17:00")));
        f.add(Appointment(QStringLiteral("Early"), Daily, QStringLiteral("07:00")));
        TAppointment bad = Appointment(QStringLiteral("Bad"), Once, QStringLiteral("09:00"), Day);
        bad.Month = 2;
        bad.Day = 31;
        f.add(bad);
        f.add(Appointment(QStringLiteral("Late"), Daily, QStringLiteral("18:00")));
        f.add(Alarm(QStringLiteral("Bad"), Hourly, QStringLiteral("75")));
        f.add(Alarm(QStringLiteral("Stretch"), Hourly, QStringLiteral("15")));
    }) << ScheduleGroups();
}

void TestDaySchedule::composedAsFarAsAsked() {
    QFETCH(Setup, setup);
    QFETCH(ScheduleGroups, shown);
    ScheduleFixture f;
    setup(f);
    const DaySchedule whole = f.build(Day, shown);
    // Composes in steps of 1, 2, 5 and 1000 lines. A step of 1000 finishes any of these fixtures
    // in one call.
    for (int part : {1, 2, 5, 1000}) {
        // The composer starts from noon, while whole was built from midnight. Both must still give
        // the same lines.
        DayScheduleComposer day(f.lists(), at(Day + QStringLiteral(" 12:00")), shown,
                                TestFormats());
        // Nothing is composed before the first ComposeTo call.
        QVERIFY(day.Schedule().Lines().isEmpty());
        qsizetype asked = 0;
        while (!day.Done()) {
            // asked is a running total, not a per-step count: after three steps of 2 it is 6.
            asked += part;
            day.ComposeTo(asked);
            const QList<ScheduleLine>& lines = day.Schedule().Lines();
            // As far as asked and hardly further (a heading after a group is three lines), or
            // the whole day.
            QVERIFY2(lines.size() >= asked || day.Done(), qPrintable(QString::number(asked)));
            // At most two lines past the request: with asked at 5, up to 7 lines may exist.
            QVERIFY2(lines.size() < asked + 3, qPrintable(QString::number(asked)));
            // Every line composed so far is final: the whole day's line.
            QVERIFY(lines.size() <= whole.Lines().size());
            // Each line composed so far must match the whole day's pieces, so a later step never
            // rewrites an earlier line.
            for (qsizetype i = 0; i < lines.size(); ++i)
                QCOMPARE(lines[i].Pieces, whole.Lines()[i].Pieces);
        }
        // Once done, the step-by-step schedule has exactly as many lines as the one built in a
        // single call.
        QCOMPARE(day.Schedule().Lines().size(), whole.Lines().size());
    }
}

QTEST_GUILESS_MAIN(TestDaySchedule)
#include "tst_day_schedule.moc"
