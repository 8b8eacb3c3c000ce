/*
 * Provides the file helpers around atomic saves on a POSIX system. WriteFileAtomically hands the
 * bytes to AtomicFileWriter. The other functions follow symbolic links, detect files made
 * read-only, sync a folder after a rename or link, keep a timestamped copy beside a data file, and
 * clear temporary files that a killed save left behind. The cleanup reads /proc to learn which
 * files any process still holds open, and it removes nothing when that cannot be determined.
 */
#include "storage/AtomicFile.h"

#include "storage/AtomicFileWriter.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isSaveLeftoverName(const QString& name, const QString& dataFileName) {
    // Accepts only the data file name, then ".tmp-", then exactly six ASCII letters or digits. For
    // "notes.dat", "notes.dat.tmp-a1B2c3" matches, but "notes.dat.tmp-a1b2" and a tail containing
    // a dot do not.
    const QString prefix = dataFileName + QStringLiteral(".tmp-");
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

using FileId = std::pair<dev_t, ino_t>;

// Every file some process has open, as far as /proc shows it; false when it cannot be told.
bool openFiles(std::set<FileId>& files) {
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return false;
    bool sawSelf = false;
    while (const dirent* process = ::readdir(processes)) {
        const char* name = process->d_name;
        // Only entries of /proc whose names start with a digit are treated as processes; the
        // others are skipped.
        if (name[0] < '0' || name[0] > '9')
            continue;
        const QByteArray folder = QByteArray("/proc/") + name + "/fd";
        DIR* descriptors = ::opendir(folder.constData());
        if (!descriptors)
            continue; // gone meanwhile, or another user's
        // The set is reported usable only if this process's own descriptor folder was readable.
        // Otherwise the caller treats the open files as unknown.
        sawSelf = sawSelf || ::getpid() == QByteArray(name).toInt();
        while (const dirent* descriptor = ::readdir(descriptors)) {
            if (descriptor->d_name[0] == '.')
                continue;
            struct stat info {};
            // stat follows each descriptor entry to the open file itself. Files are therefore
            // matched by device and inode rather than by path, and a renamed open file is still
            // recognised.
            if (::stat((folder + '/' + descriptor->d_name).constData(), &info) == 0)
                files.insert({info.st_dev, info.st_ino});
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return sawSelf;
}

} // namespace

void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // some file systems do not let a folder be opened; the rename has happened
    ::fsync(fd);
    ::close(fd);
}

QString ResolveSymbolicLinks(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    // The kernel's own limit on links in a row; a loop ends here and the save then fails.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QByteArray name = QFile::encodeName(current);
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        // If the read fails, or the target fills the whole 4096-byte buffer and may be cut off,
        // the walk stops at the current link.
        if (length <= 0 || length >= target.size())
            return current;
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        current = QDir::cleanPath(
            QDir::isAbsolutePath(next) ? next : info.absolutePath() + QLatin1Char('/') + next);
    }
    return current;
}

bool IsReadOnlyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The permission bits first: the superuser may write anywhere, but a file with no write
    // permission left was made read-only on purpose.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Some write bit is set, so access asks whether this process may actually write. Only a
    // permission refusal (EACCES) counts as read-only; other errors, such as EROFS on a read-only
    // mount, return false.
    return ::access(name.constData(), W_OK) != 0 && errno == EACCES;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFileWriter file(path);
    file.Write(bytes);
    file.Commit();
}

void KeepCopyBeside(const QString& path, const QString& copyPath) {
    // A hard link to a symbolic link would follow the file's next version: link its target.
    const QString source = ResolveSymbolicLinks(path);
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(copyPath);
    // link fails when copyPath already exists, so an existing file under that name is never
    // overwritten.
    if (::link(from.constData(), to.constData()) == 0) {
        SyncFolder(QFileInfo(copyPath).absolutePath());
        return;
    }
    const int linkError = errno;
    // ENOENT can also mean the copy's folder is missing, so the source is checked before returning
    // silently.
    if (linkError == ENOENT && !QFile::exists(source))
        return; // nothing to keep
    // Errors other than EEXIST, such as a file system without hard links, fall back to a plain
    // copy. A taken name goes straight to the error.
    if (linkError != EEXIST && QFile::copy(source, copyPath))
        return;
    throw DataFileError(QStringLiteral("Cannot keep a copy of %1 as %2 (%3).")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copyPath),
                                 errorText(linkError)));
}

QString KeptCopyPath(const QString& path, const QString& what) {
    const QString base = path + QLatin1Char('.') + what + QLatin1Char('-') +
                         ToQDateTime(Clock::Now()).toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = base;
    // isSymLink is checked too because exists follows links, so a dangling link would otherwise
    // look like a free name. If the base name and base-2 are both taken, the result ends in -3.
    for (int n = 2; QFileInfo(copy).exists() || QFileInfo(copy).isSymLink(); ++n)
        copy = base + QLatin1Char('-') + QString::number(n);
    return copy;
}

QStringList RemoveSaveLeftovers(const QStringList& dataFiles) {
    QStringList candidates;
    for (const QString& dataFile : dataFiles) {
        for (const QString& place :
             {QFileInfo(dataFile).absoluteFilePath(), ResolveSymbolicLinks(dataFile)}) {
            const QFileInfo info(place);
            const QDir folder = info.absoluteDir();
            const QStringList names =
                folder.entryList({info.fileName() + QStringLiteral(".tmp-*")},
                                 QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
            for (const QString& name : names) {
                const QString candidate = folder.filePath(name);
                if (isSaveLeftoverName(name, info.fileName()) &&
                    !QFileInfo(candidate).isSymLink() && !candidates.contains(candidate))
                    candidates << candidate;
            }
        }
    }
    QStringList removed;
    std::set<FileId> open;
    // The folders are listed first, so /proc is scanned only when there is something to remove.
    if (candidates.isEmpty() || !openFiles(open))
        return removed; // without /proc nobody can tell what is still being written
    for (const QString& candidate : candidates) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(candidate);
        // lstat is called again just before unlinking, because the entry may have changed since
        // the listing. A file that any process still has open is skipped.
        if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            open.contains({info.st_dev, info.st_ino}))
            continue;
        if (::unlink(name.constData()) == 0)
            removed << candidate;
    }
    return removed;
}
