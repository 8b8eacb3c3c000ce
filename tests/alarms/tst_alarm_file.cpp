/*
 * Tests the alarm file's load and save functions on hand-written files, fixtures and saved
 * records, with init fixing the clock so that computed trigger times are predictable. Each
 * data-driven case writes bytes into a fresh TestEnvironment and calls LoadAlarms. It then checks
 * one of three things: a single field read through FieldText, the list of names in load order, or
 * that a DataFileError was raised and the file left untouched. Save cases call SaveAlarms, then
 * either compare the bytes with a fixture or load them back and compare every field through
 * Describe. Further cases cover locales, failed saves, files cut at any line, huge and junk lines,
 * and the number of lines the loader looks at, counted through LoadWork.
 */
#include "TestEnvironment.h"

#include "alarms/AlarmFile.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/LoadWork.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <functional>

namespace {

// Sunday 10 March 2024, 08:00.
TDateTime Now() {
    // EncodeTime(8, 0) adds a third of a day, so computed triggers are measured against 08:00. A
    // Time of 0.5 still lies ahead today, while 0.25 has already passed.
    return EncodeDate(2024, 3, 10) + EncodeTime(8, 0);
}

// Seventeen significant digits are enough to tell any two doubles apart, so comparing these
// strings compares the stored values rather than a rounded print of them.
QString Number(double value) {
    return QString::number(value, 'g', 17);
}

// One field of an alarm as text, so a table can name the field it checks.
QString FieldText(const TAlarm& a, const QString& field) {
    // Built once, on the first call. Each entry turns one TAlarm field into the text a test row
    // expects, and uses Number for the date and time fields so they compare at full precision.
    static const QHash<QString, std::function<QString(const TAlarm&)>> fields = {
        {"Type", [](const TAlarm& a) { return QString::number(a.Type); }},
        {"Day", [](const TAlarm& a) { return QString::number(a.Day); }},
        {"WeekDay", [](const TAlarm& a) { return QString::number(a.WeekDay); }},
        {"Month", [](const TAlarm& a) { return QString::number(a.Month); }},
        {"Year", [](const TAlarm& a) { return QString::number(a.Year); }},
        {"Time", [](const TAlarm& a) { return Number(a.Time); }},
        {"Minute", [](const TAlarm& a) { return QString::number(a.Minute); }},
        {"Name", [](const TAlarm& a) { return a.Name; }},
        {"Description", [](const TAlarm& a) { return a.Description; }},
        {"Methods", [](const TAlarm& a) { return QString::number(a.Methods); }},
        {"SoundOption", [](const TAlarm& a) { return a.SoundOption; }},
        {"PopupOption", [](const TAlarm& a) { return a.PopupOption; }},
        {"EMailOption", [](const TAlarm& a) { return a.EMailOption; }},
        {"EMailAttach", [](const TAlarm& a) { return a.EMailAttach; }},
        {"EMailProgress", [](const TAlarm& a) { return QString::number(a.EMailProgress); }},
        {"EXEOption", [](const TAlarm& a) { return a.EXEOption; }},
        {"LastTrigger", [](const TAlarm& a) { return Number(a.LastTrigger); }},
        {"LastMessage", [](const TAlarm& a) { return a.LastMessage; }},
        {"NextTrigger", [](const TAlarm& a) { return Number(a.NextTrigger); }},
        {"StartFrom", [](const TAlarm& a) { return Number(a.StartFrom); }},
        {"Active", [](const TAlarm& a) { return QString::number(a.Active); }},
        {"UniqueID", [](const TAlarm& a) { return a.UniqueID; }},
        {"SourceType", [](const TAlarm& a) { return QString::number(a.SourceType); }},
        {"SourceID", [](const TAlarm& a) { return a.SourceID; }},
    };
    const auto it = fields.find(field);
    // An unknown field name yields a marker text instead of failing at once, so a misspelt field
    // in a data row shows up as a mismatch that names the field.
    return it == fields.end() ? QStringLiteral("<no field %1>").arg(field) : (*it)(a);
}

// Every field, for comparing whole records with a readable difference.
QString Describe(const TAlarm& a) {
    // Holds the same 24 field names as the table in FieldText, in the order a failed comparison
    // prints them.
    QStringList parts;
    for (const char* field :
         {"Type",        "Day",         "WeekDay",       "Month",     "Year",        "Time",
          "Minute",      "Name",        "Description",   "Methods",   "SoundOption", "PopupOption",
          "EMailOption", "EMailAttach", "EMailProgress", "EXEOption", "LastTrigger", "LastMessage",
          "NextTrigger", "StartFrom",   "Active",        "UniqueID",  "SourceType",  "SourceID"})
        parts << QStringLiteral("%1=%2").arg(QLatin1String(field), FieldText(a, field));
    // Joining with a bar puts the whole record on one line, so a QCOMPARE of two descriptions
    // shows the differing field in place.
    return parts.join(u'|');
}

// A file of one alarm section holding keys.
QByteArray OneAlarm(const QByteArray& keys) {
    // Follows the layout SaveAlarms writes: a leading blank line, CR LF line ends and a blank line
    // before the alarm section. A row then only supplies its keys. Count=1 is given even though
    // the section tests show the loader does not depend on Count.
    return "\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\n" + keys;
}

// Collects names in list order, so one comparison checks both which sections were kept and the
// order in which they load.
QStringList Names(const TAlarmList& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.at(i).Name;
    return names;
}

// Most fields are set away from their load defaults, so a save that drops a key or a load that
// falls back to a default shows up as a difference.
TAlarm SampleAlarm() {
    TAlarm a;
    a.Type = Weekly;
    a.Day = 4;
    a.WeekDay = 6;
    a.Month = 7;
    a.Year = 2024;
    a.Time = 0.510763888888889; // 12:15:30 in its stored form, seconds kept
    a.Minute = 45;
    // Leading and trailing blanks and double quotes in the name check that text values come back
    // with blanks and quotes intact.
    a.Name = QStringLiteral(" Team \"sync\" ");
    // Mixes CR LF, LF and a tab in one value; a line break written raw would end the key's line in
    // the file.
    a.Description = QStringLiteral("First line\r\nSecond\tline\nThird");
    a.Methods = MethodSound | MethodEMail;
    a.SoundOption = QStringLiteral("/home/u/Music/bell.wav");
    a.EMailOption = QStringLiteral("a@example.org; b@example.org");
    a.EMailAttach = QStringLiteral("/tmp/agenda, draft.txt");
    a.EMailProgress = true;
    a.EXEOption = QStringLiteral("xdg-open \"/tmp/a b.txt\"");
    // -1 is also what a missing LastTrigger loads as, per the default rows.
    a.LastTrigger = -1;
    a.LastMessage = QStringLiteral("Sound file not found");
    a.NextTrigger = 45366.5104166667;
    a.StartFrom = 45300.25;
    a.Active = true;
    a.UniqueID = QStringLiteral("00C0FFEE");
    a.SourceType = SourceAppointment;
    a.SourceID = QStringLiteral("DEADBEEF");
    return a;
}

} // namespace

// Each private slot is a test function. A slot with the _data suffix fills the rows that its
// partner runs once per row.
class TestAlarmFile : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and each data row, so every case sees the clock
    // at Now(). Computed NextTrigger values and unreadable LastTrigger values depend on it.
    void init() { Clock::Set(Now()); }
    // Puts the clock back after each case, so the fixed time holds only while a case runs.
    void cleanup() { Clock::Reset(); }

    void loadsEachKeyWithItsDefault_data();
    void loadsEachKeyWithItsDefault();
    void keepsOnlyNamedSections_data();
    void keepsOnlyNamedSections();
    void sectionsThatCannotBeReadRaiseOnceTheRestIsRead_data();
    void sectionsThatCannotBeReadRaiseOnceTheRestIsRead();
    void givesAFreshIdWhereNoneIsStored();
    void savesEveryKeyInOrder();
    void savesA1998FileBackAsUtf8();
    void textsSurviveSaveAndLoad_data();
    void textsSurviveSaveAndLoad();
    void savingRenumbersAndDropsFlushCache();
    void writesPointsWhateverTheLocale();
    void missingFileLeavesOnlyFlushCache();
    void loadAddsFlushCacheToTheFileOnce();
    void nulByteRaisesAndKeepsWhatWasRead();
    void failedSaveKeepsThePreviousFile();
    void cutFilesLoadWithoutError();
    void cutFilesLoadTheDefaults_data();
    void cutFilesLoadTheDefaults();
    void survivesHugeLinesAndJunk();
    void loadLooksAtEachLineAFewTimes_data();
    void loadLooksAtEachLineAFewTimes();
};

// The columns are the keys of one alarm section, the field to read back, and that field's expected
// text as FieldText renders it.
void TestAlarmFile::loadsEachKeyWithItsDefault_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Every row starts with a Name, because sections without one are skipped and the list would
    // then be empty.
    const QByteArray named = "Name=\"a\"\r\n";
    const TDateTime today = DateOf(Now());

    // Stored Type values 1 to 7 load as one less. The values 0, 8 and -1, and an absent key, all
    // load as 0, the Daily value.
    QTest::newRow("Type 0 loads Daily") << named + "Type=0"
                                        << "Type"
                                        << "0";
    QTest::newRow("Type 8 loads Daily") << named + "Type=8"
                                        << "Type"
                                        << "0";
    QTest::newRow("Type absent loads Daily") << named << "Type"
                                             << "0";
    QTest::newRow("Type -1 loads Daily") << named + "Type=-1"
                                         << "Type"
                                         << "0";
    QTest::newRow("Type 1 is Daily") << named + "Type=1"
                                     << "Type"
                                     << "0";
    QTest::newRow("Type 6 is Once") << named + "Type=6"
                                    << "Type"
                                    << "5";
    QTest::newRow("Type 7 is Hourly") << named + "Type=7"
                                      << "Type"
                                      << "6";
    // 0x3 reads as 3, which loads as Type 2.
    QTest::newRow("Type in hexadecimal") << named + "Type=0x3"
                                         << "Type"
                                         << "2";
    // Key names match case-sensitively, so this line is ignored and Type keeps its default.
    QTest::newRow("type in lower case does not match") << named + "type=3"
                                                       << "Type"
                                                       << "0";

    // 0x, 0X and $ all mark a hexadecimal number, with digits in either case, so 1F reads as 31.
    QTest::newRow("Day 0x1F") << named + "Day=0x1F"
                              << "Day"
                              << "31";
    QTest::newRow("Day 0X1f") << named + "Day=0X1f"
                              << "Day"
                              << "31";
    QTest::newRow("Day $1F") << named + "Day=$1F"
                             << "Day"
                             << "31";
    QTest::newRow("Day zero-padded") << named + "Day=007"
                                     << "Day"
                                     << "7";
    // A number followed by other characters is not read in part; the whole value falls back to the
    // default of 1.
    QTest::newRow("Day 12abc is the default") << named + "Day=12abc"
                                              << "Day"
                                              << "1";
    // Values are not range-checked on load, so 45 is kept as the Day.
    QTest::newRow("Day out of range loads unchanged") << named + "Day=45"
                                                      << "Day"
                                                      << "45";
    // Blanks around both the key and the value are trimmed before matching and parsing.
    QTest::newRow("Day with blanks around") << named + "Day =  9  "
                                            << "Day"
                                            << "9";
    QTest::newRow("Day missing") << named << "Day"
                                 << "1";
    QTest::newRow("WeekDay missing") << named << "WeekDay"
                                     << "1";
    QTest::newRow("Month missing") << named << "Month"
                                   << "1";
    // A missing Year defaults to 1998, not to the clock's year.
    QTest::newRow("Year missing") << named << "Year"
                                  << "1998";
    QTest::newRow("Year zero-padded") << named + "Year=02024"
                                      << "Year"
                                      << "2024";
    QTest::newRow("Minute missing") << named << "Minute"
                                    << "0";

    // Only the fractional part of Time is kept: 1.75 loads as 0.75, and the whole day is dropped.
    QTest::newRow("Time keeps only the fraction") << named + "Time=1.75"
                                                  << "Time"
                                                  << "0.75";
    // Sixteen digits after the point survive the load without rounding.
    QTest::newRow("Time keeps the seconds") << named + "Time=0.5107638888888889"
                                            << "Time" << Number(0.5107638888888889);
    QTest::newRow("Time missing is midnight") << named << "Time"
                                              << "0";
    QTest::newRow("Time empty is midnight") << named + "Time="
                                            << "Time"
                                            << "0";
    QTest::newRow("Time not a number is midnight") << named + "Time=noon"
                                                   << "Time"
                                                   << "0";
    // Only a point is read as the decimal separator. A comma makes the value unreadable, so Time
    // falls back to midnight.
    QTest::newRow("Time with a comma is midnight") << named + "Time=0,5"
                                                   << "Time"
                                                   << "0";

    // A missing SourceType loads as 3, which the row name calls an alarm of its own.
    QTest::newRow("SourceType missing is an alarm of its own") << named << "SourceType"
                                                               << "3";
    QTest::newRow("SourceType kept") << named + "SourceType=1"
                                     << "SourceType"
                                     << "1";
    // SourceID is taken raw: unlike Name, its quotes stay in the value.
    QTest::newRow("SourceID is not decoded") << named + "SourceID=\"AB\""
                                             << "SourceID"
                                             << "\"AB\"";
    QTest::newRow("SourceID missing") << named << "SourceID"
                                      << "";

    // In an encoded text, byte 0x02 loads as a double quote and the pair 0x03 0x04 as CR LF, as
    // the expected value shows. The outer quotes are stripped.
    QTest::newRow("Name decoded") << QByteArray("Name=\"say \x02hi\x02\x03\x04now\"") << "Name"
                                  << "say \"hi\"\r\nnow";
    // A value that lacks its closing quote keeps everything after the opening one.
    QTest::newRow("Name cut before its closing quote") << QByteArray("Name=\"half") << "Name"
                                                       << "half";
    // Bytes that are not valid UTF-8 are read as Windows-1252, while the valid UTF-8 in the next
    // row is read as UTF-8. One loader must handle both.
    QTest::newRow("Name in Windows-1252")
        << QByteArray("Name=\"Caf\xE9 \x80\"") << "Name" << QString::fromUtf8("Café €");
    QTest::newRow("Name in UTF-8")
        << QByteArray("Name=\"Caf\xC3\xA9\"") << "Name" << QString::fromUtf8("Café");
    QTest::newRow("Description missing") << named << "Description"
                                         << "";
    // Two quotes decode to an empty text, the same result as a missing Description.
    QTest::newRow("Description of two quotes") << named + "Description=\"\""
                                               << "Description"
                                               << "";

    QTest::newRow("Active missing") << named << "Active"
                                    << "1";
    QTest::newRow("Active 0") << named + "Active=0"
                              << "Active"
                              << "0";
    // Active is true for any non-zero number, and a value that is not a number keeps the default
    // of true.
    QTest::newRow("Active any non-zero") << named + "Active=-5"
                                         << "Active"
                                         << "1";
    QTest::newRow("Active not a number") << named + "Active=no"
                                         << "Active"
                                         << "1";
    // Methods keeps only the low four bits: 31 is binary 11111 and loads as 15, and 0x12 (18)
    // keeps only the 2.
    QTest::newRow("Methods 31 loads 15") << named + "Methods=31"
                                         << "Methods"
                                         << "15";
    QTest::newRow("Methods 0x12 keeps bit 2") << named + "Methods=0x12"
                                              << "Methods"
                                              << "2";
    QTest::newRow("Methods missing") << named << "Methods"
                                     << "0";
    QTest::newRow("EMailProgress missing") << named << "EMailProgress"
                                           << "1";
    QTest::newRow("EMailProgress 0") << named + "EMailProgress=0"
                                     << "EMailProgress"
                                     << "0";
    QTest::newRow("SoundOption missing") << named << "SoundOption"
                                         << "";
    QTest::newRow("EXEOption decoded") << named + "EXEOption=\"run \x02x\x02\""
                                       << "EXEOption"
                                       << "run \"x\"";

    QTest::newRow("LastTrigger missing is never") << named << "LastTrigger"
                                                  << "-1";
    // An unreadable LastTrigger loads as the clock's current time, while a missing one loads as
    // -1.
    QTest::newRow("LastTrigger not a number is now") << named + "LastTrigger=yesterday"
                                                     << "LastTrigger" << Number(Now());
    QTest::newRow("LastTrigger kept") << named + "LastTrigger=45000.5"
                                      << "LastTrigger"
                                      << "45000.5";
    QTest::newRow("StartFrom missing") << named << "StartFrom"
                                       << "0";
    QTest::newRow("StartFrom not a number") << named + "StartFrom=x"
                                            << "StartFrom"
                                            << "0";
    QTest::newRow("StartFrom -1") << named + "StartFrom=-1"
                                  << "StartFrom"
                                  << "-1";

    QTest::newRow("NextTrigger from the file") << named + "NextTrigger=45400.25"
                                               << "NextTrigger"
                                               << "45400.25";
    // Without a NextTrigger the loader computes one from the clock. At 08:00, about 0.333 of a
    // day, a Time of 0.5 is still ahead, which gives today + 0.5.
    QTest::newRow("NextTrigger missing is computed from now")
        << named + "Time=0.5"
        << "NextTrigger" << Number(today + 0.5);
    // A Time of 0.25 (06:00) has already passed at 08:00, so the trigger moves to tomorrow: today
    // + 1 + 0.25 = today + 1.25.
    QTest::newRow("NextTrigger missing, time already past today")
        << named + "Time=0.25"
        << "NextTrigger" << Number(today + 1.25);
    QTest::newRow("NextTrigger not a number is computed") << named + "Time=0.5\r\nNextTrigger=soon"
                                                          << "NextTrigger" << Number(today + 0.5);
    // 31 February 2024 does not exist, so no trigger can be computed and the stored NextTrigger is
    // used as it is.
    QTest::newRow("impossible Once date keeps the file's NextTrigger")
        << named + "Type=6\r\nDay=31\r\nMonth=2\r\nYear=2024\r\nNextTrigger=45351.5"
        << "NextTrigger"
        << "45351.5";
    // With no stored NextTrigger to fall back on, an impossible date leaves NextTrigger at 0. An
    // unreadable stored value (two rows down) gives the same result.
    QTest::newRow("impossible Once date without NextTrigger gives 0")
        << named + "Type=6\r\nDay=30\r\nMonth=2\r\nYear=2023"
        << "NextTrigger"
        << "0";
    QTest::newRow("impossible Once date, NextTrigger not a number")
        << named + "Type=6\r\nDay=1\r\nMonth=13\r\nYear=2024\r\nNextTrigger=?"
        << "NextTrigger"
        << "0";
    // A Minute of 75 on an Hourly alarm also gives no computable trigger, so NextTrigger is 0.
    QTest::newRow("Hourly minute out of range gives 0") << named + "Type=7\r\nMinute=75"
                                                        << "NextTrigger"
                                                        << "0";
    // The failed trigger computation does not reset other fields: Day keeps its stored 31.
    QTest::newRow("impossible Once date still loads its fields")
        << named + "Type=6\r\nDay=31\r\nMonth=2\r\nYear=2024"
        << "Day"
        << "31";

    QTest::newRow("UniqueID as stored") << named + "UniqueID=0000ABCD"
                                        << "UniqueID"
                                        << "0000ABCD";
}

// Each row writes its keys as the only alarm of a file, loads it and checks one field, so a wrong
// default fails a single named row rather than the whole test.
void TestAlarmFile::loadsEachKeyWithItsDefault() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, OneAlarm(keys));

    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(list.count(), 1);
    QCOMPARE(FieldText(list.at(0), field), expected);
}

// The columns are a whole file and the names expected back, in load order.
void TestAlarmFile::keepsOnlyNamedSections_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");

    // Name is the key that makes a section an alarm; other keys on their own do not count.
    QTest::newRow("a section with Time but no Name is skipped")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nTime=0.5\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"b"};
    // An empty raw value counts as no Name. The encoded empty text in the next row does count as a
    // Name and keeps its section.
    QTest::newRow("an empty Name value is skipped")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nName=\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"b"};
    QTest::newRow("an encoded empty Name is kept")
        << QByteArray("[General]\nCount=1\n[Alarm1]\nName=\"\"\n") << QStringList{""};
    // Count neither limits nor drives the reading. Counts that are larger or smaller than the
    // sections present, negative, hexadecimal, missing or huge all load exactly the sections in
    // the file.
    QTest::newRow("a Count larger than the sections")
        << QByteArray("[General]\nCount=7\n[Alarm1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("a missing middle section")
        << QByteArray("[General]\nCount=3\n[Alarm1]\nName=\"a\"\n[Alarm3]\nName=\"c\"\n")
        << QStringList{"a", "c"};
    QTest::newRow("sections past Count are read too")
        << QByteArray("[General]\nCount=1\n[Alarm1]\nName=\"a\"\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    QTest::newRow("Count missing") << QByteArray("[Alarm1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("Count negative")
        << QByteArray("[General]\nCount=-3\n[Alarm1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("Count in hexadecimal")
        << QByteArray("[General]\nCount=$2\n[Alarm1]\nName=\"a\"\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    QTest::newRow("Count of two billion stops at the last section")
        << QByteArray("[General]\nCount=2000000000\n[Alarm1]\nName=\"a\"\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    QTest::newRow("Count beyond 32 bits")
        << QByteArray("[General]\nCount=99999999999\n[Alarm1]\nName=\"a\"\n") << QStringList{"a"};
    // A section number too large for 32 bits still loads, but after the others: the file holds a,
    // far, c and the list comes back as a, c, far.
    QTest::newRow("a number beyond 32 bits")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nName=\"a\"\n"
                      "[Alarm99999999999999999999]\nName=\"far\"\n[Alarm3]\nName=\"c\"\n")
        << QStringList{"a", "c", "far"};
    // Section names match regardless of case, unlike key names.
    QTest::newRow("lower-case section names")
        << QByteArray("[general]\nCount=2\n[alarm1]\nName=\"a\"\n[ALARM2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    // Blanks and tabs after the closing bracket do not spoil the header.
    QTest::newRow("a header with blanks after it")
        << QByteArray("[General]\nCount=1\n[Alarm1] \t\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("wrong-case Name key does not match")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nNAME=\"a\"\n[Alarm2]\nName=\"b\"\n")
        << QStringList{"b"};
    // When a key appears twice in one section, the first value wins.
    QTest::newRow("a duplicated key: the first one is read")
        << QByteArray("[General]\nCount=1\n[Alarm1]\nName=\"first\"\nName=\"second\"\n")
        << QStringList{"first"};
    // A line of blanks is skipped without closing the section, so the Name after it still belongs
    // to Alarm1.
    QTest::newRow("a blank line inside a section does not end it")
        << QByteArray("[General]\r\nCount=1\r\n[Alarm1]\r\n   \r\nName=\"a\"\r\n")
        << QStringList{"a"};
    // The FlushCache section that a load appends is not taken for an alarm.
    QTest::newRow("a FlushCache section left by a load")
        << QByteArray("\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\nName=\"a\"\r\n\r\n"
                      "[FlushCache]\r\nFlush=Flush\r\n")
        << QStringList{"a"};
    // An alarm with an impossible Once date still loads, and so does the section after it.
    QTest::newRow("an impossible Once date does not stop the rest")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nName=\"a\"\nType=6\nDay=31\nMonth=2\n"
                      "[Alarm2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    // An empty file loads no alarms and raises nothing.
    QTest::newRow("an empty file") << QByteArray() << QStringList{};
    // Bare CR line ends are read as line breaks too.
    QTest::newRow("CR line ends") << QByteArray("[General]\rCount=1\r[Alarm1]\rName=\"a\"\r")
                                  << QStringList{"a"};
}

void TestAlarmFile::keepsOnlyNamedSections() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, file);

    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(Names(list), names);
}

// Each row is a file with a flaw that the loader reports by throwing DataFileError, after loading
// the sections it could read.
void TestAlarmFile::sectionsThatCannotBeReadRaiseOnceTheRestIsRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a duplicated section: the first one is read")
        << QByteArray("[General]\nCount=1\n[Alarm1]\nName=\"first\"\n[Alarm1]\nName=\"second\"\n")
        << QStringList{"first"};
    // Alarm01 is not accepted as section 1, so nothing loads.
    QTest::newRow("a zero-padded section name")
        << QByteArray("[General]\nCount=1\n[Alarm01]\nName=\"a\"\n") << QStringList{};
    // A header with a leading blank is not taken as Alarm2, yet it still ends Alarm1, so b is
    // never read.
    QTest::newRow("an indented header ends the section above it")
        << QByteArray("[General]\nCount=2\n[Alarm1]\nName=\"a\"\n [Alarm2]\nName=\"b\"\n")
        << QStringList{"a"};
    // The explicit length of 35 keeps the trailing NUL, which a plain C-string constructor would
    // stop at. The name b still loads, cut at the NUL.
    QTest::newRow("a NUL byte") << QByteArray("[Alarm1]\nName=\"a\"\n[Alarm2]\nName=\"b\0", 35)
                                << QStringList{"a", "b"};
}

// The file is left as it is for the caller to keep (OrganizerData); what could be read loads.
void TestAlarmFile::sectionsThatCannotBeReadRaiseOnceTheRestIsRead() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, file);
    TAlarmList list;
    // The throw must come after loading: the list has to hold what was read before it.
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadAlarms(list, path));
    QCOMPARE(Names(list), names);
    // A raising load writes nothing. The file stays byte for byte as given, without the FlushCache
    // section that a clean load appends.
    QCOMPARE(TestEnvironment::readFile(path), file);
}

// Alarm2 has no UniqueID and Alarm3 has an empty one. Both must get fresh identifiers, while the
// stored ones are kept.
void TestAlarmFile::givesAFreshIdWhereNoneIsStored() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, "[General]\nCount=4\n"
                                     "[Alarm1]\nName=\"a\"\nUniqueID=0000ABCD\n"
                                     "[Alarm2]\nName=\"b\"\n"
                                     "[Alarm3]\nName=\"c\"\nUniqueID=\n"
                                     "[Alarm4]\nName=\"d\"\nUniqueID=0000abce\n");
    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(list.count(), 4);
    // A fresh identifier is eight upper-case hexadecimal digits.
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}$"));
    QSet<QString> seen;
    for (int i = 0; i < list.count(); ++i) {
        // The key the list stores each alarm under must equal the alarm's own UniqueID.
        QCOMPARE(list.idAt(i), list.at(i).UniqueID);
        seen << list.at(i).UniqueID.toUpper();
    }
    // Identifiers are compared upper-cased, so four distinct values mean that no fresh one repeats
    // a stored one, even ignoring case.
    QCOMPARE(seen.size(), 4);
    QVERIFY(form.match(list.at(1).UniqueID).hasMatch());
    QVERIFY(form.match(list.at(2).UniqueID).hasMatch());
    QCOMPARE(list.at(3).UniqueID, QStringLiteral("0000abce")); // loads as written

    // The new identifiers are written with the next save.
    SaveAlarms(list, path);
    // Reloading the saved file must give the same identifiers, which shows the fresh ones were
    // written by the save.
    TAlarmList again;
    LoadAlarms(again, path);
    for (int i = 0; i < list.count(); ++i)
        QCOMPARE(again.at(i).UniqueID, list.at(i).UniqueID);
}

// Compares the saved bytes with a fixture, so the fixture fixes key order, line ends and number
// formatting all at once.
void TestAlarmFile::savesEveryKeyInOrder() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TAlarmList list;
    list.append(QStringLiteral("00C0FFEE"), std::make_unique<TAlarm>(SampleAlarm()));
    TAlarm odd;
    odd.Type = Hourly;
    odd.Time = 3.25;    // whole days are not stored
    odd.Methods = 0xFF; // only the four action bits are
    odd.UniqueID = QStringLiteral("0000000A");
    list.append(odd.UniqueID, std::make_unique<TAlarm>(odd));

    SaveAlarms(list, path);
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/alarms_saved.dat")));
}

// Loading the 1998 fixture raises because of its duplicated section, yet the three alarms it read
// are saved, and the result must match the UTF-8 fixture.
void TestAlarmFile::savesA1998FileBackAsUtf8() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    QVERIFY(QFile::copy(TestEnvironment::fixture("records/alarms_1998.dat"), path));

    // The file holds [Alarm2] twice: the second is not read, and the load says so.
    TAlarmList list;
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadAlarms(list, path));
    QCOMPARE(Names(list), (QStringList{QString::fromUtf8("Café with “quotes”"),
                                       QStringLiteral("Type eight"), QStringLiteral("No type")}));
    SaveAlarms(list, path);
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/alarms_1998_saved.dat")));
}

// Each row's text is written to every text field of one alarm and must come back unchanged.
void TestAlarmFile::textsSurviveSaveAndLoad_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("double quotes") << QStringLiteral("\"quoted\" and \"\"");
    QTest::newRow("CR LF, CR and LF") << QStringLiteral("one\r\ntwo\rthree\nfour\r\n");
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  \t padded \t ");
    QTest::newRow("INI characters") << QStringLiteral("[Alarm2]\r\nName=x ; = [ ] , \\");
    QTest::newRow("only a quote") << QStringLiteral("\"");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße, Ελλάδα, 漢字 😀");
    // A text made of the single character 0x01 must round-trip like any other.
    QTest::newRow("the missing-value byte") << QString(QChar(0x01));
}

void TestAlarmFile::textsSurviveSaveAndLoad() {
    QFETCH(QString, text);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TAlarm alarm = SampleAlarm();
    alarm.Name = text;
    alarm.Description = text;
    alarm.SoundOption = text;
    alarm.PopupOption = text;
    alarm.EMailOption = text;
    alarm.EMailAttach = text;
    alarm.EXEOption = text;
    alarm.LastMessage = text;
    TAlarmList list;
    list.append(alarm.UniqueID, std::make_unique<TAlarm>(alarm));

    SaveAlarms(list, path);
    TAlarmList loaded;
    LoadAlarms(loaded, path);
    QCOMPARE(loaded.count(), 1);
    // Describe gives a readable field-by-field difference on failure. The equality check below
    // then covers the record as its == operator sees it.
    QCOMPARE(Describe(loaded.at(0)), Describe(alarm));
    QVERIFY(loaded.at(0) == alarm);
}

// Loads a file with a gap in its numbering and saves it again. The saved sections are numbered
// from 1 without gaps, and Count matches them.
void TestAlarmFile::savingRenumbersAndDropsFlushCache() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, "[General]\nCount=3\n"
                                     "[Alarm1]\nName=\"a\"\nUniqueID=0000000A\n"
                                     "[Alarm3]\nName=\"c\"\nUniqueID=0000000C\n");
    TAlarmList list;
    LoadAlarms(list, path);
    // The load itself has already appended the FlushCache section to the file, before the save.
    QVERIFY(TestEnvironment::readFile(path).contains("[FlushCache]\r\nFlush=Flush\r\n"));
    SaveAlarms(list, path);

    const QByteArray saved = TestEnvironment::readFile(path);
    // Each saved section begins with SourceType, and a blank line separates sections.
    QVERIFY(saved.startsWith("\r\n[General]\r\nCount=2\r\n\r\n[Alarm1]\r\nSourceType=3\r\n"));
    QVERIFY(saved.contains("\r\n\r\n[Alarm2]\r\nSourceType=3\r\n"));
    QVERIFY(saved.contains("UniqueID=0000000C\r\n"));
    // Alarm c, first read from [Alarm3], is now written as [Alarm2] and is found by its UniqueID.
    QVERIFY(!saved.contains("[Alarm3]"));
    QVERIFY(!saved.contains("FlushCache"));
}

// Numbers must be written and read with a point even when both the Qt default locale and the C
// numeric locale use a comma.
void TestAlarmFile::writesPointsWhateverTheLocale() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The next setlocale call may overwrite the text that setlocale returns, so it is copied
    // before switching.
    const QByteArray cLocale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed
    TAlarmList list;
    list.append(QStringLiteral("00C0FFEE"), std::make_unique<TAlarm>(SampleAlarm()));
    SaveAlarms(list, path);
    TAlarmList loaded;
    LoadAlarms(loaded, path);
    // Both locales are restored before any check, because a failing QVERIFY returns at once and
    // would leave them changed for later tests.
    std::setlocale(LC_NUMERIC, cLocale.constData());
    QLocale::setDefault(previous);

    const QByteArray saved = TestEnvironment::readFile(path);
    QVERIFY(saved.contains("\r\nTime=0.510763888888889\r\n"));
    QVERIFY(saved.contains("\r\nStartFrom=45300.25\r\n"));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(Describe(loaded.at(0)), Describe(list.at(0)));
}

// Loading a file that does not exist gives an empty list and creates a file that holds only the
// FlushCache section.
void TestAlarmFile::missingFileLeavesOnlyFlushCache() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(list.count(), 0);
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

// The first load appends the FlushCache section after the last section, and the second load does
// not append it again while still loading the one alarm.
void TestAlarmFile::loadAddsFlushCacheToTheFileOnce() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    const QByteArray original = "\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\nName=\"a\"\r\n";
    TestEnvironment::writeFile(path, original);
    TAlarmList list;
    LoadAlarms(list, path);
    const QByteArray flushed = original + "\r\n[FlushCache]\r\nFlush=Flush\r\n";
    QCOMPARE(TestEnvironment::readFile(path), flushed);
    // Emptied so that the count checked below reflects only the second load.
    list.clear();
    LoadAlarms(list, path);
    QCOMPARE(TestEnvironment::readFile(path), flushed);
    QCOMPARE(list.count(), 1);
}

// The NUL inside Alarm2's name raises an error, Alarm3 after it is not read, and the file is left
// untouched.
void TestAlarmFile::nulByteRaisesAndKeepsWhatWasRead() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    QByteArray original = "[General]\r\nCount=3\r\n[Alarm1]\r\nName=\"a\"\r\n[Alarm2]\r\nName=\"b";
    original += '\0';
    original += "c\"\r\n[Alarm3]\r\nName=\"d\"\r\n";
    TestEnvironment::writeFile(path, original);

    TAlarmList list;
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadAlarms(list, path));
    QCOMPARE(Names(list), (QStringList{"a", "b"})); // "b" is cut where the NUL stood
    QCOMPARE(TestEnvironment::readFile(path), original);
}

// The save must fail with DataFileError without removing or replacing what stands at the path, and
// without leaving any file in the data folder.
void TestAlarmFile::failedSaveKeepsThePreviousFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TAlarmList list;
    list.append(QStringLiteral("00C0FFEE"), std::make_unique<TAlarm>(SampleAlarm()));

    // A folder in the file's place: the save cannot replace it.
    QVERIFY(QDir().mkpath(path));
    TestEnvironment::writeFile(path + QStringLiteral("/inside"), "kept");
    QVERIFY_THROWS_EXCEPTION(DataFileError, SaveAlarms(list, path));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(TestEnvironment::readFile(path + QStringLiteral("/inside")), QByteArray("kept"));
    // Both plain and hidden files are listed, so a leftover temporary file of either kind fails
    // the check.
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A save into a folder that does not exist leaves nothing behind either.
    const QString nowhere = env.path(QStringLiteral("missing/Alarms.dat"));
    QVERIFY_THROWS_EXCEPTION(DataFileError, SaveAlarms(list, nowhere));
    QVERIFY(!QFileInfo::exists(nowhere));
    // A failed save leaves the list in memory as it was.
    QCOMPARE(list.count(), 1);
}

// A file saved from two alarms is cut at three points in each line, and every prefix must load
// without raising.
void TestAlarmFile::cutFilesLoadWithoutError() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TAlarmList full;
    full.append(QStringLiteral("00C0FFEE"), std::make_unique<TAlarm>(SampleAlarm()));
    TAlarm second = SampleAlarm();
    second.UniqueID = QStringLiteral("0000000B");
    second.Name = QStringLiteral("second");
    full.append(second.UniqueID, std::make_unique<TAlarm>(second));
    SaveAlarms(full, path);
    const QByteArray bytes = TestEnvironment::readFile(path);

    // Every line cut in its middle, before its CR and between its CR and LF.
    QList<qsizetype> cuts;
    // start is the first byte of a line and end is its CR. The saved file opens with an empty
    // line, so the first three cuts are 0, 0 and 1.
    for (qsizetype start = 0, end; (end = bytes.indexOf("\r\n", start)) >= 0; start = end + 2)
        cuts << start + (end - start) / 2 << end << end + 1;
    for (const qsizetype cut : cuts) {
        TestEnvironment::writeFile(path, bytes.first(cut));
        TAlarmList list;
        try {
            LoadAlarms(list, path);
        } catch (const DataFileError& error) {
            // QFAIL names the cut offset and the error text; otherwise the loop would not tell
            // which prefix failed.
            QFAIL(qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(error.text())));
        }
        // Cutting can lose alarms but must never add one.
        QVERIFY(list.count() <= 2);
        // The first alarm is whole once the second one's header is in.
        if (bytes.first(cut).contains("[Alarm2]")) {
            QVERIFY(list.count() >= 1);
            QCOMPARE(Describe(list.at(0)), Describe(full.at(0)));
        }
    }
}

// The head is written the way a save writes it and ends after the Name line. Each row cuts it at a
// different point and checks a default or a partial value.
void TestAlarmFile::cutFilesLoadTheDefaults_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const QByteArray head = "\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\nSourceType=1\r\n"
                            "SourceID=0BADF00D\r\nType=3\r\nDay=4\r\nWeekDay=6\r\nMonth=7\r\n"
                            "Year=2024\r\nTime=0.75\r\nMinute=45\r\nName=\"Cut\"\r\n";
    // A cut-off key with no equals sign is ignored, and the keys before it stay intact.
    QTest::newRow("cut inside a number") << head + "Descr"
                                         << "Time"
                                         << "0.75";
    QTest::newRow("cut after the name: Active") << head << "Active"
                                                << "1";
    QTest::newRow("cut after the name: EMailProgress") << head << "EMailProgress"
                                                       << "1";
    QTest::newRow("cut after the name: LastTrigger") << head << "LastTrigger"
                                                     << "-1";
    QTest::newRow("cut after the name: StartFrom") << head << "StartFrom"
                                                   << "0";
    // Type=3 loads as Weekly. With the clock at Sunday 10 March, WeekDay=6 gives Friday 15 March
    // at Time 0.75.
    QTest::newRow("cut after the name: NextTrigger computed")
        << head << "NextTrigger" << Number(EncodeDate(2024, 3, 15) + 0.75);
    QTest::newRow("cut inside a text value") << head + "Description=\"Half a li"
                                             << "Description"
                                             << "Half a li";
    // A lone minus sign is not a number, so LastTrigger takes the clock time, as for any
    // unreadable value.
    QTest::newRow("cut inside LastTrigger") << head + "LastTrigger=-"
                                            << "LastTrigger" << Number(Now());
    // A key with no equals sign sets nothing, so Methods keeps its default.
    QTest::newRow("cut before the equals sign") << head + "Methods"
                                                << "Methods"
                                                << "0";
    // head is const, so a copy is edited to make the file end inside the name's quotes.
    QTest::newRow("cut inside the name")
        << QByteArray(head).replace("\"Cut\"\r\n", "\"Cu") << "Name"
        << "Cu";
}

void TestAlarmFile::cutFilesLoadTheDefaults() {
    QFETCH(QByteArray, file);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, file);
    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(list.count(), 1);
    QCOMPARE(FieldText(list.at(0), field), expected);
}

// Megabyte-long lines and tens of thousands of junk lines must neither stop the load nor move a
// key into the wrong section.
void TestAlarmFile::survivesHugeLinesAndJunk() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    const QString longName(1 << 20, u'x');
    QByteArray file = "[General]\r\nCount=3\r\n[Alarm1]\r\n";
    // 1 << 20 is 1,048,576 bytes.
    file += QByteArray(1 << 20, 'j') + "\r\n";          // a 1 MB line without "="
    file += "Name=\"" + longName.toLatin1() + "\"\r\n"; // a 1 MB value
    file += "[Alarm2]\r\n";
    // Every third line is a meaningless key whose value holds bytes that are not valid UTF-8. The
    // other lines have a bracket and a semicolon but not at the line's start, so none of them is a
    // header.
    for (int i = 0; i < 40000; ++i) // junk lines, some looking like keys
        file += (i % 3 == 0 ? "Junk" + QByteArray::number(i) + "=\x01\xFF" : "\xFE ; [ garbage") +
                QByteArray("\r\n");
    file += "Name=\"after the junk\"\r\nType=3\r\n[Alarm3]\r\nName=\"last\"\r\n";
    TestEnvironment::writeFile(path, file);

    TAlarmList list;
    LoadAlarms(list, path);
    // Count=3 matches the three sections here, which is not what makes them load.
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.at(0).Name, longName);
    QCOMPARE(list.at(1).Name, QStringLiteral("after the junk"));
    QCOMPARE(int(list.at(1).Type), int(Weekly));
    // Alarm2's keys after the junk are still read, with Type=3 loading as Weekly, and Year, which
    // is never given, takes its default.
    QCOMPARE(list.at(1).Year, 1998);
    QCOMPARE(list.at(2).Name, QStringLiteral("last"));
}

// The columns are a generated file and the number of alarm sections it holds.
void TestAlarmFile::loadLooksAtEachLineAFewTimes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("records");

    // A record section of the usual keys, with junk lines among them and a key repeated when
    // asked: a section with a repeated key cannot be searched from where the last search ended.
    const auto record = [](int n, int junkLines, bool repeated, const QByteArray& eol) {
        QByteArray section = "[Alarm" + QByteArray::number(n) + "]" + eol;
        section += "Name=\"alarm " + QByteArray::number(n) + "\"" + eol;
        for (int i = 0; i < junkLines; ++i)
            section += "junk " + QByteArray::number(i) + " = no key of ours" + eol;
        for (const char* key : {"Type=2", "Day=3", "WeekDay=4", "Month=5", "Year=2024", "Time=0.5",
                                "Minute=0", "Description=\"d\"", "Active=1", "Methods=2",
                                "UniqueID=u", "SourceType=3", "NextTrigger=45000"})
            section += QByteArray(key) + eol;
        if (repeated)
            section += "Name=\"second\"" + eol + "Day=9" + eol;
        return section;
    };
    const auto file = [&](int records, int junkInGeneral, int junkInRecords, bool repeated,
                          const QByteArray& eol = "\r\n") {
        // Count is written to match the records generated.
        QByteArray bytes = "[General]" + eol + "Count=" + QByteArray::number(records) + eol;
        for (int i = 0; i < junkInGeneral; ++i)
            bytes += "junk line " + QByteArray::number(i) + " = no key of ours" + eol;
        for (int n = 1; n <= records; ++n)
            bytes += record(n, junkInRecords, repeated, eol);
        return bytes;
    };

    // 3000 sections of 15 lines each, plus 2 lines for [General], make 45,002 lines, so the check
    // allows at most 135,022 lines looked at.
    QTest::newRow("records as the program writes them") << file(3000, 0, 0, false) << 3000;
    QTest::newRow("junk before the records") << file(200, 40000, 0, false) << 200;
    QTest::newRow("junk in every record") << file(600, 0, 60, false) << 600;
    QTest::newRow("repeated keys and junk in every record") << file(600, 0, 60, true) << 600;
    // Rewritten through the engine at load.
    QTest::newRow("LF line ends") << file(1000, 0, 30, true, "\n") << 1000;
    // Decoded line by line.
    QTest::newRow("a Windows-1252 line") << file(1000, 0, 30, true) + "Junk=\xE9t\xE9\r\n" << 1000;
}

// Counts the lines the load looks at instead of timing it: a loader that searched a section or
// the file again for each key or record would look at many times more lines than the file has.
void TestAlarmFile::loadLooksAtEachLineAFewTimes() {
    QFETCH(QByteArray, file);
    QFETCH(int, records);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    TestEnvironment::writeFile(path, file);
    // Lines are counted by their LF, which every generated line ends with.
    const qint64 lines = file.count('\n');

    TAlarmList list;
    // The counter is read before and after, so only the lines of this one load are counted.
    const qint64 before = LoadWork::LinesVisited();
    LoadAlarms(list, path);
    const qint64 visited = LoadWork::LinesVisited() - before;

    QCOMPARE(list.count(), records);
    // The last section must load under its own name, so a loader that stopped early cannot pass on
    // the count alone.
    QCOMPARE(list.at(records - 1).Name, QStringLiteral("alarm %1").arg(records));
    // Read, decoded where it is not all UTF-8 and parsed again for the load's rewrite: each
    // line at most three times.
    QVERIFY2(visited >= lines && visited <= 3 * lines + 16,
             qPrintable(QStringLiteral("%1 lines, %2 looked at").arg(lines).arg(visited)));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAlarmFile)
#include "tst_alarm_file.moc"
