/*
 * Tests how LoadNotes reads a TNoteList from an INI-style notes file and how SaveNotes writes it
 * back. The file has a [General] section with Count and one [NotesN] section per note, with Name,
 * three dates, Contents, Importance and UniqueID keys. Each test writes raw bytes into a
 * TestEnvironment folder, loads them and compares fields or names; the save tests compare the
 * whole output byte for byte against fixture files. init pins the clock before every test and
 * cleanup releases it afterwards, so a missing date always defaults to the same day.
 */
#include "TestEnvironment.h"

#include "notes/NoteFile.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

QString Number(double value) {
    return QString::number(value, 'g', 17);
}

QString FieldText(const TNotes& n, const QString& field) {
    // The table is built once and maps each field name to a getter, so one data-driven test can
    // check any field as text.
    static const QHash<QString, std::function<QString(const TNotes&)>> fields = {
        {"Name", [](const TNotes& n) { return n.Name; }},
        {"DateEntered", [](const TNotes& n) { return Number(n.DateEntered); }},
        {"DateModified", [](const TNotes& n) { return Number(n.DateModified); }},
        {"DateRead", [](const TNotes& n) { return Number(n.DateRead); }},
        {"Contents", [](const TNotes& n) { return n.Contents; }},
        {"Importance", [](const TNotes& n) { return QString::number(n.Importance); }},
        {"UniqueID", [](const TNotes& n) { return n.UniqueID; }},
    };
    const auto it = fields.find(field);
    // An unknown field name gives a marker string instead of failing the lookup, so a misspelled
    // row fails the comparison and shows the bad name.
    return it == fields.end() ? QStringLiteral("<no field %1>").arg(field) : (*it)(n);
}

QStringList Names(const TNoteList& list) {
    // The names keep list order, so a comparison checks both which sections were kept and their
    // sequence.
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.at(i).Name;
    return names;
}

// Sunday 10 March 2024 at 15:30: whole day 45361.
TDateTime Now() {
    // 15:30 adds 15.5/24 ≈ 0.6458 of a day, so the value is not a whole day, and the midnight test
    // relies on that.
    return EncodeDate(2024, 3, 10) + EncodeTime(15, 30);
}

TNotes Shopping() {
    TNotes n;
    n.Name = QStringLiteral("Shopping");
    // Contents mixes CR LF pairs, a double quote and a TAB, so a save followed by a load exercises
    // each of them.
    n.Contents = QStringLiteral("Milk\r\n\"Good\" bread\r\nApples\tx6");
    n.DateEntered = Now();
    n.DateModified = Now();
    n.DateRead = Now();
    n.Importance = 1;
    n.UniqueID = QStringLiteral("00ABCDEF");
    return n;
}

} // namespace

class TestNoteFile : public QObject {
    Q_OBJECT

private slots:
    // Dates that are missing or rejected default to this clock's whole day, which is the 45361
    // expected in the table.
    void init() { Clock::Set(Now()); }
    void cleanup() { Clock::Reset(); }

    void loadsEachKeyWithItsDefault_data();
    void loadsEachKeyWithItsDefault();
    void keepsOnlyNamedSections_data();
    void keepsOnlyNamedSections();
    void savesEveryKeyInOrder();
    void savesA1998FileBackAsUtf8();
    void datesReloadAsMidnight();
    void missingSectionRenumbersOnSave();
    void freshIdIsWrittenAtTheNextSave();
    void missingFileLoadsNothing();
    void nulByteRaisesAndKeepsWhatWasRead();
};

void TestNoteFile::loadsEachKeyWithItsDefault_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Every row includes a Name, because a section without one is dropped and the list would then
    // be empty.
    const QByteArray named = "Name=\"n\"\r\n";
    QTest::newRow("DateEntered missing is today") << named << "DateEntered"
                                                  << "45361";
    QTest::newRow("DateModified missing is today") << named << "DateModified"
                                                   << "45361";
    QTest::newRow("DateRead missing is today") << named << "DateRead"
                                               << "45361";
    QTest::newRow("DateEntered kept") << named + "DateEntered=36000"
                                      << "DateEntered"
                                      << "36000";
    // 0x8CA0 is 8·4096 + 12·256 + 10·16 = 36000, so a hexadecimal date loads as the same day.
    QTest::newRow("DateRead in hexadecimal") << named + "DateRead=0x8CA0"
                                             << "DateRead"
                                             << "36000";
    // The leading zero does not make the value octal: 036000 loads as 36000, not 15360.
    QTest::newRow("DateModified zero-padded") << named + "DateModified=036000"
                                              << "DateModified"
                                              << "36000";
    // A fractional day is rejected as a whole, so the default date replaces it rather than a
    // truncated 36000.
    QTest::newRow("a date with a time of day is not a whole day") << named + "DateEntered=36000.5"
                                                                  << "DateEntered"
                                                                  << "45361";
    QTest::newRow("a date that is not a number") << named + "DateRead=yesterday"
                                                 << "DateRead"
                                                 << "45361";
    QTest::newRow("Importance missing is Normal") << named << "Importance"
                                                  << "2";
    // Importance is not clamped on load; 7 lies outside the named levels and still loads
    // unchanged.
    QTest::newRow("Importance 7 loads unchanged") << named + "Importance=7"
                                                  << "Importance"
                                                  << "7";
    QTest::newRow("Importance not a number") << named + "Importance=high"
                                             << "Importance"
                                             << "2";
    QTest::newRow("Contents missing") << named << "Contents"
                                      << "";
    // The TAB is stored as is, while the control bytes in the value expand on load into the CR LF
    // pairs and the quotes around "two".
    QTest::newRow("Contents of three lines, a quote and a TAB")
        << named + "Contents=\"one\x03\x04\x02two\x02\x03\x04\tthree\""
        << "Contents"
        << "one\r\n\"two\"\r\n\tthree";
    // These bytes are not valid UTF-8; the expected text shows they are read as Windows-1252.
    QTest::newRow("Contents in Windows-1252") << named + "Contents=\"\x93"
                                                         "D\xE9j\xE0 vu\x94\""
                                              << "Contents" << QString::fromUtf8("“Déjà vu”");
    // The quotes keep the leading and trailing blanks. This row supplies its own Name key, and the
    // final CR LF comes from the file written in the test.
    QTest::newRow("Name with blanks kept inside the quotes")
        << QByteArray("Name=\"  n  \"") << "Name"
        << "  n  ";
    QTest::newRow("UniqueID as stored") << named + "UniqueID=00ABCDEF"
                                        << "UniqueID"
                                        << "00ABCDEF";
}

void TestNoteFile::loadsEachKeyWithItsDefault() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    // The row's keys are wrapped in a one-note file, with a CR LF appended so that the last key
    // ends its line.
    TestEnvironment::writeFile(path, "[General]\r\nCount=1\r\n[Notes1]\r\n" + keys + "\r\n");
    TNoteList list;
    LoadNotes(list, path);
    QCOMPARE(list.count(), 1);
    QCOMPARE(FieldText(list.at(0), field), expected);
}

void TestNoteFile::keepsOnlyNamedSections_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // A bare empty Name counts as missing and drops its section, while a quoted empty Name is a
    // real, empty name.
    QTest::newRow("an empty Name value is dropped")
        << QByteArray("[General]\nCount=2\n[Notes1]\nName=\n[Notes2]\nName=\"b\"\n")
        << QStringList{"b"};
    QTest::newRow("an encoded empty Name is kept")
        << QByteArray("[General]\nCount=1\n[Notes1]\nName=\"\"\n") << QStringList{""};
    QTest::newRow("sections are Notes, not Note")
        << QByteArray("[General]\nCount=1\n[Note1]\nName=\"a\"\n") << QStringList{};
    // Section names match in any case, but the Name key itself must match in case.
    QTest::newRow("lower-case sections")
        << QByteArray("[general]\nCount=1\n[notes1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("wrong-case Name key")
        << QByteArray("[General]\nCount=1\n[Notes1]\nname=\"a\"\n") << QStringList{};
    // Count does not limit reading: sections beyond it are still loaded, and a huge Count yields
    // only the sections present.
    QTest::newRow("sections past Count")
        << QByteArray("[General]\nCount=1\n[Notes1]\nName=\"a\"\n[Notes2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    QTest::newRow("Count of two billion")
        << QByteArray("[General]\nCount=2000000000\n[Notes1]\nName=\"a\"\n") << QStringList{"a"};
}

void TestNoteFile::keepsOnlyNamedSections() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    TestEnvironment::writeFile(path, file);
    TNoteList list;
    LoadNotes(list, path);
    QCOMPARE(Names(list), names);
}

void TestNoteFile::savesEveryKeyInOrder() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    TNoteList list;
    // The list is keyed by UniqueID and takes ownership of each note.
    list.append(QStringLiteral("00ABCDEF"), std::make_unique<TNotes>(Shopping()));
    // Apart from the fields set below, this note keeps TNotes' default values, so the fixture also
    // shows how defaults are saved.
    TNotes odd;
    odd.Importance = 7;
    odd.DateEntered = -1.5; // truncated toward zero
    odd.DateRead = 1e300;   // beyond what the file holds
    odd.UniqueID = QStringLiteral("00000001");
    list.append(odd.UniqueID, std::make_unique<TNotes>(odd));
    SaveNotes(list, path);
    // The whole file is compared against the fixture, so key order, quoting, line endings and
    // number formats are all checked.
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/notes_saved.dat")));
}

void TestNoteFile::savesA1998FileBackAsUtf8() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    QVERIFY(QFile::copy(TestEnvironment::fixture("records/notes_1998.dat"), path));
    TNoteList list;
    LoadNotes(list, path);
    // The old file's text decodes to "crème", and a note with an empty name survives loading.
    QCOMPARE(Names(list), (QStringList{QString::fromUtf8("Recette crème"), ""}));
    SaveNotes(list, path);
    // Saving the loaded list must reproduce the UTF-8 fixture exactly.
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/notes_1998_saved.dat")));
}

void TestNoteFile::datesReloadAsMidnight() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    TNoteList list;
    list.append(QStringLiteral("00ABCDEF"), std::make_unique<TNotes>(Shopping()));
    QCOMPARE(list.at(0).DateEntered, Now()); // 15:30 in memory
    // Dates are written as whole days: 45361.6458 in memory reloads as 45361.0, while Contents and
    // Importance survive unchanged.
    SaveNotes(list, path);
    TNoteList loaded;
    LoadNotes(loaded, path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).DateEntered, 45361.0);
    QCOMPARE(loaded.at(0).DateModified, 45361.0);
    QCOMPARE(loaded.at(0).DateRead, 45361.0);
    QCOMPARE(loaded.at(0).Contents, list.at(0).Contents);
    QCOMPARE(loaded.at(0).Importance, 1);
}

void TestNoteFile::missingSectionRenumbersOnSave() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    // Count claims three notes, but there is no Notes2 section.
    TestEnvironment::writeFile(path, "[General]\r\nCount=3\r\n"
                                     "[Notes1]\r\nName=\"a\"\r\nUniqueID=0000000A\r\n"
                                     "[Notes3]\r\nName=\"c\"\r\nUniqueID=0000000C\r\n");
    TNoteList list;
    LoadNotes(list, path);
    QCOMPARE(Names(list), (QStringList{"a", "c"}));
    SaveNotes(list, path);
    const QByteArray saved = TestEnvironment::readFile(path);
    // The saved file starts with a CR LF, puts a blank line before each section, and renumbers so
    // that Count matches the notes kept.
    QVERIFY(saved.startsWith("\r\n[General]\r\nCount=2\r\n\r\n[Notes1]\r\nName=\"a\"\r\n"));
    QVERIFY(saved.contains("\r\n[Notes2]\r\nName=\"c\"\r\n"));
    QVERIFY(!saved.contains("[Notes3]"));
}

void TestNoteFile::freshIdIsWrittenAtTheNextSave() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    // The second note has no UniqueID, so loading must create one.
    TestEnvironment::writeFile(path, "[General]\nCount=2\n[Notes1]\nName=\"a\"\nUniqueID=0000000A\n"
                                     "[Notes2]\nName=\"b\"\n");
    TNoteList list;
    LoadNotes(list, path);
    QCOMPARE(list.count(), 2);
    const QString fresh = list.at(1).UniqueID;
    // The new ID is eight upper-case hexadecimal digits and does not collide with the ID already
    // in the file.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(fresh).hasMatch());
    QVERIFY(fresh != QStringLiteral("0000000A"));
    SaveNotes(list, path);
    // The new ID reaches the disk only when the list is next saved.
    QVERIFY(TestEnvironment::readFile(path).contains("UniqueID=" + fresh.toLatin1() + "\r\n"));
}

void TestNoteFile::missingFileLoadsNothing() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    TNoteList list;
    // Loading a missing file gives an empty list, yet it leaves a file on disk that holds only a
    // FlushCache section.
    LoadNotes(list, path);
    QCOMPARE(list.count(), 0);
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestNoteFile::nulByteRaisesAndKeepsWhatWasRead() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Notes.dat"));
    QByteArray original = "[General]\nCount=2\n[Notes1]\nName=\"a\"\nContents=\"before";
    // The NUL byte falls inside the first note's quoted Contents.
    original += '\0';
    original += "after\"\n[Notes2]\nName=\"b\"\n";
    TestEnvironment::writeFile(path, original);
    TNoteList list;
    // LoadNotes throws, but the note read before the NUL stays in the list with Contents cut at
    // that byte, and the second note is never read.
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadNotes(list, path));
    QCOMPARE(Names(list), QStringList{"a"});
    QCOMPARE(list.at(0).Contents, QStringLiteral("before"));
    // The failed load must not rewrite the file.
    QCOMPARE(TestEnvironment::readFile(path), original);
}

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestNoteFile)
#include "tst_note_file.moc"
