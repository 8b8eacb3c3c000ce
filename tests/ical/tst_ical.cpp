/*
 * Tests iCalendar export and import from end to end. Items built in one fixture are exported, read
 * back with ReadICalendar, applied to a second fixture with ApplyICalImport, and then compared
 * field by field. Hand-written files cover named time zones, UTC, all-day and floating times, and
 * the report notes for anything the import cannot keep. Input that is not iCalendar must leave the
 * lists as they were. The seed and clock fixed in initTestCase make ids and computed trigger times
 * repeat from run to run. Where Python's icalendar module is installed, it checks the written
 * files and supplies one file of its own.
 */
#include "ical_support.h"

#include "appointments/ReminderAlarm.h"
#include "ical/ICalImport.h"
#include "ical/ICalReader.h"
#include "ical/ICalWriter.h"
#include "storage/Clock.h"
#include "storage/UniqueId.h"

#include "TestDates.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

// iCalendar both ways: what the organizer writes comes back as it was, files from other
// programs come in as closely as they can with a report of the rest, and a second reader agrees
// with what is written.
class TestICal : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the id map file and the .ics files written by one test
    // are still present in the later ones.
    QTemporaryDir m_folder;

    // Exports source, imports the bytes into a fresh set of lists, returns the report.
    ICalImportReport roundTrip(ICalFixture& source, ICalFixture& target,
                               QByteArray* bytes = nullptr) {
        // Goes through the real byte form, so escaping, line folding and time-zone writing are all
        // part of what each caller compares.
        const QByteArray written = ExportICalendar(source.data);
        if (bytes)
            *bytes = written;
        const ICalReadResult read = ReadICalendar(written);
        // Each call makes a new map object and calls neither Load nor Save here;
        // importingTwiceUpdates still expects its second call to update items rather than add
        // them.
        ICalIdMap ids(ICalIdMap::FilePathFor(m_folder.path()));
        return ApplyICalImport(target.data, read, ids);
    }

private slots:
    void initTestCase() {
        // With a fixed seed and a fixed clock, ids come out the same on every run, and each
        // trigger time the import computes is measured from this fixed now rather than the
        // machine's time.
        SeedUniqueIDs(7);
        Clock::Set(at("2025-03-01 10:00"));
    }

    // One row per repeat type, with the RRULE the export must write for it. A reminder of -1 means
    // no reminder alarm is expected, while 0 still expects one.
    void appointmentsComeBack_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("reminder");
        QTest::addColumn<QString>("rrule");
        QTest::newRow("once") << int(Once) << 15 << QString();
        QTest::newRow("hourly") << int(Hourly) << -1 << QStringLiteral("FREQ=HOURLY");
        QTest::newRow("daily") << int(Daily) << 0 << QStringLiteral("FREQ=DAILY");
        QTest::newRow("work days")
            << int(WorkDaily) << 10 << QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
        QTest::newRow("weekly") << int(Weekly) << 60 << QStringLiteral("FREQ=WEEKLY;BYDAY=WE");
        QTest::newRow("monthly") << int(Monthly) << 1440
                                 << QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=14");
        QTest::newRow("yearly") << int(Yearly) << 5
                                << QStringLiteral("FREQ=YEARLY;BYMONTHDAY=14;BYMONTH=3");
    }
    void appointmentsComeBack() {
        QFETCH(int, type);
        QFETCH(int, reminder);
        QFETCH(QString, rrule);
        ICalFixture source(m_folder.path()), target(m_folder.path());
        // The name mixes a dash, an umlaut and an emoji outside the Basic Multilingual Plane.
        // UTF-8 sequences of up to four bytes must therefore survive writing, folding and reading.
        TAppointment& a = source.addAppointment(
            quint8(type), QStringLiteral("Zahnarzt – Müller 🦷"), reminder);
        // The commas and semicolons in these values must be escaped on export and unescaped on
        // import; the equality checks below catch any that are lost.
        a.WithWho = QStringLiteral("Dr. Øster, Ana");
        a.Where = QStringLiteral("Straße 5; 2. Stock");
        // Length is counted in days: 90 / 1440 is 90 minutes, which must come back as exactly the
        // same double.
        a.Length = 90.0 / 1440;
        // Longer than a folded line, with line breaks, commas and semicolons to escape.
        a.Description = QStringLiteral("Erste Zeile, mit Komma; und Semikolon\r\n") +
                        QString(200, u'ä') + QStringLiteral("\r\nLetzte Zeile\\Ende");

        // Kept so the raw text can be checked for the rule line and for line lengths.
        QByteArray bytes;
        const ICalImportReport report = roundTrip(source, target, &bytes);
        QCOMPARE(report.added, 1);
        QCOMPARE(report.notes, QStringList());
        // The search starts at the first event, so text in the calendar header cannot satisfy or
        // fail the RRULE check.
        const QByteArray event = bytes.mid(bytes.indexOf("BEGIN:VEVENT"));
        if (!rrule.isEmpty())
            QVERIFY2(event.contains("RRULE:" + rrule.toUtf8()), event.constData());
        else
            QVERIFY2(!event.contains("RRULE"), event.constData());
        // The 200 copies of a two-byte UTF-8 letter make about 400 bytes, so the description alone
        // needs at least six folded lines. Any line over 76 bytes, counting its CR, fails the test
        // and is shown.
        for (const QByteArray& line : bytes.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR

        QCOMPARE(target.data.AppointmentList.count(), 1);
        const TAppointment& b = target.data.AppointmentList.at(0);
        QCOMPARE(b.UniqueID, a.UniqueID);
        // The schedule is compared as ScheduleMeaning's text, in the form spelled out in
        // fileFromAnotherProgram; the other fields are compared one by one below.
        QCOMPARE(ScheduleMeaning(b), ScheduleMeaning(a));
        QCOMPARE(b.Name, a.Name);
        QCOMPARE(b.Description, a.Description);
        QCOMPARE(b.WithWho, a.WithWho);
        QCOMPARE(b.Where, a.Where);
        QCOMPARE(b.Length, a.Length);
        QCOMPARE(b.StartFrom, a.StartFrom);
        QCOMPARE(b.MinBefore, a.MinBefore);
        // A reminder comes back as its own entry in AlarmList. With -1 there must be none;
        // otherwise the target holds exactly one alarm.
        QCOMPARE(HasReminderAlarm(target.data.AlarmList, b), reminder >= 0);
        if (reminder >= 0)
            QCOMPARE(target.data.AlarmList.count(), 1);
    }

    void tasksComeBackWithTheirSubTasks() {
        ICalFixture source(m_folder.path()), target(m_folder.path());
        TTask& main = source.addTask(QStringLiteral("Umzug planen"));
        main.Priority = 1;
        main.DueDate = at("2025-04-30 00:00");
        main.Category = QStringLiteral("Privat");
        main.InCharge = QStringLiteral("Jürgen");
        main.Completed = 40;
        main.EstDays = 3;
        main.EstTime = 0.25;
        main.AccuTime = 1.5;
        main.Description = QStringLiteral("Kisten\r\nTransporter");
        TTask& low = source.addTask(QStringLiteral("Kisten kaufen"), main.UniqueID);
        low.Priority = 3;
        low.DueDate = at("2025-04-02 17:45");
        low.Completed = 100;
        // Two sub-tasks under main, which sits at index 0 of the list, so TaskList.at(0) below is
        // main.
        TTask& normal = source.addTask(QStringLiteral("Helfer fragen"), main.UniqueID);
        // The page's order of the sub-tasks is not the list's.
        source.data.TaskList.at(0).SubTasks = {normal.UniqueID, low.UniqueID};
        // A fourth task with no parent, so a top-level task placed after the sub-tasks must also
        // keep its place.
        source.addTask(QStringLiteral("Steuer"));

        const ICalImportReport report = roundTrip(source, target);
        QCOMPARE(report.added, 4);
        QCOMPARE(report.notes, QStringList());
        QCOMPARE(target.data.TaskList.count(), 4);
        // Uses the task type's own equality at each index, so the order of the list must come back
        // as well.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(target.data.TaskList.at(i), source.data.TaskList.at(i));
    }

    void alarmsAndNotesComeBack() {
        ICalFixture source(m_folder.path()), target(m_folder.path());
        source.addAlarm(Weekly, QStringLiteral("Müll rausbringen"));
        TAlarm& run = source.addAlarm(Monthly, QStringLiteral("Backup"));
        // Adds a method next to the pop-up, plus a command line, so the import has something to
        // remove.
        run.Methods = MethodPopup | MethodRun;
        run.EXEOption = QStringLiteral("/usr/bin/backup --all");
        // A tab, CRLF breaks, a 300-character run and the euro sign (three bytes in UTF-8) must
        // all return unchanged in a note.
        source.addNote(QStringLiteral("Rezept"), QStringLiteral("Mehl\t500 g\r\n") +
                                                     QString(300, u'x') + QStringLiteral("\r\n€"));

        const ICalImportReport report = roundTrip(source, target);
        // Two alarms and one note make three.
        QCOMPARE(report.added, 3);
        QCOMPARE(target.data.NoteList.count(), 1);
        QCOMPARE(target.data.NoteList.at(0), source.data.NoteList.at(0));
        QCOMPARE(target.data.AlarmList.count(), 2);
        const TAlarm& weekly = target.data.AlarmList.at(0);
        const TAlarm& original = source.data.AlarmList.at(0);
        QCOMPARE(ScheduleMeaning(weekly), ScheduleMeaning(original));
        QCOMPARE(weekly.Name, original.Name);
        QCOMPARE(weekly.Methods, original.Methods);
        QCOMPARE(weekly.SoundOption, original.SoundOption);
        QCOMPARE(weekly.Active, true);
        QCOMPARE(weekly.UniqueID, original.UniqueID);
        // NextTrigger is computed again on import; with the clock fixed in initTestCase, it must
        // lie after that moment.
        QVERIFY(weekly.NextTrigger > Clock::Now());
        // A file never makes this computer run a program.
        const TAlarm& backup = target.data.AlarmList.at(1);
        // Of MethodPopup | MethodRun only the pop-up bit remains, the command line is cleared, and
        // one report note says so.
        QCOMPARE(backup.Methods, quint8(MethodPopup));
        QVERIFY(backup.EXEOption.isEmpty());
        QCOMPARE(report.notes.size(), 1);
        QVERIFY(report.notes.first().contains(QLatin1String("program")));
    }

    void importingTwiceUpdates() {
        ICalFixture source(m_folder.path()), target(m_folder.path());
        source.addAppointment(Weekly, QStringLiteral("Chor"), 30);
        source.addTask(QStringLiteral("Noten kopieren"));
        source.addNote(QStringLiteral("Liste"), QStringLiteral("a"));
        // The appointment, the task and the note. The appointment's 30-minute reminder also
        // creates an alarm, which added does not count, as the alarm count below shows.
        QCOMPARE(roundTrip(source, target).added, 3);
        // Changed meanwhile in the organizer: the file's version wins, nothing doubles.
        target.data.AppointmentList.at(0).Where = QStringLiteral("elsewhere");
        // A second export and import with a new id map: nothing is added and all three items count
        // as updated.
        const ICalImportReport again = roundTrip(source, target);
        QCOMPARE(again.added, 0);
        QCOMPARE(again.updated, 3);
        QCOMPARE(target.data.AppointmentList.count(), 1);
        // The local change to Where is overwritten by the file's value, which is empty because the
        // source never set it.
        QCOMPARE(target.data.AppointmentList.at(0).Where, QString());
        // Still one alarm: the reminder is replaced, not duplicated.
        QCOMPARE(target.data.AlarmList.count(), 1);
        QCOMPARE(target.data.TaskList.count(), 1);
        QCOMPARE(target.data.NoteList.count(), 1);
    }

    void fileFromAnotherProgram() {
        // One file holds a named zone with its own rules, a UTC time with a DURATION, an all-day
        // date, a floating time, a to-do with two categories and a VFREEBUSY, which is not
        // imported.
        const QByteArray file =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar//EN\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
            "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY="
            "1SU\r\n"
            "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
            "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VEVENT\r\nUID:zoned@other\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART;TZID=America/New_York:20250610T090000\r\nDTEND;TZID=America/New_York:20250610T"
            "100000\r\nSUMMARY:Call with NY\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
            "EXDATE;TZID=America/New_York:20250617T090000\r\n"
            "ATTENDEE;CN=Mary Smith:mailto:mary@example.com\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT20M\r\nEND:VALARM\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:utc@other\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART:20250701T120000Z\r\nDURATION:PT45M\r\nSUMMARY:UTC\r\n"
            "RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:allday@other\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART;VALUE=DATE:20251224\r\nDTEND;VALUE=DATE:20251225\r\nSUMMARY:Heiligabend\r\n"
            "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:floating@other\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART:20250802T073000\r\nSUMMARY:Floating\r\nEND:VEVENT\r\n"
            "BEGIN:VTODO\r\nUID:todo@other\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Pay\r\n"
            "PRIORITY:2\r\nDUE;VALUE=DATE:20250901\r\nCATEGORIES:Money,Home\r\nEND:VTODO\r\n"
            "BEGIN:VFREEBUSY\r\nUID:fb@other\r\nDTSTAMP:20250101T000000Z\r\nEND:VFREEBUSY\r\n"
            "END:VCALENDAR\r\n";
        ICalFixture target(m_folder.path());
        const ICalReadResult read = ReadICalendar(file);
        // An empty error only means the bytes parsed; whatever cannot be kept shows up later as
        // report notes.
        QVERIFY(read.error.isEmpty());
        ICalIdMap ids(ICalIdMap::FilePathFor(m_folder.path()));
        const ICalImportReport report = ApplyICalImport(target.data, read, ids);
        // Four events and the to-do. The VFREEBUSY is not counted, and the VTIMEZONE only serves
        // to convert the zoned times.
        QCOMPARE(report.added, 5);
        const TAppointmentList& list = target.data.AppointmentList;
        // The events keep the file's order: index 0 is the zoned call and index 3 the floating
        // one.
        QCOMPARE(list.count(), 4);

        // 9:00 in New York in summer is 15:00 in Berlin.
        QCOMPARE(ScheduleMeaning(list.at(0)), QStringLiteral("weekly 3 %1").arg(15 * 3600));
        // Length in days times 1440 gives minutes. DTEND minus DTSTART is one hour, so the result
        // is 60.
        QCOMPARE(qRound(list.at(0).Length * 1440), 60);
        // Only the attendee's CN lands in WithWho; the attendee is also named in a report note.
        QCOMPARE(list.at(0).WithWho, QStringLiteral("Mary Smith"));
        // TRIGGER:-PT20M becomes 20 minutes before the start, together with a reminder alarm.
        QCOMPARE(list.at(0).MinBefore, 20);
        QVERIFY(HasReminderAlarm(target.data.AlarmList, list.at(0)));
        // 12:00 UTC is 14:00 in Berlin summer time, and PT45M gives 45 minutes. The
        // second-Tuesday, every-second-month rule shows up in two notes below.
        QCOMPARE(ScheduleMeaning(list.at(1)), QStringLiteral("monthly 1 %1").arg(14 * 3600));
        QCOMPARE(qRound(list.at(1).Length * 1440), 45);
        // The all-day date becomes a yearly repeat at time 0 with length 0, and a note marks it as
        // all-day.
        QCOMPARE(ScheduleMeaning(list.at(2)), QStringLiteral("yearly 12/24 0"));
        QCOMPARE(list.at(2).Length, 0.0);
        // A time with neither zone nor Z is kept as local clock time: 7 * 3600 + 1800 = 27000
        // seconds, which is 07:30.
        QCOMPARE(ScheduleMeaning(list.at(3)),
                 QStringLiteral("once 2025-8-2 %1").arg(7 * 3600 + 1800));
        const TTask& task = target.data.TaskList.at(0);
        // PRIORITY:2 from the file must come in as task priority 1.
        QCOMPARE(task.Priority, 1);
        // A DUE that is only a date comes in as midnight of that day.
        QCOMPARE(task.DueDate, at("2025-09-01 00:00"));
        // The two categories are joined into one string with a comma and a space, and a note
        // reports the loss.
        QCOMPARE(task.Category, QStringLiteral("Money, Home"));

        // Everything left out or changed is named, with the item it belongs to.
        const QString notes = report.notes.join(u'\n');
        // Each phrase begins with the item's SUMMARY, so a note only matches when it names its
        // item. The VFREEBUSY has no summary and is matched by its component name.
        for (const char* expected :
             {"Call with NY: leaves out 1 date", "Call with NY: has 1 attendee",
              "UTC: repeats on a weekday of the month", "UTC: repeats every 2 periods",
              "Heiligabend: is an all-day", "Pay: has several categories", "VFREEBUSY"})
            QVERIFY2(notes.contains(QLatin1String(expected)), qPrintable(notes));

        // The same file again updates what the first import made.
        const ICalImportReport again = ApplyICalImport(target.data, ReadICalendar(file), ids);
        // Uses the same id map object: all five items, the to-do included, are found again.
        QCOMPARE(again.added, 0);
        QCOMPARE(again.updated, 5);
        QCOMPARE(list.count(), 4);
        // Also after the map went through its file.
        QVERIFY(ids.Save());
        ICalIdMap reread(ICalIdMap::FilePathFor(m_folder.path()));
        QVERIFY(reread.Load());
        QCOMPARE(ApplyICalImport(target.data, ReadICalendar(file), reread).added, 0);
    }

    // Inputs that must all be refused: nothing at all, plain text, another BEGIN-based format, and
    // bytes containing zero bytes.
    void notICalendarChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("Dear diary,\ntoday\n");
        QTest::newRow("vcard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n");
        // The size is passed because the literal holds zero bytes, where the const char*
        // constructor would stop reading.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    }
    void notICalendarChangesNothing() {
        QFETCH(QByteArray, bytes);
        const QString path = m_folder.filePath(QStringLiteral("bad.ics"));
        // The bytes go through a real file, so the file-opening path of ImportICalendarFile is
        // tested too.
        TestEnvironment::writeFile(path, bytes);
        ICalFixture target(m_folder.path());
        target.addNote(QStringLiteral("kept"), QStringLiteral("x"));
        // A copy, so the comparison below is made against the note as it was, not a reference into
        // the list.
        const TNotes before = target.data.NoteList.at(0);
        QString error;
        const ICalImportReport report = ImportICalendarFile(target.data, path, error);
        QVERIFY(error.contains(QLatin1String("not an iCalendar file")));
        QCOMPARE(report.added + report.updated, 0);
        QCOMPARE(target.data.NoteList.count(), 1);
        QCOMPARE(target.data.NoteList.at(0), before);
        // CheckICalendarFile gives the same verdict without importing. A missing file gives a
        // "Cannot open" error instead of a format error.
        QVERIFY(!CheckICalendarFile(path, error));
        QVERIFY(!CheckICalendarFile(m_folder.filePath(QStringLiteral("missing.ics")), error));
        QVERIFY(error.contains(QLatin1String("Cannot open")));
    }

    // Python's icalendar module is a reader of its own: it must read what is written, and what
    // it writes must come in.
    void secondReaderAgrees() {
        // The test is skipped, not failed, when the module is missing.
        if (!HavePythonModule("icalendar"))
            QSKIP("Python's icalendar module is not installed (python3-icalendar)");
        ICalFixture source(m_folder.path());
        // Two repeating events, a to-do and a 500-character note, which the export writes as
        // VEVENT, VTODO and VJOURNAL.
        source.addAppointment(WorkDaily, QStringLiteral("Stand-up ☕"), 5);
        source.addAppointment(Yearly, QStringLiteral("Geburtstag"));
        source.addTask(QStringLiteral("Task ü"));
        source.addNote(QStringLiteral("Note"), QString(500, u'ß'));
        const QString path = m_folder.filePath(QStringLiteral("out.ics"));
        TestEnvironment::writeFile(path, ExportICalendar(source.data));

        int exitCode = 0;
        // Prints one line per component: the type, the summary, the RRULE or '-', whether DTSTART
        // carries a zone ('-' when there is none), and the description's length in characters.
        const QByteArray seen = RunPython(QStringLiteral(R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for c in cal.walk():
    if c.name in ('VEVENT', 'VTODO', 'VJOURNAL'):
        start = c.get('dtstart')
        print(c.name, str(c['summary']), c['rrule'].to_ical().decode() if 'rrule' in c else '-',
              start.dt.tzinfo is not None if start else '-', len(str(c.get('description', ''))))
)"),
                                          {path}, &exitCode);
        QCOMPARE(exitCode, 0);
        const QStringList lines = QString::fromUtf8(seen).trimmed().split(u'\n');
        // The journal's 500 counts Python characters, not the 1000 UTF-8 bytes of ß. True means
        // that DTSTART came back with a zone.
        QCOMPARE(lines,
                 QStringList({
                     QStringLiteral("VEVENT Stand-up ☕ FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR True 0"),
                     QStringLiteral("VEVENT Geburtstag FREQ=YEARLY;BYMONTHDAY=14;BYMONTH=3 True 0"),
                     QStringLiteral("VTODO Task ü - - 0"),
                     QStringLiteral("VJOURNAL Note - True 500"),
                 }));

        // Builds an event in London time with a 30-minute duration, a daily rule and a location,
        // and writes it to stdout as raw bytes.
        const QByteArray made = RunPython(QStringLiteral(R"(
import datetime, icalendar, pytz
cal = icalendar.Calendar()
cal.add('prodid', '-//python//test//')
cal.add('version', '2.0')
ev = icalendar.Event()
ev.add('uid', 'py-1')
ev.add('dtstamp', datetime.datetime(2025, 1, 1, tzinfo=datetime.timezone.utc))
ev.add('summary', 'Made in Python, ünïcode')
ev.add('dtstart', pytz.timezone('Europe/London').localize(datetime.datetime(2025, 5, 5, 18, 0)))
ev.add('duration', datetime.timedelta(minutes=30))
ev.add('rrule', {'freq': 'daily'})
ev.add('location', 'Pub')
cal.add_component(ev)
import sys
sys.stdout.buffer.write(cal.to_ical())
)"),
                                          {}, &exitCode);
        QCOMPARE(exitCode, 0);
        ICalFixture target(m_folder.path());
        ICalIdMap ids(ICalIdMap::FilePathFor(m_folder.path()));
        const ICalImportReport report = ApplyICalImport(target.data, ReadICalendar(made), ids);
        QCOMPARE(report.added, 1);
        const TAppointment& a = target.data.AppointmentList.at(0);
        QCOMPARE(a.Name, QStringLiteral("Made in Python, ünïcode"));
        QCOMPARE(a.Where, QStringLiteral("Pub"));
        // 18:00 in London summer time is 17:00 UTC, which is 19:00 in Berlin, hence 19 * 3600.
        QCOMPARE(ScheduleMeaning(a), QStringLiteral("daily %1").arg(19 * 3600)); // BST -> CEST
        QCOMPARE(qRound(a.Length * 1440), 30);
    }
};

// Uses QCoreApplication only, since no test here creates widgets.
QTEST_GUILESS_MAIN(TestICal)
#include "tst_ical.moc"
