/*
 * Tests PreferenceStore against the settings file that it writes, which each test reads back on
 * its own, either with QSettings in INI format or as raw bytes. Each test first builds a
 * TestEnvironment, whose settingsFile() is the file the store must use. It then creates a store,
 * picks a key path with SetProgramKey, and writes or reads values. Backslash-separated key paths
 * become slash-separated QSettings groups. Reads come from the file as it stands, so changes made
 * outside the store show on the next ReadValue.
 */
#include "TestEnvironment.h"

#include "storage/PreferenceStore.h"

#include <QSettings>
#include <QtTest>

// Preferences live in one settings file that other programs and tests read with QSettings.
class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    void settingsFileFollowsXdgConfigHome();
    void keyPathsMapOntoGroups_data();
    void keyPathsMapOntoGroups();
    void valuesRoundTripWithTheirKinds();
    void missingOrBadValuesGiveTheDefault_data();
    void missingOrBadValuesGiveTheDefault();
    void anotherProcessSeesWritesAtOnce();
    void keyPathStaysSetForTheNextCaller();
};

// The expected path is XDG_CONFIG_HOME followed by a fixed folder and file name. The file need
// only exist once something has been written, so the existence check comes after a WriteValue.
void TestPreferenceStore::settingsFileFollowsXdgConfigHome() {
    TestEnvironment env;
    QCOMPARE(PreferenceStore::SettingsFilePath(),
             qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Corvath Software/Dorvane.conf"));
    PreferenceStore store;
    store.WriteValue(QStringLiteral("ShowSplash"), false);
    QVERIFY(QFile::exists(env.settingsFile()));
}

void TestPreferenceStore::keyPathsMapOntoGroups_data() {
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("settingsKey");
    QTest::newRow("program key") << "" << "ToolbarBackground" << "ToolbarBackground";
    QTest::newRow("subkey") << "Confirmations\\" << "DeleteTask" << "Confirmations/DeleteTask";
    QTest::newRow("nested subkey") << "Printing\\Header,Footer\\" << "cbPrintHeader"
                                   << "Printing/Header,Footer/cbPrintHeader";
    QTest::newRow("path in the value name") << "" << "Printing\\Header,Footer\\cbPrintHeader"
                                            << "Printing/Header,Footer/cbPrintHeader";
    QTest::newRow("path in the value name under a subkey") << "EMail\\" << "Sub\\Value"
                                                           << "EMail/Sub/Value";
}

void TestPreferenceStore::keyPathsMapOntoGroups() {
    QFETCH(QString, subKey);
    QFETCH(QString, name);
    QFETCH(QString, settingsKey);
    TestEnvironment env;
    PreferenceStore store;
    store.SetProgramKey(subKey);
    QCOMPARE(store.SettingsKey(name), settingsKey);
    // Writing the integer 7 and reading it back as text through a separate QSettings object shows
    // two things: the mapped key is the one used on disk, and the integer is stored as its decimal
    // digits.
    store.WriteValue(name, 7);
    QSettings settings(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(settingsKey).toString(), QStringLiteral("7"));
}

// The two strings hold commas, quotes, equals signs, a semicolon and brackets, which the INI
// format gives meaning to. They must come back unchanged through a second store that sets the same
// key paths itself before each group of reads.
void TestPreferenceStore::valuesRoundTripWithTheirKinds() {
    TestEnvironment env;
    PreferenceStore store;
    store.SetProgramKey(QStringLiteral("EMail\\"));
    store.WriteValue(QStringLiteral("SMTPServer"), QStringLiteral("mail.example.org, port 25"));
    store.WriteValue(QStringLiteral("EMailName"), "Zoë \"Z\" = ok; [x]");
    // With no argument SetProgramKey returns to the top level, so the next three values sit
    // outside the EMail group.
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("LViewBG"), 0xFFFFFF);
    store.WriteValue(QStringLiteral("ShowSplash"), true);
    store.WriteValue(QStringLiteral("UseSoundThreads"), false);

    PreferenceStore reader;
    reader.SetProgramKey(QStringLiteral("EMail\\"));
    QCOMPARE(reader.ReadValue(QStringLiteral("SMTPServer"), QString()),
             QStringLiteral("mail.example.org, port 25"));
    QCOMPARE(reader.ReadValue(QStringLiteral("EMailName"), ""), QStringLiteral("Zoë \"Z\" = ok; [x]"));
    reader.SetProgramKey();
    // The type of each default picks the kind that is read. Every default differs from the stored
    // value, so falling back to the default would fail the comparison.
    QCOMPARE(reader.ReadValue(QStringLiteral("LViewBG"), 0), 0xFFFFFF);
    QCOMPARE(reader.ReadValue(QStringLiteral("ShowSplash"), false), true);
    QCOMPARE(reader.ReadValue(QStringLiteral("UseSoundThreads"), true), false);

    // Booleans and integers are stored as decimal numbers.
    QSettings settings(env.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("ShowSplash")).toString(), QStringLiteral("1"));
    // 0xFFFFFF is 16777215 in decimal, and true is written as 1.
    QCOMPARE(settings.value(QStringLiteral("LViewBG")).toString(), QStringLiteral("16777215"));
}

// Each row stores a text under Alarms/Value, or nothing for a null string, and gives what an
// integer read with default -5 and a bool read with default true must return. Text that is not an
// integer gives the integer default. A bool read takes the words true and false, treats any number
// but zero as true, and falls back to its default for other text.
void TestPreferenceStore::missingOrBadValuesGiveTheDefault_data() {
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<int>("asInteger");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("missing") << QString() << -5 << true;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("any non-zero number is true") << "7" << 7 << true;
    QTest::newRow("negative number is true") << "-1" << -1 << true;
    QTest::newRow("the word true") << "true" << -5 << true;
    QTest::newRow("the word false") << "false" << -5 << false;
    QTest::newRow("not a number") << "lots" << -5 << true;
}

void TestPreferenceStore::missingOrBadValuesGiveTheDefault() {
    QFETCH(QString, stored);
    QFETCH(int, asInteger);
    QFETCH(bool, asBool);
    TestEnvironment env;
    // A null string writes no entry at all, which is the missing case. The QSettings object is
    // destroyed before the store is made, so its write is flushed to the file first.
    if (!stored.isNull()) {
        QSettings settings(env.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Alarms/Value"), stored);
    }
    PreferenceStore store;
    store.SetProgramKey(QStringLiteral("Alarms\\"));
    QCOMPARE(store.ReadValue(QStringLiteral("Value"), -5), asInteger);
    QCOMPARE(store.ReadValue(QStringLiteral("Value"), true), asBool);
    // A string read returns the stored text as it is, whatever it holds, and the default only when
    // nothing was stored.
    QCOMPARE(store.ReadValue(QStringLiteral("Value"), QStringLiteral("def")),
             stored.isNull() ? QStringLiteral("def") : stored);
}

void TestPreferenceStore::anotherProcessSeesWritesAtOnce() {
    TestEnvironment env;
    PreferenceStore store;
    store.WriteValue(QStringLiteral("StartPage"), 3);
    // Another program reads the file itself, not this process's cache.
    QFile file(env.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw file must hold StartPage=3 straight after WriteValue, with no explicit flush in
    // between.
    QVERIFY(file.readAll().contains("StartPage=3"));
    file.close();
    // And a value changed by another program is read at once. Qt notices the change by the
    // file's time stamp and size; a rewrite of the same size within one tick of the file
    // system's clock (a few milliseconds) cannot be told apart, so this one differs in size.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nStartPage=15\n");
    file.close();
    // The same store that wrote 3 must now answer 15, so it cannot be answering from what it wrote
    // earlier.
    QCOMPARE(store.ReadValue(QStringLiteral("StartPage"), 0), 15);
}

void TestPreferenceStore::keyPathStaysSetForTheNextCaller() {
    TestEnvironment env;
    PreferenceStore store;
    store.SetProgramKey(QStringLiteral("Toolbars\\"));
    store.WriteValue(QStringLiteral("Tasks"), QStringLiteral("state"));
    // After a write the store still reports its key path as the program's root key followed by
    // Toolbars\, so later calls on the same store keep working under that group.
    QCOMPARE(store.KeyPath(), PreferenceStore::ProgramKey() + QStringLiteral("Toolbars\\"));
    QCOMPARE(store.ReadValue(QStringLiteral("Tasks"), QString()), QStringLiteral("state"));
}

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
