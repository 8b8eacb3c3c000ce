#include "storage/AtomicFile.h"

#include "storage/DataFileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void fail(const QString& path, const QString& what, int error) {
    throw DataFileError(QStringLiteral("Cannot write %1: %2 (%3).")
                            .arg(QDir::toNativeSeparators(path), what, errorText(error)));
}

// Writes all of bytes to fd; a write that stores fewer bytes is retried for the rest, and one
// that stores nothing or fails is an error.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(path, QStringLiteral("writing failed"), errno);
        }
        if (written == 0)
            fail(path, QStringLiteral("the disk took no more data"), ENOSPC);
        data += written;
        left -= written;
    }
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // some file systems do not let a folder be opened; the rename has happened
    ::fsync(fd);
    ::close(fd);
}

class TemporaryFile {
public:
    explicit TemporaryFile(const QString& path) {
        m_name = QFile::encodeName(path) + ".tmp-XXXXXX";
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            fail(path, QStringLiteral("cannot create a temporary file beside it"), errno);
    }
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(m_name.constData());
    }
    int fd() const { return m_fd; }
    const QByteArray& name() const { return m_name; }
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void committed() { m_committed = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_committed = false;
};

// New files get the permissions of a normal file; a replaced file keeps its own.
void copyMode(int fd, const QString& path) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    TemporaryFile temporary(path);
    copyMode(temporary.fd(), path);
    writeAll(temporary.fd(), bytes, path);
    if (::fdatasync(temporary.fd()) != 0)
        fail(path, QStringLiteral("the data could not be synced to the disk"), errno);
    if (temporary.close() != 0)
        fail(path, QStringLiteral("closing the temporary file failed"), errno);
    if (::rename(temporary.name().constData(), QFile::encodeName(path).constData()) != 0)
        fail(path, QStringLiteral("the new file could not replace the old one"), errno);
    temporary.committed();
    syncFolder(info.absolutePath());
}

void KeepCopyBeside(const QString& path, const QString& copyPath) {
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(copyPath);
    if (::link(from.constData(), to.constData()) == 0) {
        syncFolder(QFileInfo(path).absolutePath());
        return;
    }
    const int linkError = errno;
    if (linkError == ENOENT && !QFile::exists(path))
        return; // nothing to keep
    if (QFile::copy(path, copyPath))
        return;
    throw DataFileError(QStringLiteral("Cannot keep a copy of %1 as %2 (%3).")
                            .arg(QDir::toNativeSeparators(path),
                                 QDir::toNativeSeparators(copyPath), errorText(linkError)));
}
