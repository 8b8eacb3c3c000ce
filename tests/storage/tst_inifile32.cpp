/*
 * Checks the rules of TIniFile32, a line-based reader and writer of sectioned key=value data
 * files, and of IniFileBuilder, which must produce the same bytes. Most cases build a TIniFile32
 * in memory through FromText and compare what ReadString, ReadInteger or ReadBool return, or what
 * Text() holds after WriteString calls. Other cases write real files into a TestEnvironment folder
 * to check line ends, encodings, NUL bytes, unreadable paths, and that changes reach disk only
 * through UpdateFile. Each _data method supplies rows to the slot of the same name, which reads
 * them with QFETCH.
 */
#include "TestEnvironment.h"

#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/IniFile32.h"
#include "storage/IniFileBuilder.h"

#include <QtTest>

// The reading and writing rules every data file has always followed.
class TestIniFile32 : public QObject {
    Q_OBJECT

private:
    // Joins the lines with CR LF, so the last line carries no line end, and parses the result as a
    // whole file held in memory.
    static std::unique_ptr<TIniFile32> fromLines(const QStringList& lines) {
        return TIniFile32::FromText(QStringLiteral("/nonexistent/test.dat"),
                                    lines.join(QStringLiteral("\r\n")));
    }

private slots:
    // QtTest runs these slots in declaration order and runs a slot once per row of the _data slot
    // that shares its name.
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void readBool();
    void lineEnds_data();
    void lineEnds();
    void writeBuildsTheFileForm_data();
    void writeBuildsTheFileForm();
    void writesReachTheDiskOnlyThroughUpdateFile();
    void missingFileIsEmptyAndUnreadableFileRaises();
    void nulByteEndsTheText();
    void nonUtf8FileIsWindows1252();
    void longSectionsAndLinesStayCorrect();
    void highestNumbers();
    void builderWritesWhatTheEngineWrites();
};

void TestIniFile32::readString_data() {
    // Each row gives the file lines, the section and key looked up, and the expected text;
    // "default" means the lookup fell through to the default passed in readString.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Shared rows: Count tests how names match, and Name has blanks on both sides of its value to
    // show trimming.
    const QStringList plain{QStringLiteral("[General]"), QStringLiteral("Count=3"),
                            QStringLiteral("Name=  padded value  ")};
    QTest::newRow("plain key") << plain << "General"
                               << "Count"
                               << "3";
    QTest::newRow("section names ignore case") << plain << "GENERAL"
                                               << "Count"
                                               << "3";
    QTest::newRow("lower-case header") << QStringList{"[general]", "Count=3"} << "General"
                                       << "Count"
                                       << "3";
    // Section lookup ignores case but key lookup does not, so count does not find Count.
    QTest::newRow("key names keep case") << plain << "General"
                                         << "count"
                                         << "default";
    QTest::newRow("value is trimmed") << plain << "General"
                                      << "Name"
                                      << "padded value";
    QTest::newRow("key is trimmed") << QStringList{"[S]", "  Key  = v"} << "S"
                                    << "Key"
                                    << "v";
    // A value that is empty, or only blanks, counts as absent and returns the default.
    QTest::newRow("empty value reads as default") << QStringList{"[S]", "Key="} << "S"
                                                  << "Key"
                                                  << "default";
    QTest::newRow("blank value reads as default") << QStringList{"[S]", "Key=   "} << "S"
                                                  << "Key"
                                                  << "default";
    // The search stops at the first matching key even when its value is empty, so second is never
    // reached.
    QTest::newRow("empty first match hides a later one")
        << QStringList{"[S]", "Key=", "Key=second"} << "S"
        << "Key"
        << "default";
    QTest::newRow("first matching key wins") << QStringList{"[S]", "Key=first", "Key=second"} << "S"
                                             << "Key"
                                             << "first";
    // Only the first '=' splits key from value.
    QTest::newRow("further equals signs belong to the value")
        << QStringList{"[S]", "Key=a=b=c"} << "S"
        << "Key"
        << "a=b=c";
    QTest::newRow("missing section") << plain << "Other"
                                     << "Count"
                                     << "default";
    QTest::newRow("missing key") << plain << "General"
                                 << "Other"
                                 << "default";
    // Neither "=value" nor a line with no '=' gives a key that an empty name can match.
    QTest::newRow("empty key never matches") << QStringList{"[S]", "=value", "noequals"} << "S"
                                             << ""
                                             << "default";
    // The later [s] has the same name; only the first section is searched, so A reads 1, and in
    // the next row B in the later one cannot be reached.
    QTest::newRow("first of two sections wins")
        << QStringList{"[S]", "A=1", "[s]", "A=2", "B=2"} << "S"
        << "A"
        << "1";
    QTest::newRow("second section of the same name is never read")
        << QStringList{"[S]", "A=1", "[s]", "B=2"} << "S"
        << "B"
        << "default";
    // A line that begins with a blank is not a header, yet it still ends the section before it; B
    // then belongs to no section, and the next row shows it is not found under T either.
    QTest::newRow("indented header ends the section")
        << QStringList{"[S]", "A=1", " [T]", "B=2"} << "S"
        << "B"
        << "default";
    QTest::newRow("indented header is not found by name")
        << QStringList{"[S]", " [T]", "B=2"} << "T"
        << "B"
        << "default";
    // Empty and whitespace-only lines inside a section are skipped without ending it.
    QTest::newRow("blank line does not end the section")
        << QStringList{"[S]", "", "   ", "\t", "B=2"} << "S"
        << "B"
        << "2";
    // There is no comment syntax: "; B=1" does not match B, so B reads 2 from the next line.
    QTest::newRow("comment lines are just lines") << QStringList{"[S]", "; B=1", "B=2"} << "S"
                                                  << "B"
                                                  << "2";
    // Keys above the first header belong to no section.
    QTest::newRow("key outside any section") << QStringList{"A=1", "[S]", "B=2"} << "S"
                                             << "A"
                                             << "default";
    // Tab and the codes 1 to 3 around key and value are trimmed like blanks, leaving key B and
    // value x.
    QTest::newRow("control characters are trimmed")
        << QStringList{"[S]", "\tB\x01=\x02 x \x03"} << "S"
        << "B"
        << "x";
    // Trailing blanks and control characters on a header are trimmed before the name is compared,
    // and "s" still finds [S]; B=1 under [A] must not be picked.
    QTest::newRow("header with a trailing tab is found") << QStringList{"[S]\t", "B=x"} << "S"
                                                         << "B"
                                                         << "x";
    QTest::newRow("header with trailing blanks and control characters is found")
        << QStringList{"[A]", "B=1", "[S] \x01 ", "B=x"} << "s"
        << "B"
        << "x";
    // U+00A0 is not trimmed, so it stays on both ends of the value.
    QTest::newRow("non-breaking space is not a blank")
        << QStringList{"[S]", QStringLiteral("B=\u00A0x\u00A0")} << "S"
        << "B" << QStringLiteral("\u00A0x\u00A0");
}

void TestIniFile32::readString() {
    QFETCH(QStringList, lines);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(fromLines(lines)->ReadString(section, key, QStringLiteral("default")), expected);
}

void TestIniFile32::readInteger_data() {
    QTest::addColumn<QString>("text");
    // Each row is the text after "N=" and the int ReadInteger must return.
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-42" << -42;
    QTest::newRow("plus sign") << "+42" << 42;
    QTest::newRow("zero padded") << "007" << 7;
    QTest::newRow("0x prefix") << "0x1F" << 31;
    QTest::newRow("0X prefix") << "0X1f" << 31;
    QTest::newRow("dollar prefix") << "$1F" << 31;
    // Eight hex digits fill 32 bits and wrap to a signed int: FFFFFFFF gives -1.
    QTest::newRow("full 32-bit hex wraps") << "$FFFFFFFF" << -1;
    // Nine hex digits exceed 32 bits, so the default comes back rather than a truncated value.
    QTest::newRow("hex too long") << "$1FFFFFFFF" << -99;
    // Any text left after the digits makes the whole value invalid.
    QTest::newRow("trailing letters") << "12abc" << -99;
    QTest::newRow("bare 0x") << "0x" << -99;
    QTest::newRow("bare dollar") << "$" << -99;
    QTest::newRow("sign only") << "-" << -99;
    QTest::newRow("empty") << "" << -99;
    // Both ends of the int range are accepted.
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    // One past the largest int is rejected, not wrapped as the hex case is.
    QTest::newRow("overflow") << "2147483648" << -99;
    QTest::newRow("huge") << "99999999999999999999999" << -99;
    QTest::newRow("float") << "1.5" << -99;
    QTest::newRow("blank inside") << "1 2" << -99;
}

void TestIniFile32::readInteger() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    // -99 is the default and appears in no valid row, so getting it back marks a rejected value.
    auto ini = fromLines({QStringLiteral("[S]"), QStringLiteral("N=") + text});
    QCOMPARE(ini->ReadInteger(QStringLiteral("S"), QStringLiteral("N"), -99), expected);
}

void TestIniFile32::readBool() {
    // ReadBool follows the integer rules: 2 is true like 1, while "true" is not a number and
    // returns whichever default is passed.
    auto ini = fromLines({"[S]", "On=1", "Off=0", "Two=2", "Word=true"});
    const QString s = QStringLiteral("S");
    QCOMPARE(ini->ReadBool(s, QStringLiteral("On"), false), true);
    QCOMPARE(ini->ReadBool(s, QStringLiteral("Off"), true), false);
    QCOMPARE(ini->ReadBool(s, QStringLiteral("Two"), false), true);
    QCOMPARE(ini->ReadBool(s, QStringLiteral("Word"), false), false);
    QCOMPARE(ini->ReadBool(s, QStringLiteral("Word"), true), true);
    QCOMPARE(ini->ReadBool(s, QStringLiteral("Missing"), true), true);
}

void TestIniFile32::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");
    // Each row holds raw bytes and the number of lines they must parse to; A and B must read 1 and
    // 2 whatever the line ends are.
    QTest::newRow("CR LF") << QByteArray("[S]\r\nA=1\r\nB=2\r\n") << 3;
    QTest::newRow("LF") << QByteArray("[S]\nA=1\nB=2\n") << 3;
    QTest::newRow("CR") << QByteArray("[S]\rA=1\rB=2\r") << 3;
    QTest::newRow("no final line end") << QByteArray("[S]\r\nA=1\r\nB=2") << 3;
    // LF followed by CR is not one pair: it ends [S] and then an empty line, giving [S], empty,
    // A=1, B=2, four lines.
    QTest::newRow("LF CR is two line ends") << QByteArray("[S]\n\rA=1\nB=2") << 4;
    // The empty line after [S] and the one before the final CR LF are kept, making five; a final
    // line end adds no line of its own.
    QTest::newRow("empty lines kept") << QByteArray("[S]\r\n\r\nA=1\r\nB=2\r\n\r\n") << 5;
}

void TestIniFile32::lineEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("ends.dat"));
    TestEnvironment::writeFile(path, bytes);
    TIniFile32 ini(path);
    QCOMPARE(ini.LineCount(), lineCount);
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()),
             QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()),
             QStringLiteral("2"));
    // Written back, every line ends in CR LF.
    QCOMPARE(ini.Bytes().count("\r\n"), lineCount);
    // Equal counts of CR LF, LF and CR show that no lone CR or LF is left from the input.
    QCOMPARE(ini.Bytes().count('\n'), lineCount);
    QCOMPARE(ini.Bytes().count('\r'), lineCount);
}

void TestIniFile32::writeBuildsTheFileForm_data() {
    using Write = QStringList; // section, key, value
    // Each row is the starting text, the writes as section, key, value triples applied in order,
    // and the exact text expected afterwards.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QString>("after");

    // A new section is written after a blank line, even at the start of the file, so text built
    // from scratch begins with CR LF.
    QTest::newRow("from scratch") << QString()
                                  << QList<Write>{{"General", "Count", "2"}, {"Task1", "Name", "a"}}
                                  << "\r\n[General]\r\nCount=2\r\n\r\n[Task1]\r\nName=a\r\n";
    // Month for alarm1 finds Alarm1 ignoring case and goes after the blank line that separates it
    // from Alarm2, just before the next header.
    QTest::newRow("several keys into new sections")
        << QString()
        << QList<Write>{{"Alarm1", "Name", "a"},
                        {"Alarm1", "Day", "1"},
                        {"Alarm2", "Name", "b"},
                        {"Alarm2", "Day", "2"},
                        {"alarm1", "Month", "3"}}
        << "\r\n[Alarm1]\r\nName=a\r\nDay=1\r\n\r\nMonth=3\r\n[Alarm2]\r\nName=b\r\nDay=2\r\n";
    // Replacing keeps the line in place and the header keeps its own case [S].
    QTest::newRow("replace keeps the position")
        << "[S]\r\nA=1\r\nB=2\r\n"
        << QList<Write>{{"s", "A", "9"}} << "[S]\r\nA=9\r\nB=2\r\n";
    QTest::newRow("new key in a middle section goes after the separating blank line")
        << "\r\n[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n"
        << QList<Write>{{"A", "Z", "3"}} << "\r\n[A]\r\nX=1\r\n\r\nZ=3\r\n[B]\r\nY=2\r\n";
    QTest::newRow("new key at the end of the last section")
        << "[A]\r\nX=1\r\n"
        << QList<Write>{{"A", "Z", "3"}} << "[A]\r\nX=1\r\nZ=3\r\n";
    // count and Count are different keys, so a second line is added.
    QTest::newRow("key case matters: a second line")
        << "[A]\r\ncount=1\r\n"
        << QList<Write>{{"A", "Count", "2"}} << "[A]\r\ncount=1\r\nCount=2\r\n";
    // Only the first of two sections with the same name is written to.
    QTest::newRow("duplicate section: the first one is written")
        << "[A]\r\nX=1\r\n[a]\r\nX=2\r\n"
        << QList<Write>{{"A", "X", "3"}} << "[A]\r\nX=3\r\n[a]\r\nX=2\r\n";
    // An empty key only makes sure the section exists: it adds a bare header to a new file and
    // does nothing to a section already present.
    QTest::newRow("empty key makes a bare header")
        << QString() << QList<Write>{{"S", "", "v"}} << "\r\n[S]\r\n";
    QTest::newRow("empty key in an existing section changes nothing")
        << "[S]\r\nA=1\r\n"
        << QList<Write>{{"S", "", "v"}} << "[S]\r\nA=1\r\n";
    // The indented line is not a header, so S is added as a new section after a blank line.
    QTest::newRow("indented header is not found: a new section is added")
        << " [S]\r\nA=1\r\n"
        << QList<Write>{{"S", "A", "2"}} << " [S]\r\nA=1\r\n\r\n[S]\r\nA=2\r\n";
    // Values are written as given, blanks kept, although reading trims them; the check below
    // compares read-back values, not the written ones.
    QTest::newRow("write then read back the new value")
        << "[S]\r\nA=1\r\n"
        << QList<Write>{{"S", "A", " spaced "}, {"S", "B", "x"}} << "[S]\r\nA= spaced \r\nB=x\r\n";
}

void TestIniFile32::writeBuildsTheFileForm() {
    QFETCH(QString, before);
    QFETCH(QList<QStringList>, writes);
    QFETCH(QString, after);
    auto ini = TIniFile32::FromText(QStringLiteral("/nonexistent/w.dat"), before);
    for (const QStringList& w : writes)
        ini->WriteString(w[0], w[1], w[2]);
    QCOMPARE(ini->Text(), after);
    // What was written reads back (first match, trimmed), also after a reparse of the text.
    auto reparsed = TIniFile32::FromText(QStringLiteral("/nonexistent/w.dat"), ini->Text());
    for (const QStringList& w : writes) {
        // An empty key writes no key line, so there is nothing to read back.
        if (w[1].isEmpty())
            continue;
        const QString value = ini->ReadString(w[0], w[1], QStringLiteral("?"));
        // The reparse of Text() must agree with the instance that took the writes, showing that
        // the text holds everything reads depend on.
        QCOMPARE(reparsed->ReadString(w[0], w[1], QStringLiteral("?")), value);
    }
}

void TestIniFile32::writesReachTheDiskOnlyThroughUpdateFile() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("batch.dat"));
    TestEnvironment::writeFile(path, "[S]\r\nA=1\r\n");
    TIniFile32 ini(path);
    // These writes change only memory: Modified becomes true while the file keeps its old bytes.
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("A"), 2);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("B"), true);
    QVERIFY(ini.Modified());
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("[S]\r\nA=1\r\n"));
    // UpdateFile writes the text and clears Modified; true was stored as 1, and B joined the end
    // of S.
    ini.UpdateFile();
    QVERIFY(!ini.Modified());
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("[S]\r\nA=2\r\nB=1\r\n"));
    // A fresh TIniFile32 on the same path reads the saved value back.
    QCOMPARE(TIniFile32(path).ReadInteger(QStringLiteral("S"), QStringLiteral("A"), 0), 2);
}

void TestIniFile32::missingFileIsEmptyAndUnreadableFileRaises() {
    TestEnvironment env;
    TIniFile32 missing(env.path(QStringLiteral("missing.dat")));
    // A missing file parses as zero lines, and every read returns its default.
    QCOMPARE(missing.LineCount(), 0);
    QCOMPARE(missing.ReadString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("d")),
             QStringLiteral("d"));
    // Reading a missing file does not create it.
    QVERIFY(!QFile::exists(env.path(QStringLiteral("missing.dat"))));

    // A folder where the file should be cannot be read (tests run as root, so permissions
    // would not stop a read).
    QVERIFY(QDir(env.dataFolder()).mkdir(QStringLiteral("folder.dat")));
    // A path that exists but cannot be read throws DataFileError instead of giving an empty file
    // as a missing one does.
    QVERIFY_THROWS_EXCEPTION(DataFileError, TIniFile32(env.path(QStringLiteral("folder.dat"))));
}

void TestIniFile32::nulByteEndsTheText() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("nul.dat"));
    // The 13 bytes end at "B=2", so the NUL follows the 2 and the "3" and "C=3" behind it are
    // dropped: B reads 2 and C is absent.
    TestEnvironment::writeFile(path, QByteArray("[S]\r\nA=1\r\nB=2", 13) + QByteArray(1, '\0') +
                                         "3\r\nC=3\r\n");
    TIniFile32 ini(path);
    QVERIFY(ini.TextWasCutAtNul());
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()),
             QStringLiteral("2"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TestIniFile32::nonUtf8FileIsWindows1252() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("old.dat"));
    // "Café – 5 €" as the old program wrote it.
    TestEnvironment::writeFile(path, "[S]\r\nName=Caf\xE9 \x96 5 \x80\r\n");
    // These bytes are not valid UTF-8, so the text is read as Windows-1252.
    TIniFile32 ini(path);
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()),
             QStringLiteral("Caf\u00E9 \u2013 5 \u20AC"));
    // UpdateFile rewrites the file as UTF-8 here, although no value was changed.
    ini.UpdateFile();
    QCOMPARE(TestEnvironment::readFile(path),
             QByteArray("[S]\r\nName=Caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC\r\n"));
}

void TestIniFile32::longSectionsAndLinesStayCorrect() {
    // Long sections are indexed; the first-match and case rules must hold there too.
    QStringList lines{QStringLiteral("[Big]")};
    // Keys Key0 to Key999 carry their own numbers, followed by a later duplicate of Key7 and a
    // lower-case key8 that must not be taken for Key8.
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("Key%1=%1").arg(i);
    lines << QStringLiteral("Key7=duplicate") << QStringLiteral("key8=lower");
    // A value of 1 << 20, that is 1048576 letters, checks that long lines are kept whole.
    lines << QStringLiteral("Long=") + QString(1 << 20, u'x');
    auto ini = fromLines(lines);
    // big finds [Big], and Key7 gives the first value 7, not duplicate.
    QCOMPARE(ini->ReadString(QStringLiteral("big"), QStringLiteral("Key7"), QString()),
             QStringLiteral("7"));
    QCOMPARE(ini->ReadString(QStringLiteral("Big"), QStringLiteral("key8"), QString()),
             QStringLiteral("lower"));
    QCOMPARE(ini->ReadString(QStringLiteral("Big"), QStringLiteral("Long"), QString()).size(),
             1 << 20);
    // Key999 is replaced in place, and Added, a new key, goes at the end because Big is the last
    // section, as the endsWith check confirms.
    ini->WriteString(QStringLiteral("Big"), QStringLiteral("Key999"), QStringLiteral("new"));
    ini->WriteString(QStringLiteral("Big"), QStringLiteral("Added"), QStringLiteral("yes"));
    QCOMPARE(ini->ReadString(QStringLiteral("Big"), QStringLiteral("Key999"), QString()),
             QStringLiteral("new"));
    QCOMPARE(ini->ReadString(QStringLiteral("Big"), QStringLiteral("Added"), QString()),
             QStringLiteral("yes"));
    QVERIFY(ini->Text().endsWith(QStringLiteral("Added=yes\r\n")));
}

void TestIniFile32::highestNumbers() {
    // Alarm1 and alarm3 count with case ignored; Alarm07 and Alarm12x do not, as the expected 3
    // shows, and Other5 does not match the Alarm prefix.
    auto ini = fromLines({"[General]", "Count=9", "[Alarm1]", "[alarm3]", "[Alarm07]", "[Alarm12x]",
                          "[Other5]", "[URLs]", "URL1=a", "URL4=b", "URL05=c"});
    QCOMPARE(ini->HighestSectionNumber(QStringLiteral("Alarm")), 3);
    // With no section matching the prefix the result is 0.
    QCOMPARE(ini->HighestSectionNumber(QStringLiteral("Task")), 0);
    // Only keys inside URLs are scanned; URL05 is not counted, so 4 is the highest.
    QCOMPARE(ini->HighestKeyNumber(QStringLiteral("URLs"), QStringLiteral("URL")), 4);
}

// Savers build their files in one pass; the bytes must be those the engine writes for the same
// sections and keys.
void TestIniFile32::builderWritesWhatTheEngineWrites() {
    // A fixed seed makes every run draw the same sections, keys and values, so a failing round
    // repeats.
    QRandomGenerator random(1998);
    // The texts cover empty text, blanks, quotes, every kind of line break, a lone surrogate,
    // NULs, characters above U+FFFF, and characters at and after the eighth unit of a run.
    const QStringList texts{
        QString(), QStringLiteral("plain"), QStringLiteral("  blanks and \"quotes\"  "),
        QStringLiteral("two\r\nlines\nand\rmore"), QStringLiteral("Zoë = ; [ ] , \\ \t"),
        QStringLiteral("emoji \U0001F600 and \u20AC"),
        QString(QChar(0xD800)) + QStringLiteral(" lone surrogate"),
        QString(reinterpret_cast<const QChar*>(u"nul\0inside"), 11),
        // Long runs, with what ends a run at and after the eighth letter.
        QStringLiteral("eight ok\u00E9 then \u00FF\u0100 after, a long tail"),
        QStringLiteral("sixteen letters\" quote\tand tab \x7F del \u0080"),
        QStringLiteral("high units: \u8000\uFFFD\uFFFF and \U0010FFFF end"),
        QStringLiteral("line one of many\r\nline two of many\rthree\n"),
        // What needs a change in the last few units, after a run of eight and alone.
        QStringLiteral("8 letters\"\r\n\x01"), QStringLiteral("\"q\""), QStringLiteral("\r\n"),
        QString(reinterpret_cast<const QChar*>(u"eight ok tail\0"), 14),
        QString(reinterpret_cast<const QChar*>(u"\0\"\0"), 3), QStringLiteral("short \u00E9\"")};
    // Each round starts from an empty engine and a fresh builder, so bytes from one round cannot
    // affect the next.
    for (int round = 0; round < 50; ++round) {
        auto engine = TIniFile32::FromText(QStringLiteral("/nonexistent/e.dat"), QString());
        IniFileBuilder builder;
        const int sections = random.bounded(1, 6);
        for (int s = 0; s < sections; ++s) {
            const QString section = QStringLiteral("Section%1").arg(s);
            const int keys = random.bounded(0, 6);
            // A section drawn with no keys gets only its header, through the empty-key rule, in
            // both writers.
            if (keys == 0) {
                engine->WriteString(section, QString(), QString());
                builder.WriteString(section, QString(), QString());
            }
            for (int k = 0; k < keys; ++k) {
                const QString key = QStringLiteral("Key%1").arg(k);
                const QString text = texts[random.bounded(int(texts.size()))];
                // generateDouble minus 0.5 lies in [-0.5, 0.5), scaled by 10 to a power from -8 to
                // 17, so magnitudes range from tiny fractions up to about 5e16.
                const double number =
                    (random.generateDouble() - 0.5) * std::pow(10, random.bounded(-8, 18));
                // The cast keeps all 32 bits of the random word, so negative integers are drawn
                // too.
                const qint32 integer = qint32(random.generate());
                // Each key is written as one of five kinds; for encoded text and for floats, the
                // engine is handed the string the builder must produce by itself.
                switch (random.bounded(5)) {
                case 0:
                    engine->WriteString(section, key, text);
                    builder.WriteString(section, key, text);
                    break;
                case 1:
                    engine->WriteString(section, key, EncodeIniString(text));
                    builder.WriteText(section, key, text);
                    break;
                case 2:
                    engine->WriteString(section, key, FloatToIniText(number));
                    builder.WriteFloat(section, key, number);
                    break;
                case 3:
                    engine->WriteInteger(section, key, integer);
                    builder.WriteInteger(section, key, integer);
                    break;
                default:
                    // The low bit of the integer picks the bool.
                    engine->WriteBool(section, key, integer & 1);
                    builder.WriteBool(section, key, integer & 1);
                }
            }
        }
        // Comparing bytes rather than text also checks the encoding and the CR LF line ends the
        // builder writes.
        QCOMPARE(builder.Bytes(), engine->Bytes());
    }
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestIniFile32)
#include "tst_inifile32.moc"
