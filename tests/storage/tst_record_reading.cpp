/*
 * Checks that the one-pass record reader and the engine agree on every record file. Each fixture
 * in records/ is checked as it is, then damaged 400 times with one to seven random edits each
 * time. CheckRecordReading returns an empty string when the two agree and a description otherwise.
 * A second test feeds damaged copies of one fixture to CheckEngine. The generators are seeded, so
 * a failing round repeats on every run, and init and cleanup fix and then reset the Clock around
 * each test function.
 */
#include "TestEnvironment.h"
#include "record_reading_support.h"

#include "storage/Clock.h"

#include <QRandomGenerator>
#include <QtTest>

// The record files are read in one pass over their bytes; the engine reads the same files key
// by key. Thousands of damaged files, made from the test files by random edits a hand or a
// broken disk might make, must read the same both ways.
namespace {

// The keys include numbered forms such as Name1 and Name01, and one differing from a real key only
// in case, so edits can produce near misses as well as real keys.
const QList<QByteArray> kKeys{"Name",      "UniqueID", "Type",     "Time",        "Count",
                              "Day",       "Contents", "SubTasks", "NextTrigger", "Description",
                              "name",      "Name1",    "Name01",   "Length",      "Importance",
                              "StartFrom", "Active",   "Minute",   "ParentID",    "Methods"};
// Section names, some in other cases, that Header joins with a number into a bracketed header.
const QList<QByteArray> kSections{"Alarm",    "Task",  "Appointment", "Notes", "General",
                                  "InCharge", "Where", "FlushCache",  "alarm", "TASK"};
// The values cover empty text, quoted text, decimal numbers, hex with 0x or $, a fraction,
// trailing letters, quoted control bytes, a lone high byte, blanks around a quoted value, and
// 2147483648, one past the largest 32-bit int.
const QList<QByteArray> kValues{
    "",     "\"x\"",     "1",         "0x1F", "$FF", "-1", "0.75", "12abc", "\"a\x02\x03\x04\"",
    "\xFF", "  \"b\"  ", "2147483648"};
// Letters that fold to ASCII ones (the Kelvin sign, a long s) and plain non-ASCII ones.
const QList<QByteArray> kOdd{"\xE2\x84\xAA",
                             "\xC5\xBF",
                             "\xC3\xA9",
                             "\xFF",
                             "\x01",
                             "\t",
                             " ",
                             "\r",
                             "\n",
                             "=",
                             "[",
                             "]",
                             QByteArray(1, '\0')};

// Picks one entry with equal odds; from must not be empty.
QByteArray Pick(QRandomGenerator& random, const QList<QByteArray>& from) {
    return from[random.bounded(int(from.size()))];
}

// Builds a header from a random section name and a number from 0 to 5. One time in six the number
// gets a leading zero (3 becomes 03). One time in six it is replaced by a twenty-digit number
// larger than any 64-bit integer. Otherwise it is kept as drawn.
QByteArray Header(QRandomGenerator& random) {
    QByteArray number = QByteArray::number(random.bounded(0, 6));
    switch (random.bounded(6)) {
    case 0:
        number.prepend('0');
        break;
    case 1:
        number = "99999999999999999999";
        break;
    default:
        break;
    }
    return "[" + Pick(random, kSections) + number + "]";
}

// One random edit of the kind a hand or a broken disk makes.
QByteArray Damage(QByteArray file, QRandomGenerator& random) {
    // The file is split at LF only, so a CR stays at the end of its line, and the cases that add
    // lines give them a trailing CR to match.
    QList<QByteArray> lines = file.split('\n');
    // line returns a reference to a random line so that the cases can edit it in place. at gives a
    // position from 0 up to the text's length inclusive, so an insert may land at the very end.
    const auto line = [&]() -> QByteArray& { return lines[random.bounded(int(lines.size()))]; };
    const auto at = [&](const QByteArray& text) { return random.bounded(int(text.size()) + 1); };
    // Twelve cases with equal odds: remove a line, duplicate one, flip a byte's 0x20 bit, indent,
    // change or drop a CR, add a key line or a header, replace a value, add one or two odd bytes,
    // swap two lines, or cut the file short.
    switch (random.bounded(12)) {
    case 0:
        // A one-line file keeps its line, so lines is never empty when line() or bounded is called
        // on its size.
        if (lines.size() > 1)
            lines.removeAt(random.bounded(int(lines.size())));
        break;
    case 1:
        lines.insert(random.bounded(int(lines.size()) + 1), line());
        break;
    case 2: {
        QByteArray& l = line();
        if (!l.isEmpty()) {
            const int i = random.bounded(int(l.size()));
            // XOR with 0x20 swaps the case of a letter ('a' 0x61 becomes 'A' 0x41) and turns other
            // bytes into different ones, for example '=' 0x3D into 0x1D.
            l[i] = char(l[i] ^ 0x20);
        }
        break;
    }
    case 3:
        line().prepend(Pick(random, {" ", "\t", "  "}));
        break;
    case 4:
        line().replace("\r", Pick(random, {" \r", "\t\r", "\x01\r", ""}));
        break;
    case 5:
        lines.insert(random.bounded(int(lines.size()) + 1), Pick(random, kKeys) +
                                                                Pick(random, {"=", " = ", "=="}) +
                                                                Pick(random, kValues) + "\r");
        break;
    case 6:
        lines.insert(random.bounded(int(lines.size()) + 1), Header(random) + "\r");
        break;
    case 7: {
        QByteArray& l = line();
        const qsizetype equals = l.indexOf('=');
        // Lines with no equals sign, such as headers, are left alone. The new value ends with a CR
        // like the lines added by cases 5 and 6.
        if (equals >= 0)
            l = l.left(equals + 1) + Pick(random, kValues) + "\r";
        break;
    }
    case 8: {
        QByteArray& l = line();
        l.insert(at(l), Pick(random, kOdd));
        break;
    }
    case 9: {
        const int a = random.bounded(int(lines.size()));
        const int b = random.bounded(int(lines.size()));
        // a and b may be equal, in which case nothing moves.
        lines.swapItemsAt(a, b);
        break;
    }
    case 10: {
        QByteArray joined = lines.join('\n');
        // Truncation returns at once. The cut may fall inside a line or inside a multibyte letter,
        // and at(joined) may equal the full length, which leaves the file whole.
        return joined.left(at(joined));
    }
    default: {
        QByteArray& l = line();
        l.insert(at(l), Pick(random, kOdd) + Pick(random, kOdd));
        break;
    }
    }
    return lines.join('\n');
}

} // namespace

class TestRecordReading : public QObject {
    Q_OBJECT

private slots:
    // init and cleanup run around every test function, so each one sees the same fixed moment and
    // the clock is back to normal afterwards.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + EncodeTime(8, 30)); }
    void cleanup() { Clock::Reset(); }

    void onePassReadsOddHeadersAsTheEngineDoes_data();
    void onePassReadsOddHeadersAsTheEngineDoes();
    void onePassReadsWhatTheEngineReads_data();
    void onePassReadsWhatTheEngineReads();
    void engineKeepsWhatItWrites();
};

void TestRecordReading::onePassReadsOddHeadersAsTheEngineDoes_data() {
    QTest::addColumn<QByteArray>("file");
    // A byte order mark just inside the "[" is part of the name: the section is not the one
    // the name after it spells.
    QTest::newRow("mark before a name list's name")
        << QByteArray("[\xEF\xBB\xBFInCharge]\r\nCount=1\r\nName1=Zo\xC3\xAB\r\n"
                      "[General]\r\nCount=0\r\n");
    QTest::newRow("mark before a record's name")
        << QByteArray("[General]\r\nCount=1\r\n[\xEF\xBB\xBFTask1]\r\nName=\"a\"\r\n"
                      "[\xEF\xBB\xBFNotes1]\r\nName=\"b\"\r\n");
    // The name begins with one of the non-ASCII letters that fold to ASCII, so any
    // case-insensitive matching of names must treat it alike in both readers.
    QTest::newRow("folded letter in a name")
        << QByteArray("[General]\r\nCount=1\r\n[\xE2\x84\xAAategories]\r\nCount=1\r\nName1=x\r\n");
}

void TestRecordReading::onePassReadsOddHeadersAsTheEngineDoes() {
    QFETCH(QByteArray, file);
    // An empty result means the two readers agreed; any other text describes where they differ.
    QCOMPARE(CheckRecordReading(file), QString());
}

void TestRecordReading::onePassReadsWhatTheEngineReads_data() {
    QTest::addColumn<QString>("fixture");
    // Two fixtures for each of the four record kinds.
    for (const char* name :
         {"alarms_1998.dat", "alarms_saved.dat", "tasks_1998.dat", "tasks_saved.dat",
          "appointments_1998.dat", "appointments_saved.dat", "notes_1998.dat", "notes_saved.dat"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRecordReading::onePassReadsWhatTheEngineReads() {
    QFETCH(QString, fixture);
    const QByteArray original =
        TestEnvironment::readFile(TestEnvironment::fixture(QStringLiteral("records/") + fixture));
    // An empty read means the fixture was not found, and damaging an empty file would test
    // nothing.
    QVERIFY(!original.isEmpty());
    QCOMPARE(CheckRecordReading(original), QString());
    // Seeding with the hash of the fixture's name makes each row damage its file the same way on
    // every run, yet differently from the other rows.
    QRandomGenerator random(qHash(fixture));
    // Each round starts again from the original, so edits do not pile up across rounds.
    for (int round = 0; round < 400; ++round) {
        QByteArray file = original;
        for (int edits = random.bounded(1, 8); edits > 0; --edits)
            file = Damage(file, random);
        const QString failure = CheckRecordReading(file);
        // The failing file is printed percent-encoded so that control and non-ASCII bytes stay
        // visible. Blanks, equals signs, brackets, quotes and line breaks are left as they are so
        // the lines stay readable.
        if (!failure.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("round %1: %2\n%3")
                    .arg(round)
                    .arg(failure, QString::fromLatin1(file.toPercentEncoding(" =[]\"\r\n")))));
    }
}

// The same damage loop as above, but each damaged copy goes to CheckEngine, and the failure
// message carries no dump of the file.
void TestRecordReading::engineKeepsWhatItWrites() {
    const QByteArray original = TestEnvironment::readFile(
        TestEnvironment::fixture(QStringLiteral("records/tasks_1998.dat")));
    // The fixed seed makes the 400 rounds the same from run to run.
    QRandomGenerator random(20240310);
    for (int round = 0; round < 400; ++round) {
        QByteArray file = original;
        for (int edits = random.bounded(1, 8); edits > 0; --edits)
            file = Damage(file, random);
        const QString failure = CheckEngine(file);
        if (!failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(failure)));
    }
}

QTEST_GUILESS_MAIN(TestRecordReading)
#include "tst_record_reading.moc"
