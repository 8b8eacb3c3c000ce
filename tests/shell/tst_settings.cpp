/*
 * Tests the typed Settings class against its INI file. A data-driven test runs each setter, reads
 * the raw key back through a separate QSettings, checks that every changed signal names the row's
 * value group, then runs the setter again and requires no signal. Other tests check that reads
 * follow writes made beside Settings at once, and that writing all options back twice leaves the
 * file and the signals unchanged. Each test first builds a TestEnvironment before any Settings.
 */
#include "TestEnvironment.h"

#include "shell/Settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Opens the file anew on each call, so it sees what Settings has just written; "<missing>" keeps
// an absent key apart from an empty value.
QString stored(const QString& key) {
    QSettings file(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
    return file.contains(key) ? file.value(key).toString() : QStringLiteral("<missing>");
}

using Setter = std::function<void(Settings&)>;

} // namespace

// Setter must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(Setter)

// The typed settings: each setter writes its value under the stored name and announces a change
// once, and only when the value did change; every read goes to the file.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void aChangeIsWrittenAndAnnouncedOnce_data() {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Settings::Value>("value");

        QTest::newRow("sound processes")
            << Setter([](Settings& s) { s.SetUseSoundThreads(true); }) << "UseSoundThreads"
            << "1" << Settings::Value::SoundProcesses;
        // Qt::red in 0xBBGGRR form is 0x0000FF, that is 255.
        QTest::newRow("list colours, stored 0xBBGGRR")
            << Setter([](Settings& s) { s.SetListColours(Qt::red, Qt::blue); }) << "LViewBG"
            << "255" << Settings::Value::ListColours;
        // Of the four values written, only the last key is checked.
        QTest::newRow("day times") << Setter([](Settings& s) { s.SetDayTimes(7, 15, 22, 45); })
                                   << "Appointments/EndTimeMinute"
                                   << "45" << Settings::Value::DayTimes;
        QTest::newRow("mail sender") << Setter([](Settings& s) {
            s.SetMailSender("smtp.example.org", "Ada", "ada@example.org");
        }) << "EMail/SMTPServer"
                                     << "smtp.example.org" << Settings::Value::Mail;
        QTest::newRow("deletion question of notes") << Setter([](Settings& s) {
            s.SetDoNotAskBeforeDeleting(Settings::DeleteNoteKind, true);
        }) << "Confirmations/DeleteNote"
                                                    << "1" << Settings::Value::DeleteQuestions;
        QTest::newRow("a list page's sort column")
            << Setter([](Settings& s) { s.SetSortColumn(Settings::AlarmList, -3); })
            << "Alarms/AlarmsSortCol"
            << "-3" << Settings::Value::ListView;
        QTest::newRow("toolbar look")
            << Setter([](Settings& s) { s.SetToolbarDisplayMode(Settings::TextOnly); })
            << "itmViewToolbarTextOnly"
            << "1" << Settings::Value::ToolbarMode;
        // The expected text differs from the raw bytes given, so the setter stores them encoded.
        QTest::newRow("a dock's toolbars")
            << Setter([](Settings& s) { s.SetToolbarPositions("dck97Notes", "state"); })
            << "Toolbars/dck97Notes"
            << "c3RhdGU=" << Settings::Value::ToolbarPositions;
    }
    void aChangeIsWrittenAndAnnouncedOnce() {
        QFETCH(Setter, set);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(Settings::Value, value);
        TestEnvironment env;
        Settings settings;
        QSignalSpy changed(&settings, &Settings::changed);

        set(settings);
        QCOMPARE(stored(key), text);
        // A setter may emit more than once, but every signal's first argument must be the row's
        // value.
        QVERIFY(!changed.isEmpty());
        for (const QList<QVariant>& signal : changed)
            QCOMPARE(signal.at(0).value<Settings::Value>(), value);

        // The same value again is no change.
        changed.clear();
        set(settings);
        QCOMPARE(stored(key), text);
        QCOMPARE(changed.size(), 0);
    }

    // Nothing is kept between calls: what another process writes is read at once.
    void readsWhatWasWrittenBesideIt() {
        TestEnvironment env;
        Settings settings;
        // Defaults on an empty file: no SMTP server, day from 6:00 to 21:00.
        QCOMPARE(settings.Mail().SMTPServer, QString());
        QCOMPARE(settings.DayStartTime(), EncodeTime(6, 0));
        QCOMPARE(settings.DayEndTime(), EncodeTime(21, 0));
        {
            // The scope closes the QSettings, whose destructor writes its changes to the file
            // before Settings reads.
            QSettings file(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
            file.setValue("EMail/SMTPServer", "mail.example.org");
            file.setValue("Appointments/StartTimeHour", "8");
            file.setValue("Appointments/StartTimeMinute", "30");
        }
        QCOMPARE(settings.Mail().SMTPServer, QStringLiteral("mail.example.org"));
        QCOMPARE(MailSettings::Load().SMTPServer, QStringLiteral("mail.example.org"));
        QCOMPARE(settings.DayStartTime(), EncodeTime(8, 30));
    }

    // Writing every option back, as the window does when it closes, writes the defaults of the
    // missing ones and announces nothing that did not change.
    void writingTheOptionsBackChangesNothing() {
        TestEnvironment env;
        Settings settings;
        // The first call writes defaults for missing options; only the second must be silent and
        // give the same bytes.
        settings.SetOptions(settings.Options());
        const QByteArray first = TestEnvironment::readFile(env.settingsFile());
        QVERIFY(first.contains("ToolbarBackground=4"));
        QSignalSpy changed(&settings, &Settings::changed);
        settings.SetOptions(settings.Options());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(TestEnvironment::readFile(env.settingsFile()), first);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
