#include "storage/AtomicFileWriter.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

const QString kSyncFailed = QStringLiteral("the data could not be synced to the disk");

// Below this a writer thread and a background sync gain nothing on what they cost to start.
constexpr qint64 kThreadsFrom = 1024 * 1024;

// A block written on the calling thread, emptied for the next one, or one with more room.
FileBlock emptied(FileBlock written, qsizetype room) {
    if (written.capacity < room) {
        FileBlock::GiveBack(std::move(written));
        return FileBlock::Take(room);
    }
    written.size = 0;
    return written;
}

[[noreturn]] void fail(const QString& path, const QString& what, int error) {
    throw DataFileError(QStringLiteral("Cannot write %1: %2 (%3).")
                            .arg(QDir::toNativeSeparators(path), what,
                                 QString::fromLocal8Bit(std::strerror(error))));
}

// New files get the permissions of a normal file; a replaced file keeps its own. Returns the
// size of the file replaced, -1 where there is none.
qint64 copyMode(int fd, const QString& path) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        return old.st_size;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return -1;
}

// The file a save replaces, held open across the rename. Freeing a large file's blocks takes
// milliseconds (more where the disk is told of every freed block); the last close does it, and
// this close happens on a thread of its own, so the save does not wait for it.
class ReplacedFile {
public:
    explicit ReplacedFile(const QByteArray& path)
        : m_fd(::open(path.constData(), O_RDONLY | O_CLOEXEC)) {}
    ~ReplacedFile() {
        if (m_fd < 0)
            return;
        try {
            std::thread([fd = m_fd] { ::close(fd); }).detach();
        } catch (const std::system_error&) {
            ::close(m_fd);
        }
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    int m_fd;
};

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path), m_target(ResolveSymbolicLinks(path)) {
    if (IsReadOnlyFile(m_target))
        throw DataFileError(
            QStringLiteral("Cannot write %1: the file is read-only, so it was left as it is. "
                           "Make it writable to save into it again.")
                .arg(QDir::toNativeSeparators(path)));
    m_temporaryName = QFile::encodeName(m_target) + ".tmp-XXXXXX";
    m_fd = ::mkostemp(m_temporaryName.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail(path, QStringLiteral("cannot create a temporary file beside it"), errno);
    m_replacedSize = copyMode(m_fd, m_target);
}

AtomicFileWriter::~AtomicFileWriter() {
    // A save given up: its threads stop before the file goes.
    m_writer.reset();
    m_syncer.reset();
    // The file stays open until it has its final name: a start-up that looks for what killed
    // saves left behind never sees it closed under its temporary name.
    if (!m_committed)
        ::unlink(m_temporaryName.constData());
    ::close(m_fd);
}

void AtomicFileWriter::Write(QByteArrayView bytes) {
    if (m_writer)
        m_writer->Wait();
    writeNow(bytes);
}

FileBlock AtomicFileWriter::WriteLater(FileBlock full, qsizetype room) {
    // Threads pay only on a large file: the first megabyte is written here.
    if (!m_writer && m_queuedBytesWritten < kThreadsFrom) {
        writeNow(QByteArrayView(full.data.get(), full.size));
        m_queuedBytesWritten += full.size;
        return emptied(std::move(full), room);
    }
    if (!m_writer) {
        try {
            m_writer = std::make_unique<BlockWriterThread>([this](QByteArrayView bytes) {
                writeNow(bytes);
                m_queuedBytesWritten += bytes.size();
                noteWritten();
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit): the block is written here.
            writeNow(QByteArrayView(full.data.get(), full.size));
            return emptied(std::move(full), room);
        }
    }
    return m_writer->Hand(std::move(full), room);
}

void AtomicFileWriter::noteWritten() {
    if (m_syncer) {
        m_syncer->Written(m_queuedBytesWritten);
        if (const int error = m_syncer->Failure())
            fail(m_path, kSyncFailed, error);
        return;
    }
    if (m_queuedBytesWritten < DataSyncThread::kStep)
        return;
    try {
        m_syncer = std::make_unique<DataSyncThread>(m_fd);
    } catch (const std::system_error&) {
        // Then the last sync does it all.
    }
}

void AtomicFileWriter::WriteLast(FileBlock last) {
    if (m_writer) {
        m_writer->HandLast(std::move(last));
        return;
    }
    writeNow(QByteArrayView(last.data.get(), last.size));
    FileBlock::GiveBack(std::move(last));
}

void AtomicFileWriter::writeNow(QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(m_path, QStringLiteral("writing failed"), errno);
        }
        if (written == 0)
            fail(m_path, QStringLiteral("the disk took no more data"), ENOSPC);
        data += written;
        left -= written;
    }
}

void AtomicFileWriter::Commit() {
    if (m_writer) {
        m_writer->Wait();
        m_writer.reset();
    }
    // The data synced so far needs no second trip to the disk: this sync, under way at the same
    // time as the one of the syncer (which starts no other), does the rest.
    if (m_syncer)
        m_syncer->Halt();
    const int syncError = ::fdatasync(m_fd) == 0 ? 0 : errno;
    const int earlierSyncError = m_syncer ? m_syncer->Stop() : 0;
    if (syncError != 0 || earlierSyncError != 0)
        fail(m_path, kSyncFailed, syncError != 0 ? syncError : earlierSyncError);
    const QByteArray target = QFile::encodeName(m_target);
    std::optional<ReplacedFile> replaced;
    if (m_replacedSize >= kThreadsFrom)
        replaced.emplace(target);
    if (::rename(m_temporaryName.constData(), target.constData()) != 0)
        fail(m_path, QStringLiteral("the new file could not replace the old one"), errno);
    m_committed = true;
    SyncFolder(QFileInfo(m_target).absolutePath());
}
