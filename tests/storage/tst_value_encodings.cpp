/*
 * Unit tests for how values are written into and read from the data files. They cover quoted INI
 * strings with byte codes for quotes and line breaks, raw file bytes read as UTF-8 or
 * Windows-1252, and float text limited to fifteen digits that ignores the locale. They also cover
 * dates and times as day counts, eight-digit hex identifiers, and the shared TextBlock that backs
 * a loaded record's strings. Most tests are data-driven, with a _data function supplying rows to
 * the slot of the same name. The clock test changes TZ and the global Clock and restores both.
 */
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/DateTimeValue.h"
#include "storage/FileText.h"
#include "storage/IniEncoding.h"
#include "storage/ItemList.h"
#include "storage/TextBlock.h"
#include "storage/UniqueId.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

// How texts, numbers, dates and identifiers are written into the data files.
class TestValueEncodings : public QObject {
    Q_OBJECT

private slots:
    void encodeIniString_data();
    void encodeIniString();
    void decodeIniString_data();
    void decodeIniString();
    void decodeIniBytes_data();
    void decodeIniBytes();
    void missingTextIsOneByte();
    void floatToIniText_data();
    void floatToIniText();
    void iniTextToFloat_data();
    void iniTextToFloat();
    void floatsIgnoreTheUsersLocale();
    void floatTextIsTheFifteenDigitRounding();
    void fileText_data();
    void fileText();
    void calendar_data();
    void calendar();
    void encodeDateRejectsImpossibleDates_data();
    void encodeDateRejectsImpossibleDates();
    void decodeTimeRoundsToTheMillisecond();
    void newUniqueIdIsFreshHex();
    void recordTextsShareOneBlock();
    void realClockIsLocalTime_data();
    void realClockIsLocalTime();
};

void TestValueEncodings::encodeIniString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << ""
                           << "\"\"";
    QTest::newRow("plain") << "abc"
                           << "\"abc\"";
    QTest::newRow("quotes") << "say \"hi\""
                            << "\"say \x02hi\x02\"";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "\"a\x03\x04"
                              "b\"";
    QTest::newRow("lone CR and LF") << "a\rb\nc"
                                    << "\"a\x03"
                                       "b\x04"
                                       "c\"";
    QTest::newRow("blanks kept") << "  x  "
                                 << "\"  x  \"";
    QTest::newRow("ini characters") << "=;[],\\"
                                    << "\"=;[],\\\"";
}

void TestValueEncodings::encodeIniString() {
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeIniString(text), encoded);
    // The encoded form must decode back to the original, and it must contain no CR or LF at all.
    QCOMPARE(DecodeIniString(encoded), text);
    QVERIFY(!encoded.contains(u'\r') && !encoded.contains(u'\n'));
}

// Decoding drops at most one quote from each end. One quote or two quotes both give an empty text,
// and ""a"" keeps one quote on each side. The bytes 0x02, 0x03 and 0x04 turn back into a quote, CR
// and LF.
void TestValueEncodings::decodeIniString_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("one quote") << "\""
                               << "";
    QTest::newRow("two quotes") << "\"\""
                                << "";
    QTest::newRow("no quotes at all") << "plain"
                                      << "plain";
    QTest::newRow("leading quote only") << "\"abc"
                                        << "abc";
    QTest::newRow("trailing quote only") << "abc\""
                                         << "abc";
    QTest::newRow("only one quote dropped each side") << "\"\"a\"\""
                                                      << "\"a\"";
    QTest::newRow("codes mapped back") << "\"\x02\x03\x04\""
                                       << "\"\r\n";
}

// Straight from a file's bytes: runs of ASCII are taken sixteen and eight at a time, letters
// beyond it one by one, wherever they stand.
void TestValueEncodings::decodeIniBytes_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("decoded");
    const QString zoe = QStringLiteral("Zo\u00EB");
    QTest::newRow("two-byte letter in a short text") << QByteArray("\"Zo\xC3\xAB\"") << zoe;
    QTest::newRow("letters beyond ASCII after sixteen")
        << QByteArray("\"meeting report Zo\xC3\xAB M\xC3\xBCller\x02x\x02\x03\x04"
                      "end\"")
        << QStringLiteral("meeting report Zo\u00EB M\u00FCller\"x\"\r\nend");
    QTest::newRow("letter at the eighth byte")
        << QByteArray("\"abcdefg\xC3\xA9hijklmnopqrstuvwxyz\"")
        << QStringLiteral("abcdefg\u00E9hijklmnopqrstuvwxyz");
    QTest::newRow("letters side by side")
        << QByteArray("\"\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\"")
        << QStringLiteral("\u00E9\u00E9\u20AC\U0001F600\u00E9");
    QTest::newRow("letter across the sixteenth byte, then a long run")
        << QByteArray("\"fifteen letters\xC3\xA9 and twenty more letters \xC3\xA9\xC3\xA9 x\"")
        << QStringLiteral("fifteen letters\u00E9 and twenty more letters \u00E9\u00E9 x");
    // Sixteen bytes, then eight, then the rest: each step restores the codes.
    QTest::newRow("codes in each step")
        << QByteArray("\"a\x02q\x02 line\x03\x04two\x03\x04th\x02x\x02\x03\x04"
                      "end\"")
        << QStringLiteral("a\"q\" line\r\ntwo\r\nth\"x\"\r\nend");
    // A lead byte with no continuation byte after it becomes U+FFFD. When ASCII follows it, the
    // ASCII is kept after the U+FFFD.
    QTest::newRow("lead byte at the end")
        << QByteArray("\"abc\xC3\"") << QStringLiteral("abc\uFFFD");
    QTest::newRow("lead byte before ASCII") << QByteArray("\"ab\xC3(cdefghijklmnopqrs\x04\"")
                                            << QStringLiteral("ab\uFFFD(cdefghijklmnopqrs\n");
    // The expected text is whatever QString::fromUtf8 makes of the same bytes, so both decoders
    // must treat this form as Qt does.
    QTest::newRow("overlong form") << QByteArray("\"a\xC0\x80"
                                                 "b\"")
                                   << QString::fromUtf8("a\xC0\x80"
                                                        "b");
}

void TestValueEncodings::decodeIniBytes() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeIniString(QByteArrayView(stored)), decoded);
    // The same in a record's block of texts.
    TextBlock block(stored.size() + 1);
    QCOMPARE(block.Decode(stored), decoded);
}

void TestValueEncodings::decodeIniString() {
    QFETCH(QString, stored);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeIniString(stored), decoded);
}

void TestValueEncodings::missingTextIsOneByte() {
    // A missing text is the single character 0x01. Encoding an empty or null string gives two
    // quotes instead, so a stored empty text can never be taken for a missing one.
    QCOMPARE(MissingText(), QString(QChar(0x01)));
    QVERIFY(EncodeIniString(QString()) != MissingText());
    // A NUL inside a text would end the file's text on the next load, losing every record after
    // it: it is dropped.
    QCOMPARE(EncodeIniString(QString(reinterpret_cast<const QChar*>(u"a\0b"), 3)),
             QStringLiteral("\"ab\""));
}

// FloatToIniText writes at most fifteen significant digits and no trailing zeros. It uses plain
// digits from 0.00001 up to just below 10^15, and an E exponent with no plus sign or leading zeros
// outside that range, so 1e-6 gives 1E-6 and 1.5e20 gives 1.5E20.
void TestValueEncodings::floatToIniText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("never fired") << -1.0 << "-1";
    QTest::newRow("half") << 0.5 << "0.5";
    // 10/24 is 0.41666..., whose fifteenth significant digit rounds up to 7.
    QTest::newRow("10:00") << 10.0 / 24 << "0.416666666666667";
    QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("date and time") << 36525.75 << "36525.75";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    // 0.1 + 0.2 is slightly above 0.3 as a double, but at fifteen digits the excess vanishes.
    QTest::newRow("rounded at fifteen") << 0.1 + 0.2 << "0.3";
    QTest::newRow("smallest fixed") << 0.00001 << "0.00001";
    QTest::newRow("below 0.00001") << 0.000001 << "1E-6";
    QTest::newRow("negative small") << -0.00000025 << "-2.5E-7";
    QTest::newRow("ten to the 15th") << 1e15 << "1E15";
    QTest::newRow("large") << 1.5e20 << "1.5E20";
    QTest::newRow("sixteen digits") << 1234567890123456.0 << "1.23456789012346E15";
    // Exact ties at the sixteenth digit go to the even one.
    QTest::newRow("tie, even below") << 123456789012344.5 << "123456789012344";
    QTest::newRow("tie, even above") << 123456789012345.5 << "123456789012346";
    // Rounding can carry into a new digit: 999999999999999.9 becomes 10^15, which then takes the
    // exponent form.
    QTest::newRow("rounds up to 10^15") << 999999999999999.9 << "1E15";
    QTest::newRow("rounds up to a power of ten") << 9.9999999999999995e-5 << "0.0001";
    // Below 0.0001 plain digits are still used, and the fifteen significant digits follow the
    // leading zeros.
    QTest::newRow("below 0.0001") << 0.0000123456789012345678 << "0.0000123456789012346";
    QTest::newRow("few digits below 0.0001") << 0.000025 << "0.000025";
}

void TestValueEncodings::floatToIniText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FloatToIniText(value), text);
    // Written once, the text is stable.
    QCOMPARE(FloatToIniText(IniTextToFloat(text)), text);
}

// IniTextToFloat accepts an optional sign, digits on either side of the point, an E or e exponent,
// and blanks around the number. A comma, an empty text, a bare point or exponent, INF, an exponent
// out of range, or any stray character makes it throw ConversionError.
void TestValueEncodings::iniTextToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "36525" << true << 36525.0;
    QTest::newRow("fraction") << "0.25" << true << 0.25;
    QTest::newRow("negative") << "-1.0" << true << -1.0;
    QTest::newRow("plus") << "+2.5" << true << 2.5;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1E-6" << true << 1e-6;
    QTest::newRow("lower-case exponent") << "2.5e3" << true << 2500.0;
    QTest::newRow("blanks around") << "  1.5 " << true << 1.5;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("thousands") << "1,000.5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("word") << "soon" << false << 0.0;
    QTest::newRow("bare exponent") << "1E" << false << 0.0;
    QTest::newRow("bare point") << "." << false << 0.0;
    QTest::newRow("infinity") << "INF" << false << 0.0;
    QTest::newRow("overflow") << "1E999" << false << 0.0;
    QTest::newRow("trailing letters") << "1.5x" << false << 0.0;
    // Fifteen digits as the program writes times and dates, some read eight at a time.
    QTest::newRow("time of day") << "0.624305555555556" << true << 0.624305555555556;
    QTest::newRow("date and time") << "45577.8736111111" << true << 45577.8736111111;
    QTest::newRow("negative date") << "-46086.5479166667" << true << -46086.5479166667;
    QTest::newRow("eight whole digits") << "12345678.25" << true << 12345678.25;
    QTest::newRow("sixteen digits") << "1234567890123456" << true << 1234567890123456.0;
    QTest::newRow("letter among the last digits") << "45577.87361x1111" << false << 0.0;
    QTest::newRow("letter after eight digits") << "0.12345678a" << false << 0.0;
    QTest::newRow("blank in the last digits") << "0.6243055 5" << false << 0.0;
}

void TestValueEncodings::iniTextToFloat() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    if (valid) {
        QCOMPARE(IniTextToFloat(text), value);
    } else {
        // With a second argument, unreadable text returns that value instead of throwing.
        QVERIFY_THROWS_EXCEPTION(ConversionError, IniTextToFloat(text));
        QCOMPARE(IniTextToFloat(text, -7.0), -7.0);
    }
}

void TestValueEncodings::floatsIgnoreTheUsersLocale() {
    // Qt sets the C locale from the environment; a comma locale must not reach the files.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the German locale is not installed, and the test then runs with
    // only Qt's default locale changed.
    const char* changed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // 10.5/24 is exactly 0.4375, so no rounding enters the expected text, and a comma in it could
    // come only from the locale.
    QCOMPARE(FloatToIniText(10.5 / 24), QStringLiteral("0.4375"));
    QCOMPARE(IniTextToFloat(QStringLiteral("0.4375")), 0.4375);
    QVERIFY_THROWS_EXCEPTION(ConversionError, IniTextToFloat(QStringLiteral("0,4375")));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
    if (!changed)
        qInfo("de_DE.UTF-8 is not installed: only Qt's default locale was switched");
}

// Values written once come back with at most 15 digits and take a faster path than freshly
// computed ones; both must give the 15-digit rounding. In this range printf's "%.15g" follows
// the same rules (exact ties go to the even digit), so it serves as the reference.
void TestValueEncodings::floatTextIsTheFifteenDigitRounding() {
    QRandomGenerator random(46370);
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes are powers of ten from 10^-4 to 10^14, since bounded's upper end is
        // exclusive. They are scaled by a fraction in [0, 1) and given a random sign.
        const double magnitude = std::pow(10.0, random.bounded(-4, 15));
        double value = random.generateDouble() * magnitude * (random.bounded(2) ? 1 : -1);
        if (i % 2) // the same value after one trip through the file
            value = IniTextToFloat(FloatToIniText(value));
        // Values below 0.0001 are skipped because %.15g switches to an exponent there, while
        // FloatToIniText keeps plain digits down to 0.00001. The largest draw stays below 10^15,
        // where both use plain digits.
        if (std::fabs(value) < 0.0001)
            continue;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", value);
        QCOMPARE(FloatToIniText(value), QString::fromLatin1(expected));
    }
}

// Bytes that form valid UTF-8 decode as UTF-8, minus a leading byte order mark. Otherwise every
// byte is read as Windows-1252 and wasWindows1252 is set, with the five unassigned bytes mapped to
// the control characters of the same value. Text stops at the first NUL and cutAtNul is set. Only
// the bytes before the NUL decide the encoding, so an invalid byte after it still yields UTF-8.
void TestValueEncodings::fileText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<bool>("cut");
    QTest::newRow("ascii") << QByteArray("abc") << "abc" << false << false;
    QTest::newRow("utf-8") << QByteArray("\xC3\xA9t\xC3\xA9") << QStringLiteral("\u00E9t\u00E9")
                           << false << false;
    QTest::newRow("byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFx") << "x" << false << false;
    QTest::newRow("windows-1252") << QByteArray("\xE9t\xE9 \x80 \x93q\x94 \x9F")
                                  << QStringLiteral("\u00E9t\u00E9 \u20AC \u201Cq\u201D \u0178")
                                  << true << false;
    QTest::newRow("unassigned 1252 bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
        << true << false;
    QTest::newRow("lead byte at the end")
        << QByteArray("ab\xC3") << QStringLiteral("ab\u00C3") << true << false;
    QTest::newRow("lead byte before ASCII")
        << QByteArray("\xC3(") << QStringLiteral("\u00C3(") << true << false;
    QTest::newRow("overlong form")
        << QByteArray("\xC1\xBF") << QStringLiteral("\u00C1\u00BF") << true << false;
    QTest::newRow("nul ends the text") << QByteArray("ab\0cd", 5) << "ab" << false << true;
    QTest::newRow("invalid utf-8 after nul is ignored")
        << QByteArray("ab\0\xE9", 4) << "ab" << false << true;
}

void TestValueEncodings::fileText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, windows1252);
    QFETCH(bool, cut);
    const FileText decoded = DecodeFileText(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.wasWindows1252, windows1252);
    QCOMPARE(decoded.cutAtNul, cut);
}

// Dates are day counts with the epoch row at 0 and earlier days negative, reaching -693593 for the
// first day of year 1. DayOfWeek counts from 1 for Sunday, so the epoch row, a Saturday, gives 7.
// DaysInMonth takes the month before the year.
void TestValueEncodings::calendar_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("weekDay");
    QTest::addColumn<int>("daysInMonth");
    QTest::newRow("epoch") << 1899 << 12 << 30 << 0.0 << 7 << 31;
    QTest::newRow("first of 1900") << 1900 << 1 << 1 << 2.0 << 2 << 31;
    QTest::newRow("1900 is not leap") << 1900 << 2 << 28 << 60.0 << 4 << 28;
    QTest::newRow("2000 is leap") << 2000 << 2 << 29 << 36585.0 << 3 << 29;
    QTest::newRow("2001 February") << 2001 << 2 << 15 << 36937.0 << 5 << 28;
    QTest::newRow("2024 leap day") << 2024 << 2 << 29 << 45351.0 << 5 << 29;
    QTest::newRow("before the epoch") << 1899 << 12 << 29 << -1.0 << 6 << 31;
    QTest::newRow("first day of all") << 1 << 1 << 1 << -693593.0 << 2 << 31;
}

void TestValueEncodings::calendar() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(double, value);
    QFETCH(int, weekDay);
    QFETCH(int, daysInMonth);
    QCOMPARE(EncodeDate(year, month, day), value);
    // Before the epoch the time of day counts away from zero (-1.75 is 29 December, 18:00).
    const double evening = value + (value < 0 ? -0.75 : 0.75);
    // The offset of 0.75 puts the moment at 18:00, so DayOfWeek and DecodeDate must drop the time
    // of day rather than round to the nearest day.
    QCOMPARE(DayOfWeek(evening), weekDay);
    QCOMPARE(DaysInMonth(month, year), daysInMonth);
    const DateParts parts = DecodeDate(evening);
    QCOMPARE(parts.year, year);
    QCOMPARE(parts.month, month);
    QCOMPARE(parts.day, day);
}

// Each row is a date EncodeDate must refuse: a day past the end of its month, a month outside 1 to
// 12, a day below 1, or a year outside 1 to 9999.
void TestValueEncodings::encodeDateRejectsImpossibleDates_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("31 April") << 2024 << 4 << 31;
    QTest::newRow("29 February 2023") << 2023 << 2 << 29;
    QTest::newRow("month 0") << 2024 << 0 << 1;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("day 0") << 2024 << 1 << 0;
    QTest::newRow("negative day") << 2024 << 1 << -3;
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
}

void TestValueEncodings::encodeDateRejectsImpossibleDates() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QVERIFY_THROWS_EXCEPTION(ConversionError, EncodeDate(year, month, day));
    // DaysInMonth answers 0 for month 13 instead of throwing, for every row's year, including 0
    // and 10000.
    QCOMPARE(DaysInMonth(13, year), 0);
}

void TestValueEncodings::decodeTimeRoundsToTheMillisecond() {
    // 10:00 written with 15 digits reads back as a hair under 10:00; it must still be 10:00.
    const TimeParts ten = DecodeTime(IniTextToFloat(QStringLiteral("0.416666666666666")));
    QCOMPARE(ten.hour, 10);
    QCOMPARE(ten.minute, 0);
    QCOMPARE(ten.second, 0);
    // 23:59:59.999 on a whole day must keep its 999 milliseconds and not round up into the next
    // second or day.
    const TimeParts late = DecodeTime(45351.0 + EncodeTime(23, 59, 59, 999));
    QCOMPARE(late.hour, 23);
    QCOMPARE(late.msec, 999);
    QCOMPARE(EncodeTime(10, 0) * 24, 10.0);
    // TimeToDayFraction drops the whole days. The expected sum leaves out the 900 milliseconds, so
    // the fraction is cut to whole seconds.
    QCOMPARE(TimeToDayFraction(45351.0 + EncodeTime(15, 30, 20, 900)),
             15 / 24.0 + 30 / 1440.0 + 20 / 86400.0);
    // Hours must be below 24 and minutes below 60.
    QVERIFY_THROWS_EXCEPTION(ConversionError, EncodeTime(24, 0));
    QVERIFY_THROWS_EXCEPTION(ConversionError, EncodeTime(10, 60));
}

// Each new id must be eight uppercase hex digits that are not yet in the list. After 2000 draws
// all 2000 ids are distinct and stored.
void TestValueEncodings::newUniqueIdIsFreshHex() {
    struct Dummy {};
    ItemList<Dummy> list;
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}$"));
    for (int i = 0; i < 2000; ++i) {
        const QString id = NewUniqueID(list);
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        QVERIFY(!list.containsId(id));
        list.append(id, std::make_unique<Dummy>());
    }
    QCOMPARE(list.count(), 2000);
    // Taken identifiers compare without regard to case.
    QVERIFY(list.containsId(list.idAt(5).toLower()));
    QCOMPARE(list.indexOf(list.idAt(7).toLower()), 7);
    // A generator that meets taken texts draws again.
    int draws = 0;
    // The callable reports whether a candidate is taken. It answers true for the first four draws,
    // so the fifth draw is returned.
    const QString id = NewUniqueID([&draws](const QString&) { return ++draws < 5; });
    QCOMPARE(draws, 5);
    QVERIFY(form.match(id).hasMatch());
}

// A loaded record's texts live in one block; each must still behave as a QString of its own.
void TestValueEncodings::recordTextsShareOneBlock() {
    QString name, id, tooLong, broken, empty;
    {
        // After the earlier decodes, the long text does not fit in what is left of a block of size
        // 32, yet it must still decode in full.
        TextBlock block(32);
        name = block.Decode("\"Zo\xC3\xAB \x02quoted\x02\"");
        id = block.Plain("00A1");
        // An empty quoted text comes back as a null QString, not just an empty one.
        empty = block.Decode("\"\"");
        tooLong = block.Decode("\"more than the block has room for\"");
        broken = block.Decode("\"caf\xE9\"");
    } // the block's own hold goes; the texts keep it
    QCOMPARE(name, QStringLiteral("Zo\u00EB \"quoted\""));
    QCOMPARE(id, QStringLiteral("00A1"));
    QVERIFY(empty.isNull());
    QCOMPARE(tooLong, QStringLiteral("more than the block has room for"));
    // A text that is not valid UTF-8 must decode exactly as DecodeIniString decodes the same
    // bytes.
    QCOMPARE(broken, DecodeIniString(QByteArrayView("\"caf\xE9\"")));
    // Texts backed by the block must still end in a NUL in memory, as utf16() promises for any
    // QString.
    QCOMPARE(name.utf16()[name.size()], u'\0');
    QCOMPARE(id.utf16()[id.size()], u'\0');
    // Changing one text leaves the others as they were.
    name.append(QStringLiteral(" and a long tail that needs more room"));
    name[0] = u'z';
    QCOMPARE(id, QStringLiteral("00A1"));
    id.append(u'!');
    QCOMPARE(id, QStringLiteral("00A1!"));
    QCOMPARE(name, QStringLiteral("zo\u00EB \"quoted\" and a long tail that needs more room"));
    // A block of size zero still returns the plain text.
    TextBlock none(0);
    QCOMPARE(none.Plain("X"), QStringLiteral("X"));
}

void TestValueEncodings::realClockIsLocalTime_data() {
    // POSIX TZ strings: plain UTC, a zone five hours west with summer-time rules, one with a
    // half-hour offset, and one five hours forty-five minutes east.
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("west of UTC, summer time rule") << QByteArray("EST5EDT,M3.2.0,M11.1.0");
    QTest::newRow("half hour") << QByteArray("NST3:30NDT,M3.2.0,M11.1.0");
    QTest::newRow("three quarters east") << QByteArray("NPT-5:45");
}

void TestValueEncodings::realClockIsLocalTime() {
    QFETCH(QByteArray, zone);
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The guard puts TZ back, or removes it if it was unset, and calls tzset. This happens even
    // when a check returns early, so later tests see the original zone.
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        tzset();
    });
    qputenv("TZ", zone);
    tzset();
    // Reset drops any set moment, so Now reads the real clock.
    Clock::Reset();
    // The clock keeps what it learnt of the zone per thread for a second: a new thread asks afresh.
    const TDateTime before = FromQDateTime(QDateTime::currentDateTime());
    TDateTime now = 0;
    // join guarantees that now has been written before it is compared.
    std::thread([&now] { now = Clock::Now(); }).join();
    const TDateTime after = FromQDateTime(QDateTime::currentDateTime());
    // Now must fall between QDateTime readings taken just before and just after, which can only
    // hold if it used the new zone. The values are printed with nine decimals, about 86
    // microseconds per unit.
    QVERIFY2(before <= now && now <= after, qPrintable(QStringLiteral("%1 <= %2 <= %3")
                                                           .arg(before, 0, 'f', 9)
                                                           .arg(now, 0, 'f', 9)
                                                           .arg(after, 0, 'f', 9)));
    // A set clock is the set moment.
    Clock::Set(45351.5);
    QCOMPARE(Clock::Now(), 45351.5);
    Clock::Reset();
}

QTEST_GUILESS_MAIN(TestValueEncodings)
#include "tst_value_encodings.moc"
