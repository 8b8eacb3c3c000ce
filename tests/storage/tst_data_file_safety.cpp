/*
 * Tests, through OrganizerData and the per-kind load and save functions, that data files keep what
 * they hold. A file with one line that is not UTF-8 is read line by line, kept as a copy and
 * rewritten. Every numbered section loads whatever Count says, and sections that cannot be taken
 * in are reported once, with the original kept before the next save. An oversized file is refused
 * and never touched, and saves behave as stated through symbolic links, hard links and read-only
 * files. Each test works in a TestEnvironment folder, and init pins the clock so kept copies carry
 * a predictable stamp. Some tests fork savers and kill them to check that leftover temporary files
 * are cleaned up.
 */
#include "OrganizerFiles.h"
#include "TestEnvironment.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "mail/EMailHistory.h"
#include "news/NewsFile.h"
#include "notes/NoteFile.h"
#include "shell/OrganizerData.h"
#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "tasks/TaskFile.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// What the data files promise the user: nothing that is in a file is lost or garbled without a
// copy kept and a word said, whatever the file holds, how large it is and what it is on disk.
namespace {

using Kind = OrganizerData::Kind;

// The suffix kept copies carry. It corresponds to the time init sets with Clock::Set, so the
// expected names of kept files can be written out in full.
const char* const kStamp = "20240310-083000";

QByteArray PrefixOf(Kind kind) {
    // Section-name prefix for each record kind. Any kind not listed, Alarms included, falls to
    // "Alarm". Note kinds use "Notes", so their sections read [Notes1].
    switch (kind) {
    case OrganizerData::Tasks:
        return "Task";
    case OrganizerData::Appointments:
        return "Appointment";
    case OrganizerData::Notes:
        return "Notes";
    default:
        return "Alarm";
    }
}

// A record file of the kind with the given section headers, each followed by a name; "%" in a
// header stands for the kind's prefix.
QByteArray RecordFileText(Kind kind, const QByteArray& general, const QList<QByteArray>& headers,
                          const QStringList& names) {
    // Every line ends in CRLF, and the text starts with a blank line. Each header is followed by a
    // Name key with its name in quotes. For example, kind Tasks with header "[%2]" and name "b"
    // adds "\r\n[Task2]\r\nName=\"b\"\r\n". names must have at least as many entries as headers.
    QByteArray file = "\r\n" + general + "\r\n";
    for (int i = 0; i < headers.size(); ++i) {
        QByteArray header = headers[i];
        header.replace('%', PrefixOf(kind));
        file += "\r\n" + header + "\r\nName=\"" + names[i].toUtf8() + "\"\r\n";
    }
    return file;
}

QStringList FilesIn(const QString& folder, const QString& pattern) {
    // Includes hidden and system entries and sorts by name, so the result can be compared with a
    // single expected list.
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    // Keeps only the permission and special bits. A failed stat gives 0, which fails any
    // comparison with a real mode such as 0444.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Loads or saves every file, failing with the texts the user would see.
#define QVERIFY_NO_ERRORS(call)                                                                    \
    do {                                                                                           \
        const QStringList errors_ = (call);                                                        \
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));                              \
    } while (false)

void Chmod(const QString& path, mode_t mode) {
    // QCOMPARE returns only from this helper, not from the calling test. The failure is still
    // recorded, and the test goes on until its next check.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void Symlink(const QString& target, const QString& link) {
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
             0);
}

TAlarm NamedAlarm(const QString& name, const QString& id) {
    // An alarm with only a name and an identifier, enough for the load and save tests below.
    TAlarm alarm;
    alarm.Name = name;
    alarm.UniqueID = id;
    return alarm;
}

} // namespace

class TestDataFileSafety : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each one starts at the same clock
    // time and kept copies get kStamp.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + EncodeTime(8, 30)); }
    void cleanup() { Clock::Reset(); }

    void oneBadByteGarblesNothingElse_data();
    void oneBadByteGarblesNothingElse();
    void eMailHistoryNotInUtf8IsKeptBeforeItsRewrite();
    void everyRecordInTheFileLoads_data();
    void everyRecordInTheFileLoads();
    void recordsThatCannotBeTakenInAreKeptAndTold_data();
    void recordsThatCannotBeTakenInAreKeptAndTold();
    void tooLargeFileIsRefusedAndNeverRewritten();
    void largeFilesAreReadWhole_data();
    void largeFilesAreReadWhole();
    void startUpRemovesLeftoverTemporaryFiles();
    void savesKilledMidwayLeaveNothingAfterTheNextStart();
    void savesThroughASymbolicLink_data();
    void savesThroughASymbolicLink();
    void partlyReadFileBehindALinkIsKeptWhole();
    void readOnlyFileIsNotReplaced_data();
    void readOnlyFileIsNotReplaced();
    void hardLinkedFileIsReplacedWhole();
};

void TestDataFileSafety::oneBadByteGarblesNothingElse_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("rewritten"); // a part of the file after the load's rewrite

    // The middle name is what the bad byte must read as; the other two must come through
    // unchanged.
    const QStringList names{QString::fromUtf8("Café – Grüße"), QString::fromUtf8("Bad ÿ byte"),
                            QString::fromUtf8("Naïve €")};
    const auto file = [](Kind kind) {
        // "@" stands in the text for the raw byte. A QString cannot carry that byte as it is, so
        // it is swapped into the bytes after encoding.
        QByteArray bytes =
            RecordFileText(kind, "[General]\r\nCount=3", {"[%1]", "[%2]", "[%3]"},
                           {QString::fromUtf8("Café – Grüße"), QStringLiteral("Bad @ byte"),
                            QString::fromUtf8("Naïve €")});
        return bytes.replace('@', '\xFF');
    };
    // The first record's Name line as UTF-8, followed by the blank line that opens the next
    // section. It shows the lines around the bad one are written back unchanged.
    const QByteArray rewritten = "Name=\"Caf\xC3\xA9 \xE2\x80\x93 Gr\xC3\xBC\xC3\x9F"
                                 "e\"\r\n\r\n";
    for (const Kind kind : {OrganizerData::Tasks, OrganizerData::Appointments, OrganizerData::Notes,
                            OrganizerData::Alarms})
        QTest::newRow(qPrintable(OrganizerData::FileName(kind)))
            << int(kind) << file(kind) << names << rewritten;
    // News keeps addresses as URLn keys in one section. Only URL2 holds the bad byte, and the
    // rewrite must hold it re-encoded while URL1 stays as it was.
    QTest::newRow("News.dat") << int(OrganizerData::News)
                              << QByteArray("[General]\r\nCount=2\r\n[Addresses]\r\n"
                                            "URL1=http://caf\xC3\xA9.example/\r\n"
                                            "URL2=http://bad\xFF.example/\r\n")
                              << QStringList{QString::fromUtf8("http://café.example/"),
                                             QString::fromUtf8("http://badÿ.example/")}
                              << QByteArray("URL1=http://caf\xC3\xA9.example/\r\n"
                                            "URL2=http://bad\xC3\xBF.example/\r\n");
}

// A file that is UTF-8 but for one byte: only the line with that byte is read as Windows-1252,
// and the original is kept beside the file before the load writes it back in UTF-8.
void TestDataFileSafety::oneBadByteGarblesNothingElse() {
    QFETCH(int, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, rewritten);
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    // The path comes from the OrganizerData object, so the test writes where that object loads
    // each kind from.
    const QString path = data.FilePath(Kind(kind));
    TestEnvironment::writeFile(path, file);

    // The load must give no messages at all, though it reads a mixed file and rewrites it.
    QVERIFY_NO_ERRORS(data.LoadAll());
    QCOMPARE(NamesOf(data, Kind(kind)), names);
    const QByteArray now = TestEnvironment::readFile(path);
    QVERIFY2(now.contains(rewritten), now.constData());
    QVERIFY(now.contains("[FlushCache]"));
    // Exactly one kept copy, named after the file with ".before-utf8-" and kStamp, holding the
    // original bytes.
    const QString kept = QFileInfo(path).fileName() + QStringLiteral(".before-utf8-") + kStamp;
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.before-utf8-*")), QStringList{kept});
    QCOMPARE(TestEnvironment::readFile(env.path(kept)), file);

    // The file is all UTF-8 now: the next start keeps no second copy.
    OrganizerData again;
    UseDataFolder(again, env);
    // The clock is moved forward so that a second copy would get a different stamp and show up as
    // a second file. Without this it could simply overwrite the first and go unseen.
    Clock::Set(Clock::Now() + 1.0 / 24);
    QVERIFY_NO_ERRORS(again.LoadAll());
    QCOMPARE(NamesOf(again, Kind(kind)), names);
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.before-utf8-*")).size(), 1);
}

// Here the history file holds one UTF-8 line and one that is not. Both must decode, the original
// must be kept under the stamped name, and the second line must be rewritten in UTF-8.
void TestDataFileSafety::eMailHistoryNotInUtf8IsKeptBeforeItsRewrite() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("EMailHist.dat"));
    const QByteArray file = "\r\n[History]\r\nCount=2\r\nEMail1=\"Zo\xC3\xAB <z@x>\"\r\n"
                            "EMail2=\"Ren\xE9 <r@x>\"\r\n";
    TestEnvironment::writeFile(path, file);
    QCOMPARE(LoadEMailHistory(path),
             (QStringList{QString::fromUtf8("Zoë <z@x>"), QString::fromUtf8("René <r@x>")}));
    QCOMPARE(TestEnvironment::readFile(path + QStringLiteral(".before-utf8-") + kStamp), file);
    QVERIFY(TestEnvironment::readFile(path).contains("EMail2=\"Ren\xC3\xA9 <r@x>\""));
}

void TestDataFileSafety::everyRecordInTheFileLoads_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");

    // Twenty sections, while Count reads "2O" with a letter, which is not a number. All twenty
    // must still load.
    QList<QByteArray> twenty;
    QStringList twentyNames;
    for (int n = 1; n <= 20; ++n) {
        twenty << "[%" + QByteArray::number(n) + "]";
        twentyNames << QStringLiteral("task %1").arg(n);
    }
    QTest::newRow("Count=2O (a letter O) in Tasks.dat")
        << int(OrganizerData::Tasks)
        << RecordFileText(OrganizerData::Tasks, "[General]\r\nCount=2O", twenty, twentyNames)
        << twentyNames;
    // The last header has a trailing blank, which must not hide section 5.
    QTest::newRow("a header followed by a blank")
        << int(OrganizerData::Notes)
        << RecordFileText(OrganizerData::Notes, "[General]\r\nCount=5",
                          {"[%1]", "[%2]", "[%3]", "[%4]", "[%5] "}, {"a", "b", "c", "d", "e"})
        << QStringList{"a", "b", "c", "d", "e"};
    // Trailing whitespace after [General] must not stop the file from being read.
    QTest::newRow("[General] followed by a TAB")
        << int(OrganizerData::Alarms)
        << RecordFileText(OrganizerData::Alarms, "[General]\t\r\nCount=2", {"[%1]", "[%2]"},
                          {"a", "b"})
        << QStringList{"a", "b"};
    // A control character and blanks after headers are ignored like plain blanks.
    QTest::newRow("headers followed by blanks and control characters")
        << int(OrganizerData::Appointments)
        << RecordFileText(OrganizerData::Appointments, "[General] \t \r\nCount=2",
                          {"[%1]\x01", "[%2]   "}, {"a", "b"})
        << QStringList{"a", "b"};
    // A Count below the highest section number does not cap what loads.
    QTest::newRow("sections numbered above Count")
        << int(OrganizerData::Appointments)
        << RecordFileText(OrganizerData::Appointments, "[General]\r\nCount=1",
                          {"[%1]", "[%2]", "[%3]"}, {"a", "b", "c"})
        << QStringList{"a", "b", "c"};
    QTest::newRow("no Count at all")
        << int(OrganizerData::Tasks)
        << RecordFileText(OrganizerData::Tasks, "[General]", {"[%1]", "[%2]"}, {"a", "b"})
        << QStringList{"a", "b"};
    QTest::newRow("a negative Count")
        << int(OrganizerData::Notes)
        << RecordFileText(OrganizerData::Notes, "[General]\r\nCount=-2", {"[%1]", "[%2]"},
                          {"a", "b"})
        << QStringList{"a", "b"};
    // A Count that does not fit in 32 bits must not wrap to a small or negative number that drops
    // records.
    QTest::newRow("a Count beyond 32 bits")
        << int(OrganizerData::Alarms)
        << RecordFileText(OrganizerData::Alarms, "[General]\r\nCount=99999999999", {"[%1]", "[%2]"},
                          {"a", "b"})
        << QStringList{"a", "b"};
    // Sections appear as 3, 1, 2 in the file and must load as a, b, c.
    QTest::newRow("sections out of order load in number order")
        << int(OrganizerData::Tasks)
        << RecordFileText(OrganizerData::Tasks, "[General]\r\nCount=3", {"[%3]", "[%1]", "[%2]"},
                          {"c", "a", "b"})
        << QStringList{"a", "b", "c"};
    // The numbers exceed 64 bits, so the order must come from comparing digits.
    // 9999999999999999999 has 19 digits and sorts first, then 10000000000000000001 with 20, then
    // the two 21-digit ones, which differ in their last digit.
    QTest::newRow("numbers of twenty digits and more order by every digit")
        << int(OrganizerData::Alarms)
        << RecordFileText(OrganizerData::Alarms, "[General]\r\nCount=4",
                          {"[%100000000000000000002]", "[%100000000000000000001]",
                           "[%10000000000000000001]", "[%9999999999999999999]"},
                          {"d", "c", "b", "a"})
        << QStringList{"a", "b", "c", "d"};
    // A gap between 1 and 7 must neither stop the load nor renumber anything.
    QTest::newRow("a gap in the numbers")
        << int(OrganizerData::Notes)
        << RecordFileText(OrganizerData::Notes, "[General]\r\nCount=2", {"[%1]", "[%7]"},
                          {"a", "g"})
        << QStringList{"a", "g"};
    // For News, an unreadable Count means every URLn key present is loaded.
    QTest::newRow("News: an unreadable Count counts every address")
        << int(OrganizerData::News)
        << QByteArray("[General]\r\nCount=three\r\n[Addresses]\r\nURL1=a\r\nURL2=b\r\nURL3=c\r\n")
        << QStringList{"a", "b", "c"};
}

// No record that is in a file is dropped: whatever Count says, and whatever blanks follow a
// header, every numbered section present loads, in number order, with no error.
void TestDataFileSafety::everyRecordInTheFileLoads() {
    QFETCH(int, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    TestEnvironment::writeFile(data.FilePath(Kind(kind)), file);

    QVERIFY_NO_ERRORS(data.LoadAll());
    QCOMPARE(NamesOf(data, Kind(kind)), names);
    // No record was left out, so the kind is not marked partly read, which would otherwise make
    // the next save keep a copy.
    QVERIFY(!data.IsPartlyRead(Kind(kind)));

    // And they are all in the file the next save writes.
    QVERIFY_NO_ERRORS(data.SaveAll());
    // A fresh OrganizerData reloads what SaveAll wrote, so the check covers the saved file rather
    // than memory.
    OrganizerData again;
    UseDataFolder(again, env);
    QVERIFY_NO_ERRORS(again.LoadAll());
    QCOMPARE(NamesOf(again, Kind(kind)), names);
}

void TestDataFileSafety::recordsThatCannotBeTakenInAreKeptAndTold_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");  // what loads
    QTest::addColumn<QByteArray>("mention"); // what the message names

    // "[task2]" repeats Task2 in another letter case. The first one wins, and the message quotes
    // the repeat as it is written in the file.
    QTest::newRow("a section twice: the first one loads")
        << int(OrganizerData::Tasks)
        << RecordFileText(OrganizerData::Tasks, "[General]\r\nCount=3", {"[%1]", "[%2]", "[task2]"},
                          {"a", "b", "b again"})
        << QStringList{"a", "b"} << QByteArray("[task2]");
    // Both headers are Appointment1. The message names the repeat, and only "first" loads.
    QTest::newRow("a section twice, the second one first")
        << int(OrganizerData::Appointments)
        << RecordFileText(OrganizerData::Appointments, "[General]\r\nCount=1", {"[%1]", "[%1]"},
                          {"first", "second"})
        << QStringList{"first"} << QByteArray("[Appointment1]");
    // A duplicate of a 21-digit number must be caught by comparing all its digits.
    QTest::newRow("a section of a long number twice")
        << int(OrganizerData::Tasks)
        << RecordFileText(
               OrganizerData::Tasks, "[General]\r\nCount=3",
               {"[%123456789012345678901]", "[%123456789012345678902]", "[%123456789012345678901]"},
               {"a", "b", "a again"})
        << QStringList{"a", "b"} << QByteArray("[Task123456789012345678901]");
    // The upper-case header comes first, so it is the one that loads. The later "[Notes1]" is
    // reported.
    QTest::newRow("a section twice, in other letter case")
        << int(OrganizerData::Notes)
        << RecordFileText(OrganizerData::Notes, "[General]\r\nCount=1", {"[NOTES1]", "[%1]"},
                          {"first", "second"})
        << QStringList{"first"} << QByteArray("[Notes1]");
    // Zero is not a valid record number, so that section is reported and only section 1 loads.
    QTest::newRow("number zero") << int(OrganizerData::Tasks)
                                 << RecordFileText(OrganizerData::Tasks, "[General]\r\nCount=1",
                                                   {"[%0]", "[%1]"}, {"zero", "one"})
                                 << QStringList{"one"} << QByteArray("[Task0]");
    // "02" is not taken as 2, so it does not load and is reported as written.
    QTest::newRow("a number with a leading zero")
        << int(OrganizerData::Alarms)
        << RecordFileText(OrganizerData::Alarms, "[General]\r\nCount=2", {"[%1]", "[%02]"},
                          {"a", "b"})
        << QStringList{"a"} << QByteArray("[Alarm02]");
    // A header with leading blanks is not taken as a header, so Notes3 is reported and only a and
    // b load.
    QTest::newRow("an indented header")
        << int(OrganizerData::Notes)
        << RecordFileText(OrganizerData::Notes, "[General]\r\nCount=3", {"[%1]", "[%2]", "  [%3]"},
                          {"a", "b", "c"})
        << QStringList{"a", "b"} << QByteArray("[Notes3]");
}

// Where a record cannot be taken in, the rest loads, the file is left as it is, the user hears
// of it once, and the original is kept beside the file before the next save replaces it.
void TestDataFileSafety::recordsThatCannotBeTakenInAreKeptAndTold() {
    QFETCH(int, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, mention);
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    const QString path = data.FilePath(Kind(kind));
    TestEnvironment::writeFile(path, file);

    const QStringList errors = data.LoadAll();
    // Exactly one message, naming both the file and the section that could not be taken in.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QFileInfo(path).fileName()) &&
                 errors[0].contains(QString::fromUtf8(mention)),
             qPrintable(errors[0]));
    QVERIFY(data.IsPartlyRead(Kind(kind)));
    QCOMPARE(NamesOf(data, Kind(kind)), names);
    // The load leaves a partly read file byte for byte as it was; only a later save replaces it.
    QCOMPARE(TestEnvironment::readFile(path), file);

    // The save succeeds and keeps exactly one ".unreadable-" copy holding the original bytes
    // before replacing the file.
    QVERIFY_NO_ERRORS(data.SaveAll());
    const QString kept = QFileInfo(path).fileName() + QStringLiteral(".unreadable-") + kStamp;
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.unreadable-*")), QStringList{kept});
    QCOMPARE(TestEnvironment::readFile(env.path(kept)), file);
}

// A Notes.dat of more than 2 GiB is refused unread with a clear error, and no save replaces it.
void TestDataFileSafety::tooLargeFileIsRefusedAndNeverRewritten() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    const QString path = data.NoteFilePath;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A real file on disk, made with 64 MiB blocks until it passes 2 GiB plus one block, so
        // the test needs that much free space. The opening text makes it look like a valid Notes
        // file apart from its size.
        QVERIFY(file.write("\r\n[General]\r\nCount=1\r\n\r\n[Notes1]\r\nName=\"big\"\r\n"
                           "Contents=\"") > 0);
        const QByteArray block(64 << 20, 'x');
        while (file.size() < (qint64(1) << 31) + (64 << 20))
            QCOMPARE(file.write(block), block.size());
        QVERIFY(file.write("\"\r\n") == 3);
    }
    const qint64 size = QFileInfo(path).size();
    const QDateTime written = QFileInfo(path).lastModified();
    // Size and modification time together show whether anything rewrote or replaced the file.
    const auto untouched = [&] {
        return QFileInfo(path).size() == size && QFileInfo(path).lastModified() == written;
    };

    // One error naming Notes.dat and "too large", and no note loaded.
    const QStringList errors = data.LoadAll();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("Notes.dat")) &&
                 errors[0].contains(QStringLiteral("too large")),
             qPrintable(errors[0]));
    QVERIFY(untouched());
    QCOMPARE(data.NoteList.count(), 0);

    TNotes note;
    note.Name = QStringLiteral("new");
    note.UniqueID = QStringLiteral("0000000A");
    // A new note in memory gives the save something to write over the refused file.
    data.NoteList.append(note.UniqueID, std::make_unique<TNotes>(note));
    const QStringList saveErrors = data.SaveAll();
    // The save must refuse Notes.dat and say "not saved". The pattern "Notes.dat?*" matches any
    // longer name that starts with Notes.dat, so neither a temporary file nor a kept copy may
    // exist.
    QCOMPARE(saveErrors.size(), 1);
    QVERIFY2(saveErrors[0].contains(QStringLiteral("Notes.dat")) &&
                 saveErrors[0].contains(QStringLiteral("not saved")),
             qPrintable(saveErrors[0]));
    QVERIFY(untouched());
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("Notes.dat?*")), QStringList());
    QVERIFY(QFileInfo::exists(data.AlarmFilePath)); // the other kinds were saved
    // Removes the file of more than 2 GiB at once so the disk space is given back.
    QVERIFY(QFile::remove(path));
}

// Files of a few megabytes are read into a buffer sized in whole huge pages: every byte must
// still come back where it was, at the sizes around a huge page and the buffer's bookkeeping.
void TestDataFileSafety::largeFilesAreReadWhole_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("byteOrderMark");
    // 2 MiB. The rows sit one byte either side of one and two huge pages. With 256 bytes of
    // bookkeeping, 2 × huge − 256 still fits two pages, while −255 needs more.
    constexpr qint64 huge = qint64(2) << 20;
    QTest::newRow("a byte under a huge page") << huge - 1 << false;
    QTest::newRow("one huge page") << huge << false;
    QTest::newRow("a byte over") << huge + 1 << false;
    QTest::newRow("two huge pages less the bookkeeping") << 2 * huge - 256 << false;
    QTest::newRow("a byte more than fits") << 2 * huge - 255 << false;
    QTest::newRow("six megabytes and a bit") << 3 * huge + 3 << false;
    // The byte order mark is added before the text, and the read must drop it so utf8 equals the
    // text exactly.
    QTest::newRow("byte order mark") << huge + 1 << true;
}

void TestDataFileSafety::largeFilesAreReadWhole() {
    QFETCH(qint64, size);
    QFETCH(bool, byteOrderMark);
    TestEnvironment env;
    QByteArray text;
    // Numbered ASCII key lines, cut to exactly size bytes. The last line may be cut short, but the
    // text stays valid UTF-8.
    for (int line = 0; text.size() < size; ++line)
        text += "Key" + QByteArray::number(line) + "=value " + QByteArray::number(line) + "\r\n";
    text.truncate(size);
    const QString path = env.path(QStringLiteral("Large.dat"));
    TestEnvironment::writeFile(path, byteOrderMark ? "\xEF\xBB\xBF" + text : text);

    const DataFileBytes file = ReadDataFile(path);
    QCOMPARE(file.utf8.size(), text.size());
    QVERIFY(file.utf8 == text);
    // Plain ASCII with no NUL must raise neither flag.
    QVERIFY(!file.cutAtNul && !file.notAllUtf8);
}

void TestDataFileSafety::startUpRemovesLeftoverTemporaryFiles() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    // Alarms.dat lives elsewhere behind a link: its saves leave their files beside the target.
    const QString elsewhere = env.path(QStringLiteral("elsewhere/"));
    QVERIFY(QDir().mkpath(elsewhere));
    Symlink(elsewhere + QStringLiteral("Alarms.dat"), data.AlarmFilePath);

    // Each leftover has a data file's name, ".tmp-" and six letters or digits. The others break
    // exactly one of these rules: five or seven characters, a dash, a lower-case file name, an
    // unknown file, another suffix, or something added after. All of them must be kept.
    const QStringList leftovers{"Tasks.dat.tmp-Ab3dE9", "Notes.dat.tmp-000000",
                                "News.dat.tmp-zzzzzz", "Appointments.dat.tmp-QWERTY"};
    const QStringList others{"Tasks.dat.tmp-Ab3dE",      "Tasks.dat.tmp-Ab3dE9x",
                             "Tasks.dat.tmp-Ab-dE9",     "tasks.dat.tmp-Ab3dE9",
                             "Other.dat.tmp-Ab3dE9",     "Tasks.dat.bak",
                             "Tasks.dat.tmp-Ab3dE9.mine"};
    for (const QString& name : leftovers + others)
        TestEnvironment::writeFile(env.path(name), "left over");
    TestEnvironment::writeFile(elsewhere + QStringLiteral("Alarms.dat.tmp-a1B2c3"), "left over");
    // One that a running program still has open is not a leftover.
    const QString inUse = env.path(QStringLiteral("Notes.dat.tmp-InUse1"));
    TestEnvironment::writeFile(inUse, "being written");
    QFile holder(inUse);
    QVERIFY(holder.open(QIODevice::ReadOnly));

    QVERIFY_NO_ERRORS(data.LoadAll());
    for (const QString& name : leftovers)
        QVERIFY2(!QFileInfo::exists(env.path(name)), qPrintable(name));
    for (const QString& name : others)
        QVERIFY2(QFileInfo::exists(env.path(name)), qPrintable(name));
    QVERIFY(QFileInfo::exists(inUse));
    QCOMPARE(FilesIn(elsewhere, QStringLiteral("*.tmp-*")), QStringList());
}

// 30 saves killed with SIGKILL at random moments: the next start leaves no temporary file.
void TestDataFileSafety::savesKilledMidwayLeaveNothingAfterTheNextStart() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    TNotes note;
    note.Name = QStringLiteral("note");
    // A note of 300000 characters makes each save take long enough to be killed partway through.
    // The first SaveNotes writes a complete file to start from.
    note.Contents = QString(300000, u'n');
    note.UniqueID = QStringLiteral("0000000A");
    data.NoteList.append(note.UniqueID, std::make_unique<TNotes>(note));
    data.SaveNotes();
    QRandomGenerator random(1998);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child saves endlessly and never returns into the test; only the kill ends it.
            for (;;)
                data.SaveNotes();
        }
        // Waits 2 to 20 ms. The seeded generator makes the kill times the same from run to run.
        usleep(useconds_t(random.bounded(2000, 20000)));
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
    }
    OrganizerData next;
    UseDataFolder(next, env);
    // A fresh start must load the one note from whatever version the kills left, and leave no
    // ".tmp-" files.
    QVERIFY_NO_ERRORS(next.LoadAll());
    QCOMPARE(next.NoteList.count(), 1);
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.tmp-*")), QStringList());
}

void TestDataFileSafety::savesThroughASymbolicLink_data() {
    // Relative to the data folder; the link text is this path when relative is set. With chain,
    // Alarms.dat points to middle.dat, which points to the target. New.dat does not exist yet, so
    // the load finds nothing and the save creates it.
    QTest::addColumn<QString>("target"); // where the link points, from the data folder
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("chain");
    QTest::newRow("relative link") << "real/Alarms.dat" << true << false;
    QTest::newRow("absolute link") << "real/Alarms.dat" << false << false;
    QTest::newRow("link to a link") << "real/Alarms.dat" << true << true;
    QTest::newRow("link to a file not there yet") << "real/New.dat" << true << false;
}

// Alarms.dat is a symbolic link: loads and saves reach its target and the link stays.
void TestDataFileSafety::savesThroughASymbolicLink() {
    QFETCH(QString, target);
    QFETCH(bool, relative);
    QFETCH(bool, chain);
    TestEnvironment env;
    const QString link = env.path(QStringLiteral("Alarms.dat"));
    const QString real = env.path(target);
    QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
    const bool existing = !target.endsWith(QStringLiteral("New.dat"));
    if (existing)
        TestEnvironment::writeFile(real,
                                   "\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\nName=\"a\"\r\n");
    if (chain) {
        // middle.dat is made first, and Alarms.dat points at its bare name, which resolves in the
        // link's own folder.
        Symlink(relative ? target : real, env.path(QStringLiteral("middle.dat")));
        Symlink(QStringLiteral("middle.dat"), link);
    } else {
        Symlink(relative ? target : real, link);
    }

    TAlarmList list;
    LoadAlarms(list, link);
    QCOMPARE(list.count(), existing ? 1 : 0);
    list.append(QStringLiteral("0000000B"),
                std::make_unique<TAlarm>(NamedAlarm(QStringLiteral("b"), "0000000B")));
    SaveAlarms(list, link);

    // The save must write through the links, not turn them into regular files.
    QVERIFY(QFileInfo(link).isSymLink());
    if (chain)
        QVERIFY(QFileInfo(env.path(QStringLiteral("middle.dat"))).isSymLink());
    const QByteArray saved = TestEnvironment::readFile(real);
    // The saved target holds the new alarm and no FlushCache section.
    QVERIFY2(saved.contains("Name=\"b\"") && !saved.contains("FlushCache"), saved.constData());
    QCOMPARE(TestEnvironment::readFile(link), saved);
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.tmp-*")), QStringList());
    // Temporary files are checked beside both the link and the target.
    QCOMPARE(FilesIn(QFileInfo(real).absolutePath(), QStringLiteral("*.tmp-*")), QStringList());
}

// The copy kept of a partly read file holds the original, not the link nor the new file.
void TestDataFileSafety::partlyReadFileBehindALinkIsKeptWhole() {
    TestEnvironment env;
    OrganizerData data;
    UseDataFolder(data, env);
    const QString real = env.path(QStringLiteral("real/Notes.dat"));
    QVERIFY(QDir().mkpath(env.path(QStringLiteral("real"))));
    QByteArray original = "[General]\r\nCount=2\r\n[Notes1]\r\nName=\"a\"\r\n";
    // A NUL in the middle cuts the read, so only Notes1 loads and one error is reported.
    original += '\0';
    original += "[Notes2]\r\nName=\"b\"\r\n";
    TestEnvironment::writeFile(real, original);
    Symlink(QStringLiteral("real/Notes.dat"), data.NoteFilePath);

    QCOMPARE(data.LoadAll().size(), 1);
    QVERIFY_NO_ERRORS(data.SaveAll());
    QVERIFY(QFileInfo(data.NoteFilePath).isSymLink());
    // The save reached the target through the link.
    QVERIFY(TestEnvironment::readFile(real).contains("Name=\"a\""));
    // The kept copy is accepted beside the link or beside the target, but there must be exactly
    // one.
    const QStringList kept =
        FilesIn(env.dataFolder(), QStringLiteral("Notes.dat.unreadable-*")) +
        FilesIn(env.path(QStringLiteral("real")), QStringLiteral("Notes.dat.unreadable-*"));
    QCOMPARE(kept.size(), 1);
    const QString keptPath =
        QFileInfo::exists(env.path(kept[0])) ? env.path(kept[0]) : env.path("real/" + kept[0]);
    // It must be a regular file holding the original, including the NUL and Notes2, not a link and
    // not the new content.
    QVERIFY(!QFileInfo(keptPath).isSymLink());
    QCOMPARE(TestEnvironment::readFile(keptPath), original);
}

void TestDataFileSafety::readOnlyFileIsNotReplaced_data() {
    QTest::addColumn<bool>("behindALink");
    QTest::newRow("plain file") << false;
    QTest::newRow("behind a symbolic link") << true;
}

// A data file the user made read-only loads, and is never replaced: each save says so.
void TestDataFileSafety::readOnlyFileIsNotReplaced() {
    QFETCH(bool, behindALink);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    // The file that carries the contents and the mode: the data file itself, or Real.dat behind
    // the link.
    const QString real = behindALink ? env.path(QStringLiteral("Real.dat")) : path;
    const QByteArray original = "\r\n[General]\r\nCount=1\r\n\r\n[Alarm1]\r\nName=\"a\"\r\n";
    TestEnvironment::writeFile(real, original);
    if (behindALink)
        Symlink(QStringLiteral("Real.dat"), path);
    Chmod(real, 0444);

    TAlarmList list;
    LoadAlarms(list, path);
    QCOMPARE(list.count(), 1);
    QCOMPARE(TestEnvironment::readFile(real), original);

    list.append(QStringLiteral("0000000B"),
                std::make_unique<TAlarm>(NamedAlarm(QStringLiteral("b"), "0000000B")));
    // The save must throw a DataFileError naming the file and "read-only"; returning normally
    // fails the test.
    try {
        SaveAlarms(list, path);
        QFAIL("the save replaced a read-only file");
    } catch (const DataFileError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("Alarms.dat")) &&
                     error.text().contains(QStringLiteral("read-only")),
                 qPrintable(error.text()));
    }
    // After the refused save, the contents, the mode and whether the path is a link are all
    // unchanged, and no temporary file is left.
    QCOMPARE(TestEnvironment::readFile(real), original);
    QCOMPARE(ModeOf(real), mode_t(0444));
    QCOMPARE(QFileInfo(path).isSymLink(), behindALink);
    QCOMPARE(FilesIn(env.dataFolder(), QStringLiteral("*.tmp-*")), QStringList());

    // Once the user allows it again, the save goes ahead.
    Chmod(real, 0644);
    // With write permission back, the same list saves normally.
    SaveAlarms(list, path);
    QVERIFY(TestEnvironment::readFile(real).contains("Name=\"b\""));
}

// A save cannot keep a hard link and stay atomic: the file is replaced whole, and the other name
// keeps the previous version, complete.
void TestDataFileSafety::hardLinkedFileIsReplacedWhole() {
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Alarms.dat"));
    const QString other = env.path(QStringLiteral("Alarms-backup.dat"));
    TAlarmList list;
    list.append(QStringLiteral("0000000A"),
                std::make_unique<TAlarm>(NamedAlarm(QStringLiteral("a"), "0000000A")));
    SaveAlarms(list, path);
    const QByteArray before = TestEnvironment::readFile(path);
    // A second name for the same file, made after the first save.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    list.append(QStringLiteral("0000000B"),
                std::make_unique<TAlarm>(NamedAlarm(QStringLiteral("b"), "0000000B")));
    // The save replaces the name Alarms.dat with a new file, so only that name sees both alarms.
    SaveAlarms(list, path);
    TAlarmList loaded;
    LoadAlarms(loaded, path);
    QCOMPARE(loaded.count(), 2);
    // The other name still holds the complete earlier version, unchanged.
    QCOMPARE(TestEnvironment::readFile(other), before);
}

// A test runner without a GUI event loop.
QTEST_GUILESS_MAIN(TestDataFileSafety)
#include "tst_data_file_safety.moc"
