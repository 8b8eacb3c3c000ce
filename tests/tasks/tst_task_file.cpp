/*
 * Tests how LoadTasks and SaveTasks read and write Tasks.dat, an INI-style file with a General
 * section, numbered Task sections and InCharge and Categories name lists. Loading is checked key
 * by key, including defaults and parsing, along with which sections become tasks and how the name
 * lists are bounded. Saving is checked against stored fixture files and by round trips through
 * LoadTasks. LoadText writes raw bytes to a temporary Tasks.dat before loading, and FieldText and
 * Describe turn a task into text so one comparison covers every field. Each test runs with the
 * clock fixed in init and reset in cleanup.
 */
#include "TestEnvironment.h"

#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "tasks/TaskFile.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

QString Number(double value) {
    // Seventeen significant digits print a double so that it reads back to the same value, so two
    // dates or durations compare equal as text only if they are equal as numbers.
    return QString::number(value, 'g', 17);
}

QString FieldText(const TTask& t, const QString& field) {
    // The table is static, so it is built once for all rows. Each entry turns one field into text,
    // and SubTasks is joined with "|" so an empty id shows as "||".
    static const QHash<QString, std::function<QString(const TTask&)>> fields = {
        {"UniqueID", [](const TTask& t) { return t.UniqueID; }},
        {"Name", [](const TTask& t) { return t.Name; }},
        {"Priority", [](const TTask& t) { return QString::number(t.Priority); }},
        {"DueDate", [](const TTask& t) { return Number(t.DueDate); }},
        {"Category", [](const TTask& t) { return t.Category; }},
        {"InCharge", [](const TTask& t) { return t.InCharge; }},
        {"Description", [](const TTask& t) { return t.Description; }},
        {"Completed", [](const TTask& t) { return QString::number(t.Completed); }},
        {"ParentID", [](const TTask& t) { return t.ParentID; }},
        {"SubTasks", [](const TTask& t) { return t.SubTasks.join(u'|'); }},
        {"SubTaskCount", [](const TTask& t) { return QString::number(t.SubTasks.size()); }},
        {"Expanded", [](const TTask& t) { return QString::number(t.Expanded); }},
        {"EstDays", [](const TTask& t) { return QString::number(t.EstDays); }},
        {"EstTime", [](const TTask& t) { return Number(t.EstTime); }},
        {"AccuTime", [](const TTask& t) { return Number(t.AccuTime); }},
        {"EditMark", [](const TTask& t) { return QString::number(t.EditMark); }},
    };
    const auto it = fields.find(field);
    // An unknown field name yields a marker string instead of failing. A misspelt field in a data
    // row therefore shows up as a mismatch in the comparison.
    return it == fields.end() ? QStringLiteral("<no field %1>").arg(field) : (*it)(t);
}

QString Describe(const TTask& t) {
    // The field order is fixed, so a failing comparison points at the first field that differs and
    // still shows the rest.
    QStringList parts;
    for (const char* field : {"UniqueID", "Name", "Priority", "DueDate", "Category", "InCharge",
                              "Description", "Completed", "ParentID", "SubTasks", "SubTaskCount",
                              "Expanded", "EstDays", "EstTime", "AccuTime", "EditMark"})
        parts << QStringLiteral("%1=%2").arg(QLatin1String(field), FieldText(t, field));
    return parts.join(u'|');
}

QStringList Names(const TTaskList& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.at(i).Name;
    return names;
}

// Holds both outputs of LoadTasks, so each test can check either the tasks or the name lists.
struct Loaded {
    TTaskList list;
    TaskNames names;
};

void LoadText(Loaded& loaded, const TestEnvironment& env, const QByteArray& text) {
    // The file is always named Tasks.dat inside the environment's own folder, so each test starts
    // from its own copy.
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    TestEnvironment::writeFile(path, text);
    LoadTasks(loaded.list, loaded.names, path);
}

// The values cover a quote and a non-ASCII letter in InCharge, quotes and a CR LF in Description,
// two sub-task ids, and Expanded set to false, the opposite of the loaded default. All of them
// must survive a save and reload.
TTask MainTask() {
    TTask t;
    t.UniqueID = QStringLiteral("0000000A");
    t.Name = QStringLiteral("Move the office");
    t.Priority = 1;
    t.DueDate = 45382.75; // 31 March 2024, 18:00
    t.Category = QStringLiteral("Facilities");
    t.InCharge = QString::fromUtf8("Zoë \"Z\" Brandt");
    t.Description = QStringLiteral("Boxes first.\r\nThen the \"big\" desk.");
    t.Completed = 40;
    t.SubTasks = {QStringLiteral("0000000B"), QStringLiteral("0000000C")};
    t.Expanded = false;
    t.EstDays = 2;
    // As fractions of a day, EstTime is 6 hours and AccuTime 3 hours. Both are under one day, so
    // saving keeps them (see savingDropsWholeDaysOfDurations).
    t.EstTime = 0.25;
    t.AccuTime = 0.125;
    return t;
}

TTask SubTask(const QString& id, const QString& name) {
    TTask t;
    t.UniqueID = id;
    t.Name = name;
    t.ParentID = QStringLiteral("0000000A");
    return t;
}

} // namespace

class TestTaskFile : public QObject {
    Q_OBJECT

private slots:
    // Noon on the fixed day, 0.5 being half a day added to the encoded date.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + 0.5); }
    void cleanup() { Clock::Reset(); }

    void loadsEachKeyWithItsDefault_data();
    void loadsEachKeyWithItsDefault();
    void keepsOnlyNamedSections_data();
    void keepsOnlyNamedSections();
    void loadsTheNameLists_data();
    void loadsTheNameLists();
    void savesTasksWithSubTasksInOrder();
    void savesA1998FileBackAsUtf8();
    void savesNameListsAsTheyCanBeRead_data();
    void savesNameListsAsTheyCanBeRead();
    void freshIdLeavesSubTaskLinksAlone();
    void savingDropsWholeDaysOfDurations();
    void missingFileLoadsNothing();
    void nulByteRaisesAndKeepsWhatWasRead();
};

void TestTaskFile::loadsEachKeyWithItsDefault_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Every row starts with a Name line, because a section without a usable name is not loaded as
    // a task (see keepsOnlyNamedSections).
    const QByteArray named = "Name=\"t\"\r\n";

    QTest::newRow("Priority missing is Normal") << named << "Priority"
                                                << "2";
    // Priority is not range-checked, so 9 loads as it is.
    QTest::newRow("Priority out of range loads unchanged") << named + "Priority=9"
                                                           << "Priority"
                                                           << "9";
    // Numbers may be written in hex, with either "0x" or "$": "$64" is hex 64, which is 100.
    QTest::newRow("Priority in hexadecimal") << named + "Priority=0x1"
                                             << "Priority"
                                             << "1";
    QTest::newRow("Completed kept") << named + "Completed=100"
                                    << "Completed"
                                    << "100";
    // Completed is held in a byte. Values outside 0 to 255 are clamped, so 256 loads as 255
    // instead of wrapping to 0, and -5 loads as 0.
    QTest::newRow("Completed above 255 is clamped") << named + "Completed=300"
                                                    << "Completed"
                                                    << "255";
    QTest::newRow("Completed 256 is clamped, not wrapped") << named + "Completed=256"
                                                           << "Completed"
                                                           << "255";
    QTest::newRow("Completed negative is clamped") << named + "Completed=-5"
                                                   << "Completed"
                                                   << "0";
    QTest::newRow("Completed $64") << named + "Completed=$64"
                                   << "Completed"
                                   << "100";
    // Text that is not a number loads as 0, as it does for EstTime, AccuTime and DueDate.
    QTest::newRow("Completed not a number") << named + "Completed=half"
                                            << "Completed"
                                            << "0";
    // Leading zeros are read as decimal.
    QTest::newRow("EstDays zero-padded") << named + "EstDays=003"
                                         << "EstDays"
                                         << "3";
    QTest::newRow("EstTime missing") << named << "EstTime"
                                     << "0";
    // Whole days in EstTime survive loading. Only saving drops them.
    QTest::newRow("EstTime keeps whole days when read") << named + "EstTime=1.25"
                                                        << "EstTime"
                                                        << "1.25";
    QTest::newRow("EstTime not a number") << named + "EstTime=6h"
                                          << "EstTime"
                                          << "0";
    QTest::newRow("AccuTime not a number") << named + "AccuTime=--"
                                           << "AccuTime"
                                           << "0";
    QTest::newRow("AccuTime kept") << named + "AccuTime=0.125"
                                   << "AccuTime"
                                   << "0.125";
    // A task with no Expanded key loads expanded.
    QTest::newRow("Expanded missing") << named << "Expanded"
                                      << "1";
    QTest::newRow("Expanded 0") << named + "Expanded=0"
                                << "Expanded"
                                << "0";
    QTest::newRow("DueDate keeps date and time") << named + "DueDate=45382.75"
                                                 << "DueDate"
                                                 << "45382.75";
    QTest::newRow("DueDate missing") << named << "DueDate"
                                     << "0";
    // An empty value and a missing key both give 0.
    QTest::newRow("DueDate empty") << named + "DueDate="
                                   << "DueDate"
                                   << "0";
    QTest::newRow("DueDate not a number") << named + "DueDate=31.03.2024"
                                          << "DueDate"
                                          << "0";
    // Name, Category, InCharge, Description and SubTasks are stored wrapped in quotes, with escape
    // bytes that decode to the characters in the expected column.
    QTest::newRow("Category decoded") << named + "Category=\"R\x02"
                                                 "D\x02\""
                                      << "Category"
                                      << "R\"D\"";
    QTest::newRow("Category missing") << named << "Category"
                                      << "";
    // Bytes that are not UTF-8 are read as Windows-1252.
    QTest::newRow("InCharge in Windows-1252") << named + "InCharge=\"Ren\xE9\""
                                              << "InCharge" << QString::fromUtf8("René");
    QTest::newRow("Description of several lines") << named + "Description=\"a\x03\x04\x02"
                                                             "b\x02\x03\x04\""
                                                  << "Description"
                                                  << "a\r\n\"b\"\r\n";
    QTest::newRow("ParentID missing") << named << "ParentID"
                                      << "";
    QTest::newRow("ParentID empty") << named + "ParentID="
                                    << "ParentID"
                                    << "";
    // ParentID is read raw, so quotes around it stay part of the id.
    QTest::newRow("ParentID is not decoded") << named + "ParentID=\"0000000A\""
                                             << "ParentID"
                                             << "\"0000000A\"";
    // SubTasks is split at each line break, and a CR LF pair counts as one break.
    QTest::newRow("SubTasks split at line breaks") << named + "SubTasks=\"0000000B\x03\x04"
                                                              "0000000C\x03\x04\""
                                                   << "SubTasks"
                                                   << "0000000B|0000000C";
    QTest::newRow("SubTasks with CR or LF alone") << named + "SubTasks=\"A\x03"
                                                             "B\x04"
                                                             "C\""
                                                  << "SubTasks"
                                                  << "A|B|C";
    // An empty line between two ids gives an empty id that is kept, while the trailing break adds
    // nothing.
    QTest::newRow("SubTasks keep an empty line between") << named + "SubTasks=\"A\x03\x04\x03\x04"
                                                                    "B\x03\x04\""
                                                         << "SubTasks"
                                                         << "A||B";
    QTest::newRow("SubTasks missing") << named << "SubTaskCount"
                                      << "0";
    // Two quotes decode to an empty string, which gives no sub-tasks rather than one empty id.
    QTest::newRow("SubTasks of two quotes") << named + "SubTasks=\"\""
                                            << "SubTaskCount"
                                            << "0";
    // EditMark is always 0 after loading, whatever the file holds.
    QTest::newRow("EditMark is never read") << named + "EditMark=5"
                                            << "EditMark"
                                            << "0";
}

void TestTaskFile::loadsEachKeyWithItsDefault() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestEnvironment env;
    Loaded loaded;
    // Each row's keys are placed in the only task section of a one-task file.
    LoadText(loaded, env, "[General]\r\nCount=1\r\n[Task1]\r\n" + keys + "\r\n");
    QCOMPARE(loaded.list.count(), 1);
    QCOMPARE(FieldText(loaded.list.at(0), field), expected);
}

void TestTaskFile::keepsOnlyNamedSections_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // An empty Name value drops the section, but an encoded empty name keeps it as a task with no
    // name.
    QTest::newRow("an empty Name value is dropped")
        << QByteArray("[General]\nCount=2\n[Task1]\nName=\n[Task2]\nName=\"b\"\n")
        << QStringList{"b"};
    QTest::newRow("an encoded empty Name is kept")
        << QByteArray("[General]\nCount=1\n[Task1]\nName=\"\"\n") << QStringList{""};
    // Sections are looked up by name, not counted. A missing Task2 is skipped, and sections past
    // Count still load.
    QTest::newRow("a missing middle section")
        << QByteArray("[General]\nCount=3\n[Task1]\nName=\"a\"\n[Task3]\nName=\"c\"\n")
        << QStringList{"a", "c"};
    // Section names are matched without regard to case, but key names are matched with case, so
    // "name" is not a Name key.
    QTest::newRow("lower-case sections")
        << QByteArray("[general]\nCount=1\n[task1]\nName=\"a\"\n") << QStringList{"a"};
    QTest::newRow("wrong-case Name key")
        << QByteArray("[General]\nCount=1\n[Task1]\nname=\"a\"\n") << QStringList{};
    QTest::newRow("sections past Count")
        << QByteArray("[General]\nCount=1\n[Task1]\nName=\"a\"\n[Task2]\nName=\"b\"\n")
        << QStringList{"a", "b"};
    // A huge Count still yields only the sections that exist.
    QTest::newRow("Count of two billion")
        << QByteArray("[General]\nCount=2000000000\n[Task1]\nName=\"a\"\n") << QStringList{"a"};
    // An InCharge section with its own Count comes before General and must not change which tasks
    // load.
    QTest::newRow("the name lists do not count as tasks")
        << QByteArray("[InCharge]\nCount=1\nName1=x\n[General]\nCount=1\n[Task1]\nName=\"a\"\n")
        << QStringList{"a"};
}

void TestTaskFile::keepsOnlyNamedSections() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    Loaded loaded;
    LoadText(loaded, env, file);
    QCOMPARE(Names(loaded.list), names);
}

void TestTaskFile::loadsTheNameLists_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("inCharge");
    QTest::addColumn<QStringList>("categories");

    // Builds an InCharge list of 60 names followed by a task, plus the first 50 names the load is
    // expected to keep.
    QByteArray sixty = "[InCharge]\r\nCount=60\r\n";
    QStringList fifty;
    for (int n = 1; n <= 60; ++n) {
        sixty += "Name" + QByteArray::number(n) + "=Person " + QByteArray::number(n) + "\r\n";
        if (n <= 50)
            fifty << QStringLiteral("Person %1").arg(n);
    }
    QTest::newRow("both lists") << QByteArray("[InCharge]\nCount=2\nName1=Ann\nName2=Bob\n"
                                              "[Categories]\nCount=1\nName1=Sales\n")
                                << QStringList{"Ann", "Bob"} << QStringList{"Sales"};
    QTest::newRow("a count above 50 keeps the first 50")
        << sixty + "[General]\r\nCount=1\r\n[Task1]\r\nName=\"still loads\"\r\n"
        << fifty << QStringList{};
    // Names past Count are ignored.
    QTest::newRow("names past the count are not read")
        << QByteArray("[Categories]\nCount=1\nName1=a\nName2=b\n") << QStringList{}
        << QStringList{"a"};
    QTest::newRow("a missing name in the middle reads empty")
        << QByteArray("[Categories]\nCount=3\nName1=a\nName3=c\n") << QStringList{}
        << QStringList{"a", "", "c"};
    QTest::newRow("a count past the last name stops there")
        << QByteArray("[Categories]\nCount=9\nName1=a\nName2=b\n") << QStringList{}
        << QStringList{"a", "b"};
    // Name list entries, unlike task fields, are not decoded. Their quotes stay, but surrounding
    // spaces are trimmed.
    QTest::newRow("names are not decoded") << QByteArray("[InCharge]\nCount=1\nName1=\"Quoted\"\n")
                                           << QStringList{"\"Quoted\""} << QStringList{};
    QTest::newRow("names are trimmed") << QByteArray("[InCharge]\nCount=1\nName1=  Ann  \n")
                                       << QStringList{"Ann"} << QStringList{};
    // The list section name is matched without regard to case, and its Count may be hex.
    QTest::newRow("lower-case section, hexadecimal count")
        << QByteArray("[incharge]\nCount=0x2\nName1=a\nName2=b\n") << QStringList{"a", "b"}
        << QStringList{};
    // "name1" does not match Name1, so the first entry reads empty.
    QTest::newRow("wrong-case keys do not match")
        << QByteArray("[InCharge]\nCount=2\nname1=a\nName2=b\n") << QStringList{"", "b"}
        << QStringList{};
    QTest::newRow("Windows-1252 names") << QByteArray("[InCharge]\nCount=1\nName1=Andr\xE9\n")
                                        << QStringList{"André"} << QStringList{};
    QTest::newRow("no lists") << QByteArray("[General]\nCount=0\n") << QStringList{}
                              << QStringList{};
}

void TestTaskFile::loadsTheNameLists() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, inCharge);
    QFETCH(QStringList, categories);
    TestEnvironment env;
    Loaded loaded;
    LoadText(loaded, env, file);
    QCOMPARE(loaded.names.InChargeNames, inCharge);
    QCOMPARE(loaded.names.CategoryNames, categories);
    // Only the row that holds a task checks the task list. This shows that cutting the list at 50
    // does not stop the tasks after it from loading.
    if (file.contains("still loads"))
        QCOMPARE(Names(loaded.list), QStringList{"still loads"});
}

void TestTaskFile::savesTasksWithSubTasksInOrder() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    TTaskList list;
    // The list takes the id and the owning pointer for each task, and the saved order follows the
    // append order.
    list.append(QStringLiteral("0000000A"), std::make_unique<TTask>(MainTask()));
    list.append(QStringLiteral("0000000B"),
                std::make_unique<TTask>(SubTask(QStringLiteral("0000000B"), "Pack")));
    list.append(QStringLiteral("0000000C"),
                std::make_unique<TTask>(SubTask(QStringLiteral("0000000C"), "")));
    TaskNames names;
    names.InChargeNames = {QString::fromUtf8("Zoë \"Z\" Brandt"), QStringLiteral("Max")};
    names.CategoryNames = {QStringLiteral("Facilities")};

    SaveTasks(list, names, path);
    // The saved bytes must match the stored fixture exactly. The reload below then checks every
    // field through Describe.
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/tasks_saved.dat")));

    Loaded loaded;
    LoadTasks(loaded.list, loaded.names, path);
    QCOMPARE(loaded.list.count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Describe(loaded.list.at(i)), Describe(list.at(i)));
    QCOMPARE(loaded.list.at(1).ParentID, loaded.list.at(0).UniqueID);
    QCOMPARE(loaded.list.at(2).ParentID, loaded.list.at(0).UniqueID);
    QCOMPARE(loaded.names.InChargeNames, names.InChargeNames);
    QCOMPARE(loaded.names.CategoryNames, names.CategoryNames);
}

void TestTaskFile::savesA1998FileBackAsUtf8() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    // The fixture is copied rather than used in place, because the test saves over the file.
    QVERIFY(QFile::copy(TestEnvironment::fixture("records/tasks_1998.dat"), path));
    Loaded loaded;
    LoadTasks(loaded.list, loaded.names, path);
    // The fixture's non-ASCII name must load as é, then be written back as the bytes in the second
    // fixture.
    QCOMPARE(Names(loaded.list),
             (QStringList{QString::fromUtf8("Caf\u00e9 order"), QStringLiteral("Sub")}));
    SaveTasks(loaded.list, loaded.names, path);
    QCOMPARE(TestEnvironment::readFile(path),
             TestEnvironment::readFile(TestEnvironment::fixture("records/tasks_1998_saved.dat")));
}

void TestTaskFile::savesNameListsAsTheyCanBeRead_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("reloaded");
    QStringList sixty;
    for (int n = 1; n <= 60; ++n)
        sixty << QStringLiteral("P%1").arg(n);
    QTest::newRow("plain") << QStringList{"Ann", "Bob"} << QStringList{"Ann", "Bob"};
    QTest::newRow("INI characters and quotes")
        << QStringList{"a=b; [c], \\d", "\"q\""} << QStringList{"a=b; [c], \\d", "\"q\""};
    // A line break in a name is saved as spaces, with each CR and LF becoming one space. A name
    // then cannot open a new section: "Ann\r\n[Task1]" reloads as "Ann  [Task1]".
    QTest::newRow("a line break cannot start a section")
        << QStringList{"Ann\r\n[Task1]\r\nName=\"x\""} << QStringList{"Ann  [Task1]  Name=\"x\""};
    // Saving keeps only the first 50 names, matching what loading accepts.
    QTest::newRow("more than 50 keeps the first 50") << sixty << sixty.mid(0, 50);
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestTaskFile::savesNameListsAsTheyCanBeRead() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, reloaded);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    TaskNames lists;
    lists.InChargeNames = names;
    lists.CategoryNames = names;
    // An empty task list is saved, so only the name lists are in the file.
    SaveTasks(TTaskList(), lists, path);
    Loaded loaded;
    LoadTasks(loaded.list, loaded.names, path);
    QCOMPARE(loaded.names.InChargeNames, reloaded);
    QCOMPARE(loaded.names.CategoryNames, reloaded);
    QCOMPARE(loaded.list.count(), 0);
}

void TestTaskFile::freshIdLeavesSubTaskLinksAlone() {
    TestEnvironment env;
    Loaded loaded;
    // Task1 has no UniqueID and gets a fresh one. Task2 points to 0000000A, the id that belongs to
    // Task3.
    LoadText(loaded, env,
             "[General]\nCount=3\n"
             "[Task1]\nName=\"main\"\nSubTasks=\"0000000B\x03\x04\"\n"
             "[Task2]\nName=\"sub\"\nUniqueID=0000000B\nParentID=0000000A\n"
             "[Task3]\nName=\"other\"\nUniqueID=0000000A\n");
    QCOMPARE(loaded.list.count(), 3);
    const QString fresh = loaded.list.at(0).UniqueID;
    // The fresh id is eight upper-case hex digits, and the list's key for the task is the same id.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(fresh).hasMatch());
    QCOMPARE(loaded.list.idAt(0), fresh);
    // Neither the links to the task nor its own list of sub-tasks are rewritten to point at the
    // fresh id.
    QCOMPARE(loaded.list.at(0).SubTasks, QStringList{"0000000B"});
    QCOMPARE(loaded.list.at(1).ParentID, QStringLiteral("0000000A"));
}

void TestTaskFile::savingDropsWholeDaysOfDurations() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    TTask task = MainTask();
    task.EstTime = 2.75;
    task.AccuTime = 1.5;
    task.DueDate = 45382.75;
    TTaskList list;
    list.append(task.UniqueID, std::make_unique<TTask>(task));
    SaveTasks(list, TaskNames(), path);
    Loaded loaded;
    LoadTasks(loaded.list, loaded.names, path);
    // Saving keeps only the part of a duration below one day: 2.75 becomes 0.75 and 1.5 becomes
    // 0.5. DueDate keeps its whole days, and EstDays holds the days separately.
    QCOMPARE(loaded.list.at(0).EstTime, 0.75);
    QCOMPARE(loaded.list.at(0).AccuTime, 0.5);
    QCOMPARE(loaded.list.at(0).DueDate, 45382.75);
    QCOMPARE(loaded.list.at(0).EstDays, 2);
}

void TestTaskFile::missingFileLoadsNothing() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    Loaded loaded;
    // The names left over from before must be cleared when there is no file to load.
    loaded.names.InChargeNames = {QStringLiteral("left over")};
    LoadTasks(loaded.list, loaded.names, path);
    QCOMPARE(loaded.list.count(), 0);
    QCOMPARE(loaded.names.InChargeNames, QStringList());
    QCOMPARE(loaded.names.CategoryNames, QStringList());
    // Loading a missing file leaves behind a file that holds only a FlushCache section.
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("\r\n[FlushCache]\r\nFlush=Flush\r\n"));
}

void TestTaskFile::nulByteRaisesAndKeepsWhatWasRead() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tasks.dat"));
    QByteArray original = "[InCharge]\nCount=1\nName1=Ann\n[General]\nCount=2\n"
                          "[Task1]\nName=\"a\"\n[Task2]\nName=\"b\"\nDescription=\"x";
    // A NUL byte placed inside Task2's Description value.
    original += '\0';
    original += "y\"\n";
    TestEnvironment::writeFile(path, original);
    Loaded loaded;
    // The load must throw DataFileError. The tasks and names read before the error stay in the
    // lists.
    QVERIFY_THROWS_EXCEPTION(DataFileError, LoadTasks(loaded.list, loaded.names, path));
    QCOMPARE(Names(loaded.list), (QStringList{"a", "b"}));
    // The Description is cut at the NUL, keeping only "x".
    QCOMPARE(loaded.list.at(1).Description, QStringLiteral("x"));
    QCOMPARE(loaded.names.InChargeNames, QStringList{"Ann"});
    // The file on disk is left byte for byte as it was.
    QCOMPARE(TestEnvironment::readFile(path), original);
}

// The file tests need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTaskFile)
#include "tst_task_file.moc"
