#pragma once

#include "alarms/Alarm.h"
#include "appointments/AppointmentFile.h"
#include "news/NewsFile.h"
#include "notes/Note.h"
#include "storage/ItemStore.h"
#include "tasks/TaskFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class PreferenceStore;
class Settings;

// The item lists as the program shares them: every change goes through the store, which
// announces it (AlarmStore comes with the alarm record).
using TaskStore = ItemStore<TTask>;
using AppointmentStore = ItemStore<TAppointment>;
using NoteStore = ItemStore<TNotes>;

// The organizer's items as the main window keeps them for the whole run: the four item lists,
// the name lists, the news sites, and where each lives on disk.
//
// Everything that changes a list while the program runs (a page, an editor, the alarm pass) goes
// through its store (TaskItems, AppointmentItems, NoteItems, AlarmItems), so that whatever shows
// the records hears of it; the lists themselves are there for the loaders and the savers.
//
// A file that could not be read completely (unreadable, cut short by a NUL byte, a failure
// part-way) keeps what was read in memory and is marked partly read. Before any save replaces
// such a file, the original is kept beside it as "<name>.unreadable-<date-time>", so nothing
// that was not read is ever lost.
//
// The end of the run writes only the files whose content changed: what a save would write is
// compared with what the file holds, so a change reaches its file however it was made. An
// unchanged file only loses the "FlushCache" mark its load added, so it ends the run with the
// bytes a save would leave, in the same inode.
class OrganizerData {
public:
    enum Kind { Tasks, Appointments, Notes, Alarms, News, KindCount };

    // Reads the data file paths ("TaskFilename" and so on under the program key; default the
    // data folder followed by the file's name).
    void ReadSettings(const Settings& settings);
    // The same, for a caller that holds a store (every store reads the one settings file).
    void ReadSettings(PreferenceStore& store);

    // Loads every file in the start-up order: Tasks, Appointments, Notes, Alarms, News. Never
    // raises: returns one text per file that failed, for the caller to show once. Each store
    // announces its list as loaded anew, once every file is in.
    QStringList LoadAll();
    // Starts that load on a thread of its own, so that the caller can build its windows
    // meanwhile; LoadAll() then loads what is left alongside it and waits for the rest. Until
    // LoadAll() returns, nothing may read or change the lists.
    void StartLoading();
    // Saves every file in the shut-down order: Tasks, Appointments, Alarms, Notes, News. Tries
    // every file; returns one text per file that failed.
    QStringList SaveAll();
    // The same for the files whose content changed (HasChanges); from the others only the
    // load's mark is cut off.
    QStringList SaveChanged();
    // For the very end of the process, after the last save: the records are handed to the
    // system, which takes the process's memory back at once, instead of being freed one by one
    // (most of the exit with tens of thousands of them). The lists are empty afterwards, so
    // nothing may be saved from them any more.
    void LeaveRecordsToTheSystem();
    // What the file holds against what a save of the kind would write: the same bytes, the same
    // with the mark its load left ("FlushCache") at the end, or anything else. A partly read
    // file always counts as changed, so that its save keeps the original beside it.
    enum FileState { Unchanged, LoadMarked, Changed };
    FileState StateOfFile(Kind kind) const;
    bool HasChanges(Kind kind) const;

    // Single kinds; they raise DataFileError.
    void LoadTasks();
    void LoadAppointments();
    void LoadNotes();
    void LoadAlarms();
    void LoadNews();
    void SaveTasks();
    void SaveAppointments();
    void SaveNotes();
    void SaveAlarms();
    void SaveNews();

    bool IsPartlyRead(Kind kind) const { return m_partlyRead[kind]; }
    // How many times the kind's file was written in this run (tells whether it was saved since).
    quint64 SaveCount(Kind kind) const { return m_saves[kind]; }
    const QString& FilePath(Kind kind) const;
    static QString FileName(Kind kind); // "Tasks.dat" and so on

    QString TaskFilePath;
    QString AppointmentFilePath;
    QString NoteFilePath;
    QString AlarmFilePath;
    QString NewsFilePath;

    TTaskList TaskList;
    TaskNames TaskNameLists;
    TAppointmentList AppointmentList;
    AppointmentNames AppointmentNameLists;
    TNoteList NoteList;
    TAlarmList AlarmList;
    NewsSites NewsList; // the News page's sites (not named News: that is a Kind)

    // After the lists, which they wrap.
    TaskStore TaskItems{TaskList};
    AppointmentStore AppointmentItems{AppointmentList};
    NoteStore NoteItems{NoteList};
    AlarmStore AlarmItems{AlarmList};

    // The store of a kind (nullptr for News, which has none).
    ItemStoreSignals* Store(Kind kind);

    OrganizerData();
    ~OrganizerData();
    OrganizerData(const OrganizerData&) = delete;
    OrganizerData& operator=(const OrganizerData&) = delete;

private:
    class Loading;
    // One file's load; the text for the user if it failed.
    QString loadStep(std::size_t step);

    template <class LoadFn>
    void load(Kind kind, LoadFn&& loadFile);
    template <class SaveFn>
    void save(Kind kind, SaveFn&& saveFile);

    bool m_partlyRead[KindCount] = {};
    quint64 m_saves[KindCount] = {};
    // Last: a load under way ends before the lists it fills go.
    std::unique_ptr<Loading> m_loading;
};
