/*
 * Tests LoadAppointments and SaveAppointments on Appointments.dat without any widgets. Most cases
 * write raw file bytes into a TestEnvironment folder, load them, and compare one field as text
 * through FieldText, with doubles printed at full precision. Save cases compare the written bytes
 * against fixture files. Round-trip cases save a record, load it back and compare every field
 * through Describe. The clock is fixed in init and reset in cleanup, and further cases cover the
 * kind words, a missing file and a NUL byte.
 */
#include "TestEnvironment.h"

#include "appointments/AppointmentFile.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"

#include <QtTest>

#include <functional>

namespace {

// 17 significant digits are enough to tell any two doubles apart, so a text compare catches even
// the last bit.
QString Number(double value) {
    return QString::number(value, 'g', 17);
}

// A field name is mapped to a getter. The map is static, so it is built once. An unknown name
// returns marker text, so a mistyped field in test data fails the compare instead of crashing.
QString FieldText(const TAppointment& a, const QString& field) {
    static const QHash<QString, std::function<QString(const TAppointment&)>> fields = {
        {"UniqueID", [](const TAppointment& a) { return a.UniqueID; }},
        {"Name", [](const TAppointment& a) { return a.Name; }},
        {"Description", [](const TAppointment& a) { return a.Description; }},
        {"WithWho", [](const TAppointment& a) { return a.WithWho; }},
        {"Where", [](const TAppointment& a) { return a.Where; }},
        {"Type", [](const TAppointment& a) { return QString::number(a.Type); }},
        {"Day", [](const TAppointment& a) { return QString::number(a.Day); }},
        {"WeekDay", [](const TAppointment& a) { return QString::number(a.WeekDay); }},
        {"Month", [](const TAppointment& a) { return QString::number(a.Month); }},
        {"Year", [](const TAppointment& a) { return QString::number(a.Year); }},
        {"Time", [](const TAppointment& a) { return Number(a.Time); }},
        {"Minute", [](const TAppointment& a) { return QString::number(a.Minute); }},
        {"MinBefore", [](const TAppointment& a) { return QString::number(a.MinBefore); }},
        {"Length", [](const TAppointment& a) { return Number(a.Length); }},
        {"StartFrom", [](const TAppointment& a) { return Number(a.StartFrom); }},
    };
    const auto it = fields.find(field);
    return it == fields.end() ? QStringLiteral("<no field %1>").arg(field) : (*it)(a);
}

QString Describe(const TAppointment& a) {
    QStringList parts;
    // All fields are listed in a fixed order and joined with '|'. One QCOMPARE then shows every
    // difference between two records.
    for (const char* field :
         {"UniqueID", "Name", "Description", "WithWho", "Where", "Type", "Day", "WeekDay", "Month",
          "Year", "Time", "Minute", "MinBefore", "Length", "StartFrom"})
        parts << QStringLiteral("%1=%2").arg(QLatin1String(field), FieldText(a, field));
    return parts.join(u'|');
}

QStringList Names(const TAppointmentList& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.at(i).Name;
    return names;
}

// LoadAppointments fills both parts through its out parameters.
struct Loaded {
    TAppointmentList list;
    AppointmentNames names;
};

// The bytes go to the same path that is then loaded, so each test reads exactly what it wrote.
void LoadText(Loaded& loaded, const TestEnvironment& env, const QByteArray& text) {
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    TestEnvironment::writeFile(path, text);
    LoadAppointments(loaded.list, loaded.names, path);
}

// This record has quotes, a CRLF, a non-ASCII letter, and leading and trailing spaces in Where, so
// saving must encode all of them. 0.4375 of a day is 10.5 hours, and 0.0625 is 1.5 hours.
TAppointment Dentist() {
    TAppointment a;
    a.UniqueID = QStringLiteral("0A0B0C0D");
    a.Name = QStringLiteral("Dentist");
    a.Description = QStringLiteral("Bring the \"blue\" card.\r\nNo coffee.");
    a.WithWho = QStringLiteral("Dr. Weiß");
    a.Where = QStringLiteral("  Main St. 5, 2nd floor ");
    a.Type = Once;
    a.Day = 29;
    a.Month = 2;
    a.Year = 2024;
    a.WeekDay = 1;
    a.Time = 0.4375; // 10:30
    a.Minute = 0;
    a.MinBefore = 30;
    a.Length = 0.0625; // 1:30
    a.StartFrom = -1;
    return a;
}

} // namespace

class TestAppointmentFile : public QObject {
    Q_OBJECT

private slots:
    // EncodeDate plus 0.5 is noon on that day.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + 0.5); }
    void cleanup() { Clock::Reset(); }

    void loadsEachKeyWithItsDefault_data();
    void loadsEachKeyWithItsDefault();
    void keepsOnlyNamedSections_data();
    void keepsOnlyNamedSections();
    void loadsTheNameLists_data();
    void loadsTheNameLists();
    void savesEveryKeyInOrder();
    void savesA1998FileBackAsUtf8();
    void savedValuesReload_data();
    void savedValuesReload();
    void kindWords_data();
    void kindWords();
    void missingFileLoadsNothing();
    void nulByteRaisesAndKeepsWhatWasRead();
};

// Each row gives the keys of one section, the field to read back, and its expected text.
void TestAppointmentFile::loadsEachKeyWithItsDefault_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const QByteArray named = "Name=\"m\"\r\n";

    // Out-of-range values such as 8, and also 0, load as 0.
    QTest::newRow("Type 0 loads Daily") << named + "Type=0"
                                        << "Type"
                                        << "0";
    QTest::newRow("Type 8 loads Daily") << named + "Type=8"
                                        << "Type"
                                        << "0";
    QTest::newRow("Type absent loads Daily") << named << "Type"
                                             << "0";
    // The stored number is one above the kind: 6 loads as 5 and 7 as 6. A '$' prefix is read as
    // hex.
    QTest::newRow("Type 6 is Once") << named + "Type=6"
                                    << "Type"
                                    << "5";
    QTest::newRow("Type $7 is Hourly") << named + "Type=$7"
                                       << "Type"
                                       << "6";
    // Key names match case-sensitively, so "TYPE" is ignored and the default applies.
    QTest::newRow("Type in wrong case does not match") << named + "TYPE=6"
                                                       << "Type"
                                                       << "0";
    // The defaults when a key is missing are Day 1, WeekDay 1, Year 1998, MinBefore 5 (also when
    // empty), StartFrom -1, and 0 for Time and Length.
    QTest::newRow("Day missing") << named << "Day"
                                 << "1";
    // A "0x" prefix is read as hex, so 0x1F is 31.
    QTest::newRow("Day 0x1F") << named + "Day=0x1F"
                              << "Day"
                              << "31";
    QTest::newRow("WeekDay missing") << named << "WeekDay"
                                     << "1";
    // WeekDay is not clamped on load, so 9 stays 9.
    QTest::newRow("WeekDay out of range loads unchanged") << named + "WeekDay=9"
                                                          << "WeekDay"
                                                          << "9";
    QTest::newRow("Month zero-padded") << named + "Month=09"
                                       << "Month"
                                       << "9";
    QTest::newRow("Year missing") << named << "Year"
                                  << "1998";
    // Time keeps only its fraction of a day: 2.5 becomes 0.5. Text that is not a number becomes
    // midnight.
    QTest::newRow("Time keeps only the fraction") << named + "Time=2.5"
                                                  << "Time"
                                                  << "0.5";
    QTest::newRow("Time not a number is midnight") << named + "Time=10:30"
                                                   << "Time"
                                                   << "0";
    QTest::newRow("Time missing is midnight") << named << "Time"
                                              << "0";
    QTest::newRow("Minute missing") << named << "Minute"
                                    << "0";
    QTest::newRow("MinBefore missing is 5") << named << "MinBefore"
                                            << "5";
    QTest::newRow("MinBefore empty is 5") << named + "MinBefore="
                                          << "MinBefore"
                                          << "5";
    QTest::newRow("MinBefore zero-padded") << named + "MinBefore=010"
                                           << "MinBefore"
                                           << "10";
    QTest::newRow("Length missing") << named << "Length"
                                    << "0";
    // On load Length keeps whole days, so 25 hours stay 1.0416... Saving drops the whole day
    // instead.
    QTest::newRow("Length keeps whole days when read") << named + "Length=1.0416666666666667"
                                                       << "Length" << Number(1.0416666666666667);
    QTest::newRow("Length not a number") << named + "Length=1h"
                                         << "Length"
                                         << "0";
    QTest::newRow("StartFrom missing is -1") << named << "StartFrom"
                                             << "-1";
    QTest::newRow("StartFrom not a number is -1") << named + "StartFrom=now"
                                                  << "StartFrom"
                                                  << "-1";
    QTest::newRow("StartFrom kept") << named + "StartFrom=45300.5"
                                    << "StartFrom"
                                    << "45300.5";
    QTest::newRow("WithWho decoded") << named + "WithWho=\"\x02Z\x02\""
                                     << "WithWho"
                                     << "\"Z\"";
    QTest::newRow("WithWho missing") << named << "WithWho"
                                     << "";
    // A byte that is not valid UTF-8 is read as Windows-1252, so 0xFC gives ü.
    QTest::newRow("Where in Windows-1252") << named + "Where=\"M\xFCnchen\""
                                           << "Where" << QString::fromUtf8("München");
    QTest::newRow("Description of several lines") << named + "Description=\"a\x03\x04"
                                                             "b\""
                                                  << "Description"
                                                  << "a\r\nb";
    // Impossible Once dates load exactly as written, without correction.
    QTest::newRow("impossible Once date loads as written")
        << named + "Type=6\r\nDay=31\r\nMonth=2\r\nYear=2024"
        << "Day"
        << "31";
    QTest::newRow("Once with month 13 loads as written")
        << named + "Type=6\r\nDay=1\r\nMonth=13\r\nYear=2024"
        << "Month"
        << "13";
    QTest::newRow("UniqueID as stored") << named + "UniqueID=0000BEEF"
                                        << "UniqueID"
                                        << "0000BEEF";
}

void TestAppointmentFile::loadsEachKeyWithItsDefault() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestEnvironment env;
    Loaded loaded;
    // The row's keys become the only section, under a Count of 1.
    LoadText(loaded, env, "[General]\r\nCount=1\r\n[Appointment1]\r\n" + keys + "\r\n");
    QCOMPARE(loaded.list.count(), 1);
    QCOMPARE(FieldText(loaded.list.at(0), field), expected);
}

void TestAppointmentFile::keepsOnlyNamedSections_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // An empty raw Name drops its section. An encoded empty string, "", keeps it with an empty
    // name.
    QTest::newRow("an empty Name value is dropped")
        << QByteArray("[General]\nCount=2\n[Appointment1]\nName=\n[Appointment2]\nName=\"b\"\n")
        << QStringList{"b"};
    QTest::newRow("an encoded empty Name is kept")
        << QByteArray("[General]\nCount=1\n[Appointment1]\nName=\"\"\n") << QStringList{""};
    // A missing section is skipped without ending the load. Sections past Count are still read, so
    // Count does not limit the load.
    QTest::newRow("a missing middle section")
        << QByteArray("[General]\nCount=3\n[Appointment1]\nName=\"a\"\n"
                      "[Appointment3]\nName=\"c\"\n")
        << QStringList{"a", "c"};
    QTest::newRow("an impossible Once date does not stop the rest")
        << QByteArray("[General]\nCount=2\n[Appointment1]\nName=\"a\"\nType=6\nDay=31\nMonth=4\n"
                      "[Appointment2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    // Section names match case-insensitively.
    QTest::newRow("lower-case sections")
        << QByteArray("[general]\nCount=1\n[appointment1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("sections past Count")
        << QByteArray("[General]\nCount=1\n[Appointment1]\nName=\"a\"\n"
                      "[Appointment2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    QTest::newRow("Count of two billion")
        << QByteArray("[General]\nCount=2000000000\n[Appointment1]\nName=\"a\"\n")
        << QStringList{"a"};
}

void TestAppointmentFile::keepsOnlyNamedSections() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    Loaded loaded;
    LoadText(loaded, env, file);
    QCOMPARE(Names(loaded.list), names);
}

void TestAppointmentFile::loadsTheNameLists_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("withWho");
    QTest::addColumn<QStringList>("where");

    // The loop writes 51 entries and expects only the first 50.
    QByteArray many = "[Where]\r\nCount=51\r\n";
    QStringList fifty;
    for (int n = 1; n <= 51; ++n) {
        many += "Name" + QByteArray::number(n) + "=Room " + QByteArray::number(n) + "\r\n";
        if (n <= 50)
            fifty << QStringLiteral("Room %1").arg(n);
    }
    QTest::newRow("both lists") << QByteArray("[WithWho]\nCount=1\nName1=Ann\n"
                                              "[Where]\nCount=2\nName1=Office\nName2=Home\n")
                                << QStringList{"Ann"} << QStringList{"Office", "Home"};
    QTest::newRow("51 names keep the first 50")
        << many + "[General]\r\nCount=1\r\n[Appointment1]\r\nName=\"still loads\"\r\n"
        << QStringList{} << fifty;
    // Name-list values are kept raw: their quotes and bytes are not decoded.
    QTest::newRow("names are not decoded") << QByteArray("[WithWho]\nCount=1\nName1=\"Ann\x02\"\n")
                                           << QStringList{"\"Ann\x02\""} << QStringList{};
    // A NameN key missing below Count reads as an empty entry in its place.
    QTest::newRow("a missing name in the middle reads empty")
        << QByteArray("[where]\nCount=2\nName2=b\n") << QStringList{} << QStringList{"", "b"};
}

void TestAppointmentFile::loadsTheNameLists() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, withWho);
    QFETCH(QStringList, where);
    TestEnvironment env;
    Loaded loaded;
    LoadText(loaded, env, file);
    QCOMPARE(loaded.names.WithWhoNames, withWho);
    QCOMPARE(loaded.names.WhereNames, where);
    // Only the row that has an appointment checks the list; the other rows have none.
    if (file.contains("still loads"))
        QCOMPARE(Names(loaded.list), QStringList{"still loads"});
}

// The written file is compared byte for byte with a fixture, which covers key order, quoting,
// number format and the name lists.
void TestAppointmentFile::savesEveryKeyInOrder() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    TAppointmentList list;
    list.append(QStringLiteral("0A0B0C0D"), std::make_unique<TAppointment>(Dentist()));
    TAppointment weekly;
    weekly.UniqueID = QStringLiteral("0000000E");
    weekly.Type = Weekly;
    weekly.WeekDay = 3;
    // 1.75 is saved as 0.75, because whole days are dropped.
    weekly.Time = 1.75;              // whole days are not stored
    weekly.Length = 25.0 / 24.0;     // 25 hours are stored as one
    weekly.StartFrom = 45300.403125; // its creation moment
    list.append(weekly.UniqueID, std::make_unique<TAppointment>(weekly));
    AppointmentNames names;
    names.WithWhoNames = {QStringLiteral("Dr. Weiß")};
    names.WhereNames = {QStringLiteral("Main St. 5, 2nd floor"), QStringLiteral("Home")};

    SaveAppointments(list, names, path);
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/appointments_saved.dat")));
}

// A 1998 file is loaded and saved back. The result must match the UTF-8 fixture exactly, including
// a record without a Type key.
void TestAppointmentFile::savesA1998FileBackAsUtf8() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    QVERIFY(QFile::copy(TestEnvironment::fixture("records/appointments_1998.dat"), path));
    Loaded loaded;
    LoadAppointments(loaded.list, loaded.names, path);
    QCOMPARE(Names(loaded.list), (QStringList{QString::fromUtf8("Réunion"), "No type"}));
    SaveAppointments(loaded.list, loaded.names, path);
    QCOMPARE(TestEnvironment::readFile(path), TestEnvironment::readFile(TestEnvironment::fixture(
                                                  "records/appointments_1998_saved.dat")));
}

void TestAppointmentFile::savedValuesReload_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("reloaded");
    // Saving keeps only the part of a length below one day, so 25 hours reload as 1 hour. 23.5
    // hours survive unchanged.
    QTest::newRow("a length of 25 hours reloads as 1 hour")
        << "Length" << 25.0 / 24.0 << FloatToIniText(1.0 / 24.0);
    QTest::newRow("a length below 24 hours survives")
        << "Length" << 23.5 / 24.0 << FloatToIniText(23.5 / 24.0);
    QTest::newRow("a Once StartFrom of -1 survives") << "StartFrom" << -1.0 << "-1";
    QTest::newRow("a Weekly StartFrom keeps its moment")
        << "StartFrom" << 45300.403125 << "45300.403125";
    // 3.5 is saved as 0.5.
    QTest::newRow("Time drops whole days") << "Time" << 3.5 << "0.5";
}

// Only one field of Dentist is changed. Every other field must reload unchanged, which Describe
// checks all at once.
void TestAppointmentFile::savedValuesReload() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, reloaded);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    TAppointment a = Dentist();
    if (field == "Length")
        a.Length = value;
    else if (field == "StartFrom")
        a.StartFrom = value;
    else
        a.Time = value;
    TAppointmentList list;
    list.append(a.UniqueID, std::make_unique<TAppointment>(a));
    SaveAppointments(list, AppointmentNames(), path);
    Loaded loaded;
    LoadAppointments(loaded.list, loaded.names, path);
    QCOMPARE(loaded.list.count(), 1);
    TAppointment expected = a;
    // The expected text is parsed with the same conversion the file uses, so the compare does not
    // depend on how decimals are written.
    const double reloadedValue = IniTextToFloat(reloaded);
    if (field == "Length")
        expected.Length = reloadedValue;
    else if (field == "StartFrom")
        expected.StartFrom = reloadedValue;
    else
        expected.Time = reloadedValue;
    QCOMPARE(Describe(loaded.list.at(0)), Describe(expected));
}

void TestAppointmentFile::kindWords_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::newRow("Daily") << 0 << "Daily";
    QTest::newRow("WorkDaily") << 1 << "Daily (Mo-Fr)";
    QTest::newRow("Weekly") << 2 << "Weekly";
    QTest::newRow("Monthly") << 3 << "Monthly";
    QTest::newRow("Yearly") << 4 << "Yearly";
    QTest::newRow("Once") << 5 << "Once";
    QTest::newRow("Hourly") << 6 << "Hourly";
    // Any number outside 0 to 6, including negative values and 255, gives an empty word.
    QTest::newRow("7") << 7 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("255") << 255 << "";
}

void TestAppointmentFile::kindWords() {
    QFETCH(int, kind);
    QFETCH(QString, word);
    QCOMPARE(AppointmentKindText(kind), word);
}

void TestAppointmentFile::missingFileLoadsNothing() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    Loaded loaded;
    LoadAppointments(loaded.list, loaded.names, path);
    QCOMPARE(loaded.list.count(), 0);
    QCOMPARE(loaded.names.WithWhoNames, QStringList());
    QCOMPARE(loaded.names.WhereNames, QStringList());
    // Loading a missing file leaves the lists empty but writes these bytes to the path.
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestAppointmentFile::nulByteRaisesAndKeepsWhatWasRead() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Appointments.dat"));
    QByteArray original = "[General]\nCount=2\n[Appointment1]\nName=\"a\"\n[Appo";
    original += '\0';
    original += "intment2]\nName=\"b\"\n";
    TestEnvironment::writeFile(path, original);
    Loaded loaded;
    // The NUL byte raises DataFileError. Sections read before it stay in the list, and the file on
    // disk is left byte for byte as it was.
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadAppointments(loaded.list, loaded.names, path));
    QCOMPARE(Names(loaded.list), QStringList{"a"});
    QCOMPARE(TestEnvironment::readFile(path), original);
}

// Only file code is tested here, so no GUI application is created.
QTEST_GUILESS_MAIN(TestAppointmentFile)
#include "tst_appointment_file.moc"
