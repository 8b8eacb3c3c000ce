#include "alarms_ui_support.h"
#include "smtp_support.h"

#include "storage/DataFolder.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace alarms_test;

namespace {

// Popup and message texts use carriage return plus line feed, so the expected texts in the rows
// below are built from this piece.
const QString CrLf = QStringLiteral("\r\n");
// The late notice for the occurrence fire() sets up when late: NextTrigger is 10:00 on 2 June
// while the clock reads 3 June, so the scheduled time named is 2 June.
const QString Late = QStringLiteral("This alarm has been triggered past its time.\r\n"
                                    "Its scheduled time was : Sunday, 2 June 2024 at 10:00:00");
// This text begins the popup when the sound action fails; it opens and closes with blank lines,
// which is why the rows join it straight to the error text.
const QString SoundNotice = QStringLiteral("\r\nThis popup message was triggered because the "
                                           "sound alarm could not be done.\r\n\r\n");
// The program action's counterpart to SoundNotice, with the same framing lines.
const QString RunNotice = QStringLiteral("\r\nThis popup message was triggered because the "
                                         "'Run App' alarm could not be done.\r\n\r\n");

// Fires the alarm through the timer: on time at 10:00 of 3 June 2024, or late for its
// occurrence of the day before (the program was not running then).
TAlarm& fire(Organizer& organizer, TAlarm alarm, bool late) {
    // Type and time are forced whatever the caller passed, so only the clock and trigger fields
    // below decide whether the firing is on time or late.
    alarm.Type = Daily;
    alarm.Time = EncodeTime(10, 0);
    if (late) {
        // Late case: last fired 1 June and due 10:00 on 2 June, with the clock at 8:00 on 3 June,
        // before that day's occurrence, so the only due occurrence is the missed one.
        alarm.LastTrigger = at(2024, 6, 1, 10, 0, 3);
        alarm.NextTrigger = at(2024, 6, 2, 10, 0);
        Clock::Set(at(2024, 6, 3, 8, 0));
    } else {
        // On-time case: ten seconds past 10:00 on 3 June, leaving LastTrigger as the caller set it
        // (-1 from makeAlarm).
        Clock::Set(at(2024, 6, 3, 10, 0, 10));
    }
    // The checks must use the returned stored record, not the local copy, because only the stored
    // one sees what the firing writes.
    TAlarm& record = organizer.add(alarm);
    // Calling the timer slot directly fires every due alarm at once, without waiting for a real
    // timer.
    organizer.scheduler().tmrAlarmsTimer();
    return record;
}

// A folder of stand-ins for outside programs, each writing the arguments it was started with,
// one to a line, to "<its path>.args". PATH points only there while it lives.
class FakePrograms {
public:
    // The old PATH is kept first so the destructor can put it back; while this lives, only the
    // scripts here and programs named by full path can be started.
    FakePrograms() : m_oldPath(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~FakePrograms() { qputenv("PATH", m_oldPath); }

    QString add(const QString& name) {
        const QString path = m_dir.filePath(name);
        // $0 is the path the script was started by, so the argument file lands next to the script;
        // an argument holding a newline would read back as two.
        TestEnvironment::writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        // Without the owner's execute bit the script could not be started and would count as a
        // missing program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the program was started with, once it has run.
    static QStringList arguments(const QString& path) {
        const QByteArray text = TestEnvironment::readFile(path + QStringLiteral(".args"));
        // Empty lines are dropped, so an empty argument leaves no entry in the list.
        return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// Looks for the wave plugin file in four usual library folders and answers true at the first one
// found; it only decides whether to skip a case.
bool canDecodeWave() {
    // The in-process player's backend reads wave files with the wavparse element.
    for (const QString& lib :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu"), QStringLiteral("/usr/lib/aarch64-linux-gnu"),
          QStringLiteral("/usr/lib64"), QStringLiteral("/usr/lib")})
        if (QFile::exists(lib + QStringLiteral("/gstreamer-1.0/libgstwavparse.so")))
            return true;
    return false;
}

} // namespace

// What a firing does: the sound, the e-mail, the program and the popup, in that order, and what
// each leaves in the popup and in LastMessage when it cannot be done.
class TestAlarmActions : public QObject {
    Q_OBJECT
private slots:
    // Windows are closed both before and after each case, so leftovers from one case never count
    // in the next case's openWindows checks.
    void init() { closeAlarmWindows(); }
    void cleanup() { closeAlarmWindows(); }

    // Even with no actions chosen, a firing still records LastTrigger as the current clock time
    // and opens no window.
    void anAlarmWithoutActionsFiresSilently() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Silent"), Daily);
        alarm.Methods = 0;
        TAlarm& record = fire(organizer, alarm, false);
        QCOMPARE(record.LastTrigger, Clock::Now());
        QVERIFY(openWindows<TfrmPopup>().isEmpty());
        QVERIFY(openWindows<TfrmPlaySound>().isEmpty());
    }

    // The popup's text and LastMessage when the sound or the program cannot be done, on time and
    // late. Sound files: "missing" names none, "present" the shipped chime (played by a player
    // program that does start).
    void failuresBecomePopupTextAndLastMessage_data() {
        // methods is the alarm's action bits, sound picks a missing file or the shipped chime,
        // soundProcess sets SetUseSoundThreads, program is a command line or "player" to install a
        // fake player, and the last two columns are the expected texts.
        QTest::addColumn<int>("methods");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<bool>("soundProcess");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("popupText"); // %SOUND% and %PROGRAM% stand for the paths
        QTest::addColumn<QString>("lastMessage");

        const int sound = MethodSound, run = MethodRun, popup = MethodPopup;
        const QString notFound = QStringLiteral("File \"%SOUND%\" not found.");
        const QString cannotRun = QStringLiteral("Can not execute: \"%PROGRAM%\"");
        const QString cannotPlay = QStringLiteral("Can not play: \"%SOUND%\"");
        const QString missingProgram = QStringLiteral("/nowhere/no-such-program --now");

        // The missing sound file gives the notice followed by the error, and LastMessage holds the
        // error alone.
        QTest::newRow("sound file missing")
            << sound << "missing" << false << "" << false << SoundNotice + notFound << notFound;
        // When late, the late notice and a blank line come before everything else in the popup.
        QTest::newRow("sound file missing, late")
            << sound << "missing" << false << "" << true
            << Late + CrLf + CrLf + SoundNotice + notFound << notFound;
        // PATH then holds only the empty fake folder, so no player program is found and the chime
        // cannot be played.
        QTest::newRow("no player program")
            << sound << "present" << true << "" << false << SoundNotice + cannotPlay << cannotPlay;
        // A fake player is installed and starts, so the late popup shows only the late notice
        // under a "Sound Action:" heading and LastMessage stays empty.
        QTest::newRow("sound played late")
            << sound << "present" << true << "player" << true
            << Late + CrLf + CrLf + QStringLiteral("Sound Action:\r\n") + Late << "";
        // The program path does not exist, so the start fails with the quoted command line in the
        // message.
        QTest::newRow("program not started")
            << run << "" << false << missingProgram << false << RunNotice + cannotRun << cannotRun;
        // Late: the program's heading and late notice come before its failure notice.
        QTest::newRow("program not started, late")
            << run << "" << false << missingProgram << true
            << Late + CrLf + CrLf + QStringLiteral("Run Application Action:\r\n") + Late +
                   RunNotice + cannotRun
            << cannotRun;
        // On time, both notices appear in firing order with the sound first, while LastMessage
        // keeps only the program's failure, the later one.
        QTest::newRow("both failing")
            << sound + run << "missing" << false << missingProgram << false
            << SoundNotice + notFound + RunNotice + cannotRun << cannotRun;
        // The program's notices replace the sound's.
        QTest::newRow("both failing, late")
            << sound + run << "missing" << false << missingProgram << true
            << Late + CrLf + CrLf + QStringLiteral("Run Application Action:\r\n") + Late +
                   RunNotice + cannotRun
            << cannotRun;
        // With the popup method as well, there is still one popup and its text matches the
        // run-only late row.
        QTest::newRow("popup too, late")
            << popup + run << "" << false << missingProgram << true
            << Late + CrLf + CrLf + QStringLiteral("Run Application Action:\r\n") + Late +
                   RunNotice + cannotRun
            << cannotRun;
        // A late popup alone shows the late notice, a blank line, then the description.
        QTest::newRow("popup only, late")
            << popup << "" << false << "" << true
            << Late + CrLf + CrLf + QStringLiteral("Take a break") << "";
    }
    void failuresBecomePopupTextAndLastMessage() {
        QFETCH(int, methods);
        QFETCH(QString, sound);
        QFETCH(bool, soundProcess);
        QFETCH(QString, program);
        QFETCH(bool, late);
        QFETCH(QString, popupText);
        QFETCH(QString, lastMessage);

        Organizer organizer;
        FakePrograms programs;
        // The "player" row installs a fake player and, at 449, leaves the program line empty.
        if (program == QLatin1String("player"))
            programs.add(QStringLiteral("pw-play"));
        // With true, the sound goes to an outside player program found on PATH; the "no player
        // program" row depends on this.
        Settings::Instance().SetUseSoundThreads(soundProcess);
        // "missing" names a file that is never created in the test's own folder; anything else
        // uses the chime in the data folder.
        const QString soundPath = sound == QLatin1String("missing")
                                      ? organizer.environment.path(QStringLiteral("gone.wav"))
                                      : DataFilePath(QStringLiteral("Default.Wav"));
        const QString programLine = program == QLatin1String("player") ? QString() : program;

        TAlarm alarm = makeAlarm(QStringLiteral("Take a break"), Daily);
        alarm.Description = QStringLiteral("Take a break");
        alarm.Methods = quint8(methods);
        alarm.SoundOption = soundPath;
        alarm.EXEOption = programLine;
        TAlarm& record = fire(organizer, alarm, late);

        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        // The placeholders become the real paths only now, since those paths are known only inside
        // the case.
        QString expected = popupText;
        expected.replace(QLatin1String("%SOUND%"), soundPath);
        expected.replace(QLatin1String("%PROGRAM%"), programLine);
        QCOMPARE(popups.first()->Text(), expected);
        // The description box shows the same text with each carriage return and line feed pair
        // turned into a plain newline.
        QCOMPARE(popups.first()->mmoAlarmDesc->toPlainText(),
                 QString(expected).replace(CrLf, QStringLiteral("\n")));
        QCOMPARE(popups.first()->lblAlarmName->text(), QStringLiteral("Take a break"));
        QCOMPARE(popups.first()->Late(), late);
        QString expectedMessage = lastMessage;
        expectedMessage.replace(QLatin1String("%SOUND%"), soundPath);
        expectedMessage.replace(QLatin1String("%PROGRAM%"), programLine);
        QCOMPARE(record.LastMessage, expectedMessage);
        // The firing's own changes are undone.
        QCOMPARE(int(record.Methods), methods);
        QCOMPARE(record.PopupOption, QString());
    }

    // In each row the expected player is the one the program prefers among those installed, not
    // the first listed; only the last row's player takes options before the file.
    void theSoundPlayerProgramIsTheFirstFoundOnPath_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("pw-play first")
            << QStringList{"aplay", "pw-play", "paplay"} << "pw-play" << QStringList();
        QTest::newRow("paplay") << QStringList{"ffplay", "paplay", "aplay"} << "paplay"
                                << QStringList();
        QTest::newRow("aplay") << QStringList{"aplay", "ffplay"} << "aplay" << QStringList();
        QTest::newRow("ffplay") << QStringList{"ffplay"} << "ffplay"
                                << QStringList{"-nodisp", "-autoexit"};
    }
    void theSoundPlayerProgramIsTheFirstFoundOnPath() {
        QFETCH(QStringList, installed);
        QFETCH(QString, used);
        QFETCH(QStringList, options);
        Organizer organizer;
        FakePrograms programs;
        for (const QString& name : installed)
            programs.add(name);
        Settings::Instance().SetUseSoundThreads(true);
        // A sound file named like an option still reaches the player as a file.
        const QString sound = organizer.environment.path(QStringLiteral("-chime.wav"));
        QFile::copy(DataFilePath(QStringLiteral("Default.Wav")), sound);

        TAlarm alarm = makeAlarm(QStringLiteral("Chime"), Daily);
        alarm.Methods = MethodSound;
        alarm.SoundOption = sound;
        TAlarm& record = fire(organizer, alarm, false);

        const QString player = programs.folder() + u'/' + used;
        // QTRY_COMPARE retries because the player runs on its own and writes its arguments some
        // time after the firing.
        QTRY_COMPARE(FakePrograms::arguments(player), options + QStringList{sound});
        // A player that was not chosen must not have been started at all, which leaves it no
        // argument file.
        for (const QString& name : installed)
            if (name != used)
                QVERIFY(!QFile::exists(programs.folder() + u'/' + name + QStringLiteral(".args")));
        QCOMPARE(record.LastMessage, QString());
        QVERIFY(openWindows<TfrmPopup>().isEmpty());
        QVERIFY(openWindows<TfrmPlaySound>().isEmpty());
    }

    // The file holds text repeated fifty times rather than sound data, so playing it must fail
    // after the player has started.
    void aPlayerErrorIsShownInThePopupButNotKept() {
        Organizer organizer;
        const QString noise = organizer.environment.path(QStringLiteral("noise.wav"));
        TestEnvironment::writeFile(noise, QByteArray("this is no sound at all\n").repeated(50));
        TAlarm alarm = makeAlarm(QStringLiteral("Noise"), Daily);
        alarm.Methods = MethodSound;
        alarm.SoundOption = noise;
        TAlarm& record = fire(organizer, alarm, false);

        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        const QString text = popups.first()->Text();
        QVERIFY2(text.startsWith(SoundNotice), qPrintable(text));
        QVERIFY2(text.size() > SoundNotice.size(), "the player's error text follows the notice");
        QCOMPARE(record.LastMessage, QString());
        // The sound window that could not play is gone.
        QVERIFY(openWindows<TfrmPlaySound>().isEmpty());
    }

    // Runs only where no audio output exists, so the firing has to report the missing device
    // instead of playing.
    void withoutASoundDeviceThePopupSaysSo() {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("This machine has a sound device");
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Silent"), Daily);
        alarm.Methods = MethodSound;
        alarm.SoundOption = DataFilePath(QStringLiteral("Default.Wav"));
        fire(organizer, alarm, false);
        const QList<TfrmPopup*> popups = openWindows<TfrmPopup>();
        QCOMPARE(popups.size(), 1);
        QVERIFY2(popups.first()->Text().contains(QStringLiteral("No sound device was found")),
                 qPrintable(popups.first()->Text()));
        QVERIFY(openWindows<TfrmPlaySound>().isEmpty());
    }

    // Needs both a wave decoder and an audio output, since the in-process player really plays
    // here.
    void theShippedChimePlaysInTheSoundWindow() {
        if (!canDecodeWave())
            QSKIP("No wave decoder for the in-process player here (gstreamer1.0-plugins-good)");
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("No sound device here");
        Organizer organizer;
        const QString chime = DataFilePath(QStringLiteral("Default.Wav"));
        // The markup in the name checks that the label shows it as written.
        TAlarm alarm = makeAlarm(QStringLiteral("Lunch <b>now</b>"), Daily);
        alarm.Methods = MethodSound;
        alarm.SoundOption = chime;
        TAlarm& record = fire(organizer, alarm, false);

        QVERIFY(openWindows<TfrmPopup>().isEmpty());
        const QList<TfrmPlaySound*> windows = openWindows<TfrmPlaySound>();
        QCOMPARE(windows.size(), 1);
        TfrmPlaySound* window = windows.first();
        QCOMPARE(window->windowTitle(), QStringLiteral("Alarm Music & Sound"));
        QCOMPARE(window->lblSongName->text(), QStringLiteral("Default.Wav"));
        QCOMPARE(window->lblAlarmName->text(), QStringLiteral("Lunch <b>now</b>"));
        QCOMPARE(window->lblAlarmName->textFormat(), Qt::PlainText);
        QCOMPARE(window->MediaPlayer->source(), QUrl::fromLocalFile(chime));
        QVERIFY(!window->parentWidget());
        QCOMPARE(record.LastMessage, QString());

        // Closing it stops the sound and frees the window.
        QPointer<TfrmPlaySound> gone = window;
        // Clicking the button must stop playback at once, and the window goes away only once
        // deferred deletes are processed, which the QPointer check confirms.
        window->btnClose->click();
        QCOMPARE(window->MediaPlayer->playbackState(), QMediaPlayer::StoppedState);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
    }

    // The data folder copy must equal the built-in resource, with a RIFF header, "WAVE" at byte 8
    // and more than 20000 bytes.
    void theShippedChimeIsPutIntoTheDataFolder() {
        Organizer organizer;
        const QString chime = DataFilePath(QStringLiteral("Default.Wav"));
        const QByteArray bytes = TestEnvironment::readFile(chime);
        QCOMPARE(bytes, TestEnvironment::readFile(QStringLiteral(":/sounds/Default.Wav")));
        QVERIFY(bytes.startsWith("RIFF"));
        QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
        QVERIFY(bytes.size() > 20000);
        // A sound of the user's own in its place is kept at the next start.
        TestEnvironment::writeFile(chime, "mine");
        // Restarting reopens the same data folder, and the chime is not written over when a file
        // already stands there.
        organizer.restart();
        QCOMPARE(TestEnvironment::readFile(chime), QByteArray("mine"));
    }

    // Both alarms are daily at 10:00 and active, so the single timer call in fire() runs both: one
    // relies on a shell to chain commands, the other on quoting.
    void programsRunWithoutAShell() {
        Organizer organizer;
        FakePrograms programs;
        const QString recorder = programs.add(QStringLiteral("my recorder"));
        QTemporaryDir work;
        const QString oldCurrent = QDir::currentPath();
        // A shell-run "touch x" would create x in this temporary current folder, which the test
        // checks afterwards.
        QDir::setCurrent(work.path());
        // This overrides the fake folder's PATH so that echo can be found; the recorder is named
        // by full path, and FakePrograms restores the original PATH when it is destroyed.
        qputenv("PATH", QByteArrayLiteral("/usr/bin:/bin"));

        TAlarm first = makeAlarm(QStringLiteral("Echo"), Daily);
        first.Methods = MethodRun;
        first.EXEOption = QStringLiteral("echo $HOME; touch x");
        TAlarm second = makeAlarm(QStringLiteral("Recorder"), Daily);
        second.Methods = MethodRun;
        // Double quotes group the path that contains a space and "two words", while $HOME and the
        // semicolon must reach the recorder as plain text.
        second.EXEOption = u'"' + recorder + QStringLiteral("\" $HOME; touch x \"two words\"");
        organizer.add(first);
        TAlarm& recorded = fire(organizer, second, false);

        QTRY_COMPARE(FakePrograms::arguments(recorder),
                     (QStringList{"$HOME;", "touch", "x", "two words"}));
        // The wait gives any shell-run touch time to happen before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("x"))));
        QDir::setCurrent(oldCurrent);
        QCOMPARE(recorded.LastMessage, QString());
        // The first alarm added sits at index 0, and its empty LastMessage shows that echo
        // started.
        QCOMPARE(organizer.alarms().at(0).LastMessage, QString());
        QVERIFY(openWindows<TfrmPopup>().isEmpty());
    }

    // With no program line at all, the message quotes an empty command and a popup is still
    // opened.
    void anEmptyProgramCannotBeExecuted() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("Nothing to run"), Daily);
        alarm.Methods = MethodRun;
        TAlarm& record = fire(organizer, alarm, false);
        QCOMPARE(record.LastMessage, QStringLiteral("Can not execute: \"\""));
        QCOMPARE(openWindows<TfrmPopup>().size(), 1);
    }

    // A late mail carries the description, a blank line and the late notice in its body; the
    // comma-separated list becomes two recipients, and the attachment keeps only its file name.
    void theAlarmIsMailedWithItsLateNotice() {
        SmtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        Organizer organizer;
        // The job reads the user's mail settings itself.
        Settings::Instance().SetMailSender(server.hostPort(), QStringLiteral("Ada Lovelace"),
                                           QStringLiteral("ada@example.com"));
        const QString attachment = organizer.environment.path(QStringLiteral("agenda.txt"));
        TestEnvironment::writeFile(attachment, "1. Budget\n");

        TAlarm alarm = makeAlarm(QStringLiteral("Board meeting"), Daily);
        alarm.Methods = MethodEMail;
        alarm.Description = QStringLiteral("Room 4\r\nBring slides");
        alarm.EMailOption = QStringLiteral("bob@example.com, carol@example.com");
        alarm.EMailAttach = attachment;
        TAlarm& record = fire(organizer, alarm, true);

        // Sending happens in the background, so the test waits up to thirty seconds for the server
        // to receive the mail.
        QTRY_COMPARE_WITH_TIMEOUT(server.mails().size(), 1, 30000);
        const auto mail = server.mails().first();
        QCOMPARE(mail.rcptTos, (QStringList{"bob@example.com", "carol@example.com"}));
        QCOMPARE(mail.mailFrom, QStringLiteral("ada@example.com"));
        const QJsonObject decoded = SmtpTestServer::decode(mail.path);
        QCOMPARE(decoded.value("subject").toString(),
                 QStringLiteral("Dorvane 98 Alarm : Board meeting"));
        QCOMPARE(decoded.value("from_name").toString(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(decoded.value("body").toString().trimmed(),
                 QStringLiteral("Room 4\r\nBring slides\r\n\r\nThis alarm has been triggered "
                                "past its time.\r\nIts scheduled time was : Sunday, 2 June 2024 "
                                "at 10:00:00"));
        const QJsonArray attachments = decoded.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.first().toObject().value("filename").toString(),
                 QStringLiteral("agenda.txt"));
        QCOMPARE(record.LastMessage, QString());
        // A late mail alone shows no popup.
        QVERIFY(openWindows<TfrmPopup>().isEmpty());
    }

    // The server is set to refuse the recipient "nobody", so the failure comes back from the
    // server after the firing has returned.
    void aMailThatFailsLaterReachesLastMessage() {
        SmtpTestServer::Options options;
        options.reject = QStringLiteral("nobody");
        SmtpTestServer server(options);
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        Organizer organizer;
        Settings::Instance().SetMailSender(server.hostPort(), QString(),
                                           QStringLiteral("me@example.com"));
        // Alarms.dat may hold an identifier twice: the failure goes to the alarm that fired.
        TAlarm twin = makeAlarm(QStringLiteral("Twin"), Daily);
        twin.Active = false;
        twin.UniqueID = QStringLiteral("0000FEED");
        // The inactive twin is added first under the same identifier as the alarm that fires.
        const TAlarm& twinRecord = organizer.add(twin);

        TAlarm alarm = makeAlarm(QStringLiteral("Report"), Daily);
        alarm.Methods = MethodEMail;
        alarm.EMailOption = QStringLiteral("nobody@example.com");
        alarm.UniqueID = QStringLiteral("0000FEED");
        TAlarm& record = fire(organizer, alarm, false);
        // The fired alarm is selected so the detail panel's refresh can be checked when the late
        // failure arrives.
        organizer.page().lvAlarms->setCurrentIndex(organizer.page().SortedRows()->index(0, 0));
        QCOMPARE(organizer.page().SelectedAlarm(), &record);

        const QString refused = QStringLiteral(
            "550 5.1.1 <nobody@example.com>: Recipient address rejected: no such user here");
        // The server's refusal text is written into LastMessage as it arrives, well after fire()
        // has returned.
        QTRY_COMPARE_WITH_TIMEOUT(record.LastMessage, refused, 30000);
        // The detail panel of the selected alarm shows it at once.
        QVERIFY(
            organizer.page().lblAlarmLast->text().endsWith(QStringLiteral(" (") + refused + u')'));
        QVERIFY(server.mails().isEmpty());
        // Although the twin comes first in the list under the same identifier, its LastMessage
        // stays empty.
        QCOMPARE(twinRecord.LastMessage, QString());
    }

    // Markup in the name and description must show as written, in a top-level popup that stays
    // above other windows.
    void namesAndTextsShowAsPlainText() {
        Organizer organizer;
        TAlarm alarm = makeAlarm(QStringLiteral("<i>Tags</i> & <b>more</b>"), Daily);
        alarm.Description = QStringLiteral("<a href='x'>link</a>");
        fire(organizer, alarm, false);
        TfrmPopup* popup = openWindows<TfrmPopup>().value(0);
        QVERIFY(popup);
        QCOMPARE(popup->lblAlarmName->textFormat(), Qt::PlainText);
        QCOMPARE(popup->lblAlarmName->text(), QStringLiteral("<i>Tags</i> & <b>more</b>"));
        QCOMPARE(popup->mmoAlarmDesc->toPlainText(), QStringLiteral("<a href='x'>link</a>"));
        QVERIFY(popup->isWindow());
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    }
};

// QTEST_MAIN creates the application object that the widgets and windows in these tests need.
QTEST_MAIN(TestAlarmActions)
#include "tst_alarm_actions.moc"
