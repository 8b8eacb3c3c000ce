/*
 * Checks that each data file format (alarms, tasks, appointments, notes, news) carries its records
 * through a save, a load and a second save unchanged. RecordMaker, with a fixed seed per test,
 * builds random records whose texts mix quotes, line breaks, separators, blanks and characters
 * outside ASCII, and Fill puts kRecords of them into a list keyed by their UniqueID. Each test
 * saves the list, keeps the bytes, loads them into a fresh list and compares it with the saved one
 * by order, id and record equality. It then saves the loaded list and requires the very same
 * bytes, so both reading and writing must be stable.
 */
#include "TestEnvironment.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "news/NewsFile.h"
#include "notes/NoteFile.h"
#include "storage/IniEncoding.h"
#include "storage/IniFile32.h"
#include "tasks/TaskFile.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Records per list, so that the random texts meet many combinations of the pieces.
constexpr int kRecords = 10000;

// Random records whose texts hold everything a data file has to carry through its one-line,
// trimmed, quoted values.
class RecordMaker {
public:
    // A fixed seed gives the same records on every run, so a failing record index can be found
    // again.
    explicit RecordMaker(quint32 seed) : m_random(seed) {}

    // bounded excludes its upper end, so high + 1 makes both ends reachable: number(0, 9) yields 0
    // through 9.
    int number(int low, int high) { return m_random.bounded(low, high + 1); }
    bool coin() { return m_random.bounded(2) == 1; }

    // Any text but the three bytes the encoding uses itself and the NUL byte.
    QString text() {
        // The pieces mix the encoding's own characters, line breaks, blanks the reader trims, text
        // shaped like section headers and keys, control characters and multi-byte characters.
        static const QStringList pieces = {
            "\"",       "\r",    "\n",   "\r\n", "\t",   " ",    "=",   ";",       "[",  "]",
            ",",        "\\",    "a",    "Z",    "7",    "é",    "ß",   "Ж",       "漢", "😀",
            "[Alarm1]", "Name=", "\"\"", "\x01", "\x1F", "0x1F", " x ", "\xC2\xA0"};
        QString result;
        // About one text in ten (number(0, 9) == 0) is empty.
        if (number(0, 9) == 0)
            return result;
        // Leading and trailing blanks check that a value keeps its outer blanks through the
        // trimming of values.
        if (coin())
            result += QStringLiteral("  ");
        // Zero pieces is possible, which gives an empty text or one of blanks only.
        for (int n = number(0, 12); n > 0; --n)
            result += pieces[number(0, int(pieces.size()) - 1)];
        if (coin())
            result += QStringLiteral(" \t");
        return result;
    }
    // Names and addresses are stored unencoded on one line: no line breaks, nothing the
    // trimming of values would take, and no quotes around them (addresses are decoded).
    QString lineText() {
        QString result;
        // Line breaks are removed and blanks trimmed before the quote check, so the check sees the
        // final text: " \"a" trims to "\"a" and is drawn again.
        do {
            result = text();
            result.remove(u'\r').remove(u'\n');
            result = TrimBlanks(result).toString();
        } while (result.startsWith(u'"') || result.endsWith(u'"'));
        return result;
    }
    QString id() {
        // 32 random bits as eight upper-case hex digits, zero-padded: 0xAB12 gives "0000AB12".
        return QStringLiteral("%1").arg(m_random.generate(), 8, 16, QLatin1Char('0')).toUpper();
    }
    QString optionalId() { return coin() ? id() : QString(); }
    // Values in the form the file keeps them (15 digits), so a reload gives the same double.
    double stored(double value) { return IniTextToFloat(FloatToIniText(value)); }
    double fraction() { return stored(m_random.generateDouble()); }
    // generateDouble lies in [0, 1), so values run from -700000 up to but not including 2900000,
    // negatives included.
    double dateTime() { return stored(m_random.generateDouble() * 3600000.0 - 700000.0); }
    QStringList names() {
        QStringList result;
        for (int n = number(0, 50); n > 0; --n)
            result << lineText();
        return result;
    }

    // Several ranges reach past those of a calendar (day -5 to 40, month 0 to 13, minute -1 to
    // 70), so the file must carry such values unchanged; LastTrigger and StartFrom are -1.0 half
    // the time.
    TAlarm alarm() {
        TAlarm a;
        a.Type = quint8(number(0, 6));
        a.Day = number(-5, 40);
        a.WeekDay = number(0, 8);
        a.Month = number(0, 13);
        a.Year = number(1, 9999);
        a.Time = fraction();
        a.Minute = number(-1, 70);
        a.Name = text();
        a.Description = text();
        a.Methods = quint8(number(0, 15));
        a.SoundOption = text();
        a.PopupOption = text();
        a.EMailOption = text();
        a.EMailAttach = text();
        a.EMailProgress = coin();
        a.EXEOption = text();
        a.LastTrigger = coin() ? -1.0 : dateTime();
        a.LastMessage = text();
        a.NextTrigger = dateTime();
        a.StartFrom = coin() ? -1.0 : dateTime();
        a.Active = coin();
        a.UniqueID = id();
        a.SourceType = number(1, 4);
        a.SourceID = optionalId();
        return a;
    }
    // About one sub-task entry in six (number(0, 5) == 0) is empty, so empty entries in the list
    // must survive too.
    TTask task() {
        TTask t;
        t.UniqueID = id();
        t.Name = text();
        t.Priority = number(-1, 4);
        t.DueDate = dateTime();
        t.Category = text();
        t.InCharge = text();
        t.Description = text();
        t.Completed = quint8(number(0, 255));
        t.ParentID = optionalId();
        for (int n = number(0, 3); n > 0; --n)
            t.SubTasks << (number(0, 5) == 0 ? QString() : id());
        t.Expanded = coin();
        t.EstDays = number(-3, 400);
        t.EstTime = fraction();
        t.AccuTime = fraction();
        return t;
    }
    // Unlike alarms, appointment fields stay inside calendar ranges.
    TAppointment appointment() {
        TAppointment a;
        a.UniqueID = id();
        a.Name = text();
        a.Description = text();
        a.WithWho = text();
        a.Where = text();
        a.Type = quint8(number(0, 6));
        a.Day = number(1, 31);
        a.WeekDay = number(1, 7);
        a.Month = number(1, 12);
        a.Year = number(1990, 2100);
        a.Time = fraction();
        a.Minute = number(0, 59);
        a.MinBefore = number(0, 10080);
        a.Length = fraction();
        a.StartFrom = coin() ? -1.0 : dateTime();
        return a;
    }
    TNotes note() {
        TNotes n;
        n.Name = text();
        n.DateEntered = number(-1000, 3000000);
        n.DateModified = number(-1000, 3000000);
        n.DateRead = number(-1000, 3000000);
        n.Contents = text();
        n.Importance = number(-2, 9);
        n.UniqueID = id();
        return n;
    }

private:
    QRandomGenerator m_random;
};

template <class List, class Make>
void Fill(List& list, Make make) {
    for (int i = 0; i < kRecords; ++i) {
        // The record's type is taken from what make returns, so one Fill serves every record kind.
        auto record = std::make_unique<std::decay_t<decltype(make())>>(make());
        // The id is copied before the move, because the order in which append's arguments are
        // evaluated is unspecified and record->UniqueID could otherwise be read from an emptied
        // pointer.
        const QString id = record->UniqueID;
        list.append(id, std::move(record));
    }
}

template <class List>
void CompareLists(const List& loaded, const List& saved) {
    // Counts first, then id and record at each index, so order matters too; the message names the
    // index of a differing record.
    QCOMPARE(loaded.count(), saved.count());
    for (int i = 0; i < saved.count(); ++i) {
        QCOMPARE(loaded.idAt(i), saved.idAt(i));
        QVERIFY2(loaded.at(i) == saved.at(i), qPrintable(QStringLiteral("record %1").arg(i)));
    }
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void alarms();
    void tasks();
    void appointments();
    void notes();
    void news();
};

void TestRoundTrip::alarms() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    RecordMaker make(1998);
    TAlarmList saved;
    Fill(saved, [&] { return make.alarm(); });

    SaveAlarms(saved, path);
    const QByteArray first = TestEnvironment::readFile(path);
    TAlarmList loaded;
    LoadAlarms(loaded, path);
    CompareLists(loaded, saved);
    // Saving the loaded list must give the first file byte for byte; a difference shows a field
    // that reads and writes differently even where == accepts it.
    SaveAlarms(loaded, path);
    QCOMPARE(TestEnvironment::readFile(path), first);
}

void TestRoundTrip::tasks() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    RecordMaker make(5);
    TTaskList saved;
    Fill(saved, [&] { return make.task(); });
    // Two lists of up to 50 one-line names each, compared below as whole lists, order included.
    const TaskNames names{make.names(), make.names()};

    SaveTasks(saved, names, path);
    const QByteArray first = TestEnvironment::readFile(path);
    TTaskList loaded;
    TaskNames loadedNames;
    LoadTasks(loaded, loadedNames, path);
    CompareLists(loaded, saved);
    QCOMPARE(loadedNames.InChargeNames, names.InChargeNames);
    QCOMPARE(loadedNames.CategoryNames, names.CategoryNames);
    SaveTasks(loaded, loadedNames, path);
    QCOMPARE(TestEnvironment::readFile(path), first);
}

void TestRoundTrip::appointments() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    RecordMaker make(6);
    TAppointmentList saved;
    Fill(saved, [&] { return make.appointment(); });
    const AppointmentNames names{make.names(), make.names()};

    SaveAppointments(saved, names, path);
    const QByteArray first = TestEnvironment::readFile(path);
    TAppointmentList loaded;
    AppointmentNames loadedNames;
    LoadAppointments(loaded, loadedNames, path);
    CompareLists(loaded, saved);
    QCOMPARE(loadedNames.WithWhoNames, names.WithWhoNames);
    QCOMPARE(loadedNames.WhereNames, names.WhereNames);
    SaveAppointments(loaded, loadedNames, path);
    QCOMPARE(TestEnvironment::readFile(path), first);
}

void TestRoundTrip::notes() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    RecordMaker make(7);
    TNoteList saved;
    Fill(saved, [&] { return make.note(); });

    SaveNotes(saved, path);
    const QByteArray first = TestEnvironment::readFile(path);
    TNoteList loaded;
    LoadNotes(loaded, path);
    CompareLists(loaded, saved);
    SaveNotes(loaded, path);
    QCOMPARE(TestEnvironment::readFile(path), first);
}

void TestRoundTrip::news() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("News.dat"));
    RecordMaker make(10);
    NewsSites saved;
    // Empty texts are skipped, so exactly 151 non-empty one-line URLs are saved.
    while (saved.URLs.size() < 151) // the most the file keeps
        if (const QString url = make.lineText(); !url.isEmpty())
            saved.URLs << url;
    saved.AutoAdd = false;

    SaveNews(saved, path);
    const QByteArray first = TestEnvironment::readFile(path);
    NewsSites loaded;
    LoadNews(loaded, path);
    QCOMPARE(loaded.URLs, saved.URLs);
    QCOMPARE(loaded.AutoAdd, saved.AutoAdd);
    SaveNews(loaded, path);
    QCOMPARE(TestEnvironment::readFile(path), first);
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_round_trip.moc"
