#include "shell/OrganizerData.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "news/NewsFile.h"
#include "notes/NoteFile.h"
#include "shell/Settings.h"
#include "storage/AtomicFile.h"
#include "storage/Clock.h"
#include "storage/DataFileBytes.h"
#include "storage/DataFileError.h"
#include "storage/DataFolder.h"
#include "storage/FileContentCheck.h"
#include "storage/IniFileBuilder.h"
#include "tasks/TaskFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// An empty value cannot name a file, so it means the default; a relative one is taken from the
// data folder, where the program's files have always been.
QString ReadFilePath(const Settings& settings, Settings::DataFile file, const QString& name) {
    const QString path = settings.DataFilePathSetting(file);
    if (path.isEmpty())
        return DataFilePath(name);
    return QDir::isAbsolutePath(path) ? path : DataFilePath(path);
}

bool IsTooLargeToLoad(const QString& path) {
    const QFileInfo info(ResolveSymbolicLinks(path));
    return info.isFile() && info.size() > kMaxDataFileSize;
}

constexpr QByteArrayView LoadMark("\r\n[FlushCache]\r\nFlush=Flush\r\n");

// Once everything a save would write was fed to file: whether the file holds exactly that, or
// that with the "FlushCache" section its load added at the end (the load's rewrite of a file
// the program wrote), or something else.
OrganizerData::FileState StateAfter(FileContentCheck& file) {
    const std::optional<QByteArray> rest = file.Rest(LoadMark.size());
    if (!rest)
        return OrganizerData::Changed;
    if (rest->isEmpty())
        return OrganizerData::Unchanged;
    return *rest == LoadMark ? OrganizerData::LoadMarked : OrganizerData::Changed;
}

// The state of the file against what write makes, compared block by block as it is made.
OrganizerData::FileState StateOf(const QString& path,
                                 const std::function<void(IniFileBuilder&)>& write) {
    FileContentCheck file(path);
    IniFileBuilder made([&file](QByteArrayView block) { file.Feed(block); });
    write(made);
    made.Finish();
    return StateAfter(file);
}

OrganizerData::FileState StateOf(const QString& path, const QByteArray& bytes) {
    FileContentCheck file(path);
    file.Feed(bytes);
    return StateAfter(file);
}

// Cuts the load's mark off a file that is otherwise what a save would write, so that it ends the
// run as a save leaves it. The records are not written again, only the length changes, and
// either length is a whole file if the machine stops half-way.
bool DropLoadMark(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < LoadMark.size())
        return false;
    return file.resize(file.size() - LoadMark.size()) && ::fdatasync(file.handle()) == 0;
}

QString TextOf(const std::exception& error) {
    if (const auto* dataError = dynamic_cast<const DataFileError*>(&error))
        return dataError->text();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void OrganizerData::ReadSettings(const Settings& settings) {
    TaskFilePath = ReadFilePath(settings, Settings::TaskFile, FileName(Tasks));
    AppointmentFilePath = ReadFilePath(settings, Settings::AppointmentFile, FileName(Appointments));
    NoteFilePath = ReadFilePath(settings, Settings::NoteFile, FileName(Notes));
    AlarmFilePath = ReadFilePath(settings, Settings::AlarmFile, FileName(Alarms));
    NewsFilePath = ReadFilePath(settings, Settings::NewsFile, FileName(News));
}

void OrganizerData::ReadSettings(PreferenceStore& store) {
    Q_UNUSED(store);
    ReadSettings(Settings::Instance());
}

ItemStoreSignals* OrganizerData::Store(Kind kind) {
    switch (kind) {
    case Tasks:
        return &TaskItems;
    case Appointments:
        return &AppointmentItems;
    case Notes:
        return &NoteItems;
    case Alarms:
        return &AlarmItems;
    case News:
    case KindCount:
        break;
    }
    return nullptr;
}

namespace {

struct LoadStep {
    OrganizerData::Kind kind;
    void (OrganizerData::*load)();
    const char* what;
};

constexpr LoadStep kLoadSteps[] = {
    {OrganizerData::Tasks, &OrganizerData::LoadTasks, "tasks"},
    {OrganizerData::Appointments, &OrganizerData::LoadAppointments, "appointments"},
    {OrganizerData::Notes, &OrganizerData::LoadNotes, "notes"},
    {OrganizerData::Alarms, &OrganizerData::LoadAlarms, "alarms"},
    {OrganizerData::News, &OrganizerData::LoadNews, "news sites"},
};
constexpr std::size_t kLoadStepCount = std::size(kLoadSteps);

} // namespace

// The files are independent of each other and each load fills only its own list, so they load
// side by side: a thread of their own takes them one after the other from the start, and the
// caller of LoadAll() takes the next one not yet begun until none is left. With tens of
// thousands of items most of a load is the processor parsing and the kernel handing out fresh
// memory, which then overlaps the building of the windows and uses a second core.
class OrganizerData::Loading {
public:
    explicit Loading(OrganizerData& data) : m_data(data) {
        // Should no thread be had, the caller of LoadAll() does it all.
        m_thread = std::async(std::launch::async | std::launch::deferred, [this] { run(); });
    }
    ~Loading() {
        if (m_thread.valid())
            m_thread.wait();
    }

    QStringList Finish() {
        run();
        m_thread.get();
        QStringList errors;
        for (const QString& error : m_errors)
            if (!error.isEmpty())
                errors << error;
        return errors;
    }

private:
    void run() {
        for (std::size_t step; (step = m_next.fetch_add(1)) < kLoadStepCount;)
            m_errors[step] = m_data.loadStep(step);
    }

    OrganizerData& m_data;
    std::atomic<std::size_t> m_next{0};
    std::array<QString, kLoadStepCount> m_errors; // in the order of the steps, as a user reads
    std::future<void> m_thread;
};

OrganizerData::OrganizerData() = default;
OrganizerData::~OrganizerData() = default;

void OrganizerData::StartLoading() {
    if (m_loading)
        return;
    // What saves killed half-way in an earlier run left beside the files goes first.
    RemoveSaveLeftovers(
        {TaskFilePath, AppointmentFilePath, NoteFilePath, AlarmFilePath, NewsFilePath});
    // Whatever shows a list lets go of its records before they are freed, and hears of the new
    // ones once every file is in: a view that shows several kinds never sees half a load.
    for (const LoadStep& step : kLoadSteps)
        if (ItemStoreSignals* store = Store(step.kind))
            store->BeginReset();
    m_loading = std::make_unique<Loading>(*this);
}

QStringList OrganizerData::LoadAll() {
    StartLoading();
    const std::unique_ptr<Loading> loading = std::move(m_loading);
    const QStringList errors = loading->Finish();
    for (const LoadStep& step : kLoadSteps)
        if (ItemStoreSignals* store = Store(step.kind))
            store->EndReset();
    return errors;
}

QString OrganizerData::loadStep(std::size_t index) {
    const LoadStep& step = kLoadSteps[index];
    try {
        (this->*step.load)();
    } catch (const FileTooLargeError& error) {
        return QStringLiteral("%1 No %2 are saved to it either, so that none is lost.")
            .arg(error.text(), QLatin1String(step.what));
    } catch (const std::exception& error) {
        return QStringLiteral("%1 The %2 read so far are kept; before the file is next saved, it "
                              "is kept beside it as \"%3.unreadable-<date-time>\".")
            .arg(TextOf(error), QLatin1String(step.what),
                 QFileInfo(FilePath(step.kind)).fileName());
    }
    return {};
}

QStringList OrganizerData::SaveAll() {
    static constexpr void (OrganizerData::*saves[])() = {
        &OrganizerData::SaveTasks, &OrganizerData::SaveAppointments, &OrganizerData::SaveAlarms,
        &OrganizerData::SaveNotes, &OrganizerData::SaveNews};
    QStringList errors;
    for (const auto saveKind : saves) {
        try {
            (this->*saveKind)();
        } catch (const std::exception& error) {
            errors << TextOf(error);
        }
    }
    return errors;
}

QStringList OrganizerData::SaveChanged() {
    static constexpr std::pair<Kind, void (OrganizerData::*)()> saves[] = {
        {Tasks, &OrganizerData::SaveTasks},
        {Appointments, &OrganizerData::SaveAppointments},
        {Alarms, &OrganizerData::SaveAlarms},
        {Notes, &OrganizerData::SaveNotes},
        {News, &OrganizerData::SaveNews}};
    QStringList errors;
    for (const auto& [kind, saveKind] : saves) {
        try {
            const FileState state = StateOfFile(kind);
            if (state == Changed || (state == LoadMarked && !DropLoadMark(FilePath(kind))))
                (this->*saveKind)();
        } catch (const std::exception& error) {
            errors << TextOf(error);
        }
    }
    return errors;
}

void OrganizerData::LeaveRecordsToTheSystem() {
    // Never freed, on purpose: see the declaration.
    static_cast<void>(new TTaskList(std::move(TaskList)));
    static_cast<void>(new TAppointmentList(std::move(AppointmentList)));
    static_cast<void>(new TNoteList(std::move(NoteList)));
    static_cast<void>(new TAlarmList(std::move(AlarmList)));
}

bool OrganizerData::HasChanges(Kind kind) const {
    return StateOfFile(kind) == Changed;
}

OrganizerData::FileState OrganizerData::StateOfFile(Kind kind) const {
    if (m_partlyRead[kind])
        return Changed;
    // The same bytes as the savers write (tests hold the two together).
    switch (kind) {
    case Tasks:
        return StateOf(TaskFilePath, [this](IniFileBuilder& file) {
            TaskFile().Write(file, TaskList,
                             {TaskNameLists.InChargeNames, TaskNameLists.CategoryNames});
        });
    case Appointments:
        return StateOf(AppointmentFilePath, [this](IniFileBuilder& file) {
            AppointmentFile().Write(
                file, AppointmentList,
                {AppointmentNameLists.WithWhoNames, AppointmentNameLists.WhereNames});
        });
    case Notes:
        return StateOf(NoteFilePath,
                       [this](IniFileBuilder& file) { NoteFile().Write(file, NoteList, {}); });
    case Alarms:
        return StateOf(AlarmFilePath,
                       [this](IniFileBuilder& file) { AlarmFile().Write(file, AlarmList, {}); });
    case News:
    case KindCount:
        break;
    }
    return StateOf(NewsFilePath, NewsFileBytes(NewsList));
}

template <class LoadFn>
void OrganizerData::load(Kind kind, LoadFn&& loadFile) {
    try {
        loadFile();
    } catch (...) {
        m_partlyRead[kind] = true;
        throw;
    }
    m_partlyRead[kind] = false;
}

template <class SaveFn>
void OrganizerData::save(Kind kind, SaveFn&& saveFile) {
    if (m_partlyRead[kind]) {
        const QString& path = FilePath(kind);
        // A file too large to be loaded was never read: what is in memory is not its content.
        if (IsTooLargeToLoad(path))
            throw DataFileError(
                QStringLiteral("%1 was not saved: it is too large to be loaded, and a save would "
                               "replace it with only what this run holds. Make it smaller or "
                               "move it away, then start the program again.")
                    .arg(QDir::toNativeSeparators(path)));
        try {
            KeepCopyBeside(path, KeptCopyPath(path, QStringLiteral("unreadable")));
        } catch (const DataFileError& error) {
            throw DataFileError(QStringLiteral("%1 was not saved, so that the part of it that "
                                               "could not be read is not lost: %2")
                                    .arg(QDir::toNativeSeparators(path), error.text()));
        }
        m_partlyRead[kind] = false;
    }
    saveFile();
    ++m_saves[kind];
}

void OrganizerData::LoadTasks() {
    TaskList.clear();
    TaskNameLists = TaskNames();
    load(Tasks, [this] { ::LoadTasks(TaskList, TaskNameLists, TaskFilePath); });
}

void OrganizerData::LoadAppointments() {
    AppointmentList.clear();
    AppointmentNameLists = AppointmentNames();
    load(Appointments, [this] {
        ::LoadAppointments(AppointmentList, AppointmentNameLists, AppointmentFilePath);
    });
}

void OrganizerData::LoadNotes() {
    NoteList.clear();
    load(Notes, [this] { ::LoadNotes(NoteList, NoteFilePath); });
}

void OrganizerData::LoadAlarms() {
    AlarmList.clear();
    load(Alarms, [this] { ::LoadAlarms(AlarmList, AlarmFilePath); });
}

void OrganizerData::LoadNews() {
    NewsList = NewsSites();
    load(News, [this] { ::LoadNews(NewsList, NewsFilePath); });
}

void OrganizerData::SaveTasks() {
    save(Tasks, [this] { ::SaveTasks(TaskList, TaskNameLists, TaskFilePath); });
}

void OrganizerData::SaveAppointments() {
    save(Appointments, [this] {
        ::SaveAppointments(AppointmentList, AppointmentNameLists, AppointmentFilePath);
    });
}

void OrganizerData::SaveNotes() {
    save(Notes, [this] { ::SaveNotes(NoteList, NoteFilePath); });
}

void OrganizerData::SaveAlarms() {
    save(Alarms, [this] { ::SaveAlarms(AlarmList, AlarmFilePath); });
}

void OrganizerData::SaveNews() {
    save(News, [this] { ::SaveNews(NewsList, NewsFilePath); });
}

const QString& OrganizerData::FilePath(Kind kind) const {
    switch (kind) {
    case Tasks:
        return TaskFilePath;
    case Appointments:
        return AppointmentFilePath;
    case Notes:
        return NoteFilePath;
    case Alarms:
        return AlarmFilePath;
    case News:
    case KindCount:
        break;
    }
    return NewsFilePath;
}

QString OrganizerData::FileName(Kind kind) {
    switch (kind) {
    case Tasks:
        return QStringLiteral("Tasks.dat");
    case Appointments:
        return QStringLiteral("Appointments.dat");
    case Notes:
        return QStringLiteral("Notes.dat");
    case Alarms:
        return QStringLiteral("Alarms.dat");
    case News:
    case KindCount:
        break;
    }
    return QStringLiteral("News.dat");
}
