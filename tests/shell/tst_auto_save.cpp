/*
 * Tests that AutoSave writes each kind's whole file once per event-loop turn after changes made
 * through that kind's store. Changes go through Append, RemoveAt, Move or NotifyChanged. Results
 * are checked with SaveCount and by reloading the files into a fresh OrganizerData. Other tests
 * check that a file its page already saved is not written again, and that loading does not count
 * as a change. The last test checks that SaveFailed is emitted once for each run of failures. init
 * fixes the clock for every test, and cleanup resets it.
 */
#include "OrganizerFiles.h"
#include "TestEnvironment.h"

#include "shell/AutoSave.h"
#include "storage/Clock.h"

#include <QSignalSpy>
#include <QtTest>

// What a change through a store leaves on disk: the whole file, saved once per turn of the event
// loop, and a failure told once.
class TestAutoSave : public QObject {
    Q_OBJECT

    // Adds one record named name to the kind's list through its store.
    static void add(OrganizerData& data, OrganizerData::Kind kind, const QString& name) {
        // The id is the name's hash as eight zero-padded hex digits, so a hash of 0xabc gives
        // "00000abc". The same name always gives the same id.
        const QString id = QStringLiteral("%1").arg(qHash(name), 8, 16, QLatin1Char('0'));
        switch (kind) {
        case OrganizerData::Tasks: {
            auto task = std::make_unique<TTask>();
            task->Name = name;
            task->UniqueID = id;
            data.TaskItems.Append(std::move(task));
            break;
        }
        case OrganizerData::Appointments: {
            auto appointment = std::make_unique<TAppointment>();
            appointment->Name = name;
            appointment->UniqueID = id;
            data.AppointmentItems.Append(std::move(appointment));
            break;
        }
        case OrganizerData::Notes: {
            auto note = std::make_unique<TNotes>();
            note->Name = name;
            note->UniqueID = id;
            data.NoteItems.Append(std::move(note));
            break;
        }
        // Alarms, and any other kind value, land here.
        default: {
            auto alarm = std::make_unique<TAlarm>();
            alarm->Name = name;
            alarm->UniqueID = id;
            data.AlarmItems.Append(std::move(alarm));
            break;
        }
        }
    }

    // The names the kind's file holds, read back by a fresh load.
    static QStringList namesOnDisk(const TestEnvironment& env, OrganizerData::Kind kind) {
        // A separate OrganizerData, so the names come from the file on disk and not from the
        // memory under test.
        OrganizerData data;
        UseDataFolder(data, env);
        data.LoadAll();
        return NamesOf(data, kind);
    }

private slots:
    // A fixed clock, so any time a store stamps is the same on every run.
    void init() { Clock::Set(EncodeDate(2024, 3, 10) + EncodeTime(8, 30)); }
    void cleanup() { Clock::Reset(); }

    void everyKindOfChangeIsOnDiskAfterOneTurn_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("tasks") << int(OrganizerData::Tasks);
        QTest::newRow("appointments") << int(OrganizerData::Appointments);
        QTest::newRow("notes") << int(OrganizerData::Notes);
        QTest::newRow("alarms") << int(OrganizerData::Alarms);
    }
    void everyKindOfChangeIsOnDiskAfterOneTurn() {
        QFETCH(int, kind);
        const auto k = OrganizerData::Kind(kind);
        TestEnvironment env;
        OrganizerData data;
        UseDataFolder(data, env);
        data.LoadAll();
        AutoSave autoSave(data);

        // Added: three in one turn make one write.
        add(data, k, QStringLiteral("one"));
        add(data, k, QStringLiteral("two"));
        add(data, k, QStringLiteral("three"));
        // Still zero straight after three Appends: the write is deferred, not done inside Append.
        QCOMPARE(data.SaveCount(k), 0u);
        // QTRY_COMPARE turns the event loop. Landing on exactly 1 shows the three changes were
        // merged into one write.
        QTRY_COMPARE(data.SaveCount(k), 1u);
        QCOMPARE(namesOnDisk(env, k), (QStringList{"one", "two", "three"}));

        // Removed, moved.
        switch (k) {
        case OrganizerData::Tasks:
            // Worked through: [one, two, three] after RemoveAt(1) is [one, three], and Move(1, 0)
            // then gives [three, one]. Both changes come in one turn and make one more write.
            data.TaskItems.RemoveAt(1);
            data.TaskItems.Move(1, 0);
            break;
        case OrganizerData::Appointments:
            data.AppointmentItems.RemoveAt(1);
            data.AppointmentItems.Move(1, 0);
            break;
        case OrganizerData::Notes:
            data.NoteItems.RemoveAt(1);
            data.NoteItems.Move(1, 0);
            break;
        default:
            data.AlarmItems.RemoveAt(1);
            data.AlarmItems.Move(1, 0);
            break;
        }
        QTRY_COMPARE(data.SaveCount(k), 2u);
        QCOMPARE(namesOnDisk(env, k), (QStringList{"three", "one"}));
        // After the write nothing is left pending.
        QVERIFY(!autoSave.HasUnsaved());
    }

    void aRecordChangedInPlaceIsSaved() {
        // The Alarms page's check box: a field changed and announced.
        TestEnvironment env;
        OrganizerData data;
        UseDataFolder(data, env);
        data.LoadAll();
        AutoSave autoSave(data);
        add(data, OrganizerData::Alarms, QStringLiteral("Tea"));
        // Flushes the add now, so the flipped field below is the only unsaved change.
        autoSave.SaveChanged();
        TAlarm* alarm = data.AlarmItems.At(0);
        alarm->Active = !alarm->Active;
        const bool active = alarm->Active;
        // The field was changed in place. This announcement is what tells the store, and so
        // AutoSave, that the record changed.
        data.AlarmItems.NotifyChanged(alarm);
        QTRY_VERIFY(!autoSave.HasUnsaved());

        OrganizerData again;
        UseDataFolder(again, env);
        again.LoadAll();
        // AlarmList on the reloaded data shows whether the flipped value reached the file.
        QCOMPARE(again.AlarmList.at(0).Active, active);
    }

    void aFileItsPageSavedIsNotWrittenAgain() {
        TestEnvironment env;
        OrganizerData data;
        UseDataFolder(data, env);
        data.LoadAll();
        AutoSave autoSave(data);
        add(data, OrganizerData::Notes, QStringLiteral("Shopping"));
        // The page saves the file itself. The two event-loop turns give AutoSave its chance to
        // act, and a count still at 1 shows it did not write the file again.
        data.SaveNotes();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(data.SaveCount(OrganizerData::Notes), 1u);
        // Nothing else was touched.
        for (auto other :
             {OrganizerData::Tasks, OrganizerData::Appointments, OrganizerData::Alarms})
            QCOMPARE(data.SaveCount(other), 0u);
    }

    void loadingIsNotAChange() {
        TestEnvironment env;
        TestEnvironment::writeFile(env.path(QStringLiteral("Notes.dat")),
                                   "[General]\r\nCount=1\r\n[Notes1]\r\nName=Kept\r\n");
        OrganizerData data;
        UseDataFolder(data, env);
        // AutoSave is attached before LoadAll, so it sees the load's notifications and must not
        // treat them as changes.
        AutoSave autoSave(data);
        data.LoadAll();
        QCoreApplication::processEvents();
        QVERIFY(!autoSave.HasUnsaved());
        for (int k = 0; k < OrganizerData::KindCount; ++k)
            QCOMPARE(data.SaveCount(OrganizerData::Kind(k)), 0u);
    }

    void aFailingSaveIsToldOnceUntilOneSucceeds() {
        TestEnvironment env;
        OrganizerData data;
        UseDataFolder(data, env);
        data.LoadAll();
        // A folder where the file should be: every save fails.
        QFile::remove(data.AlarmFilePath);
        QVERIFY(QDir().mkpath(data.AlarmFilePath));
        AutoSave autoSave(data);
        QSignalSpy failed(&autoSave, &AutoSave::SaveFailed);

        add(data, OrganizerData::Alarms, QStringLiteral("first"));
        autoSave.SaveChanged();
        add(data, OrganizerData::Alarms, QStringLiteral("second"));
        autoSave.SaveChanged();
        // Two failing saves, but only one signal.
        QCOMPARE(failed.count(), 1);
        // The signal's first argument names the file that failed.
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("Alarms.dat")));

        // Once the way is clear, the next change saves everything in memory.
        QVERIFY(QDir(data.AlarmFilePath).removeRecursively());
        add(data, OrganizerData::Alarms, QStringLiteral("third"));
        autoSave.SaveChanged();
        // The save that succeeds writes the whole list from memory, including the two records
        // whose saves failed.
        QCOMPARE(namesOnDisk(env, OrganizerData::Alarms),
                 (QStringList{"first", "second", "third"}));

        // And a new failure is told again.
        QFile::remove(data.AlarmFilePath);
        QVERIFY(QDir().mkpath(data.AlarmFilePath));
        add(data, OrganizerData::Alarms, QStringLiteral("fourth"));
        autoSave.SaveChanged();
        // After a success, the next failure counts as new and is signalled again.
        QCOMPARE(failed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAutoSave)
#include "tst_auto_save.moc"
