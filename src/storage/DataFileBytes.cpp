#include "storage/DataFileBytes.h"

#include "storage/DataFileError.h"
#include "storage/FileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void tooLarge(const QString& path, qint64 size) {
    const QLocale c = QLocale::c();
    throw FileTooLargeError(
        QStringLiteral("%1 is too large to be loaded: it holds %2 bytes, and a data file may "
                       "hold at most %3 (1 GiB). It was not read, and it is left as it is.")
            .arg(native(path), c.toString(size), c.toString(kMaxDataFileSize)));
}

// A large file is read into memory backed by huge pages where the kernel has them: a load with
// tens of thousands of items reads several megabytes into fresh memory, and taking each 4 KiB
// page on first touch costs more than reading the file (on virtual machines many times more).
// The buffer is asked for in whole huge pages, which the allocator maps on a huge page's
// boundary, and the kernel is told before anything is written into it. What cannot be backed
// so (a kernel without huge pages, a buffer from the heap) is read all the same.
constexpr qint64 kHugePage = qint64(2) << 20;

QByteArray bufferFor(qint64 size) {
    QByteArray bytes;
    if (size < kHugePage)
        return bytes;
    // Room for the allocator's and the array's own bookkeeping within the last huge page.
    const qint64 hugePages = (size + 256 + kHugePage - 1) / kHugePage;
    bytes.reserve(hugePages * kHugePage - 256);
    const auto start = reinterpret_cast<quintptr>(bytes.data());
    const quintptr huge = quintptr(kHugePage);
    quintptr from = start & ~(huge - 1);
    quintptr to = from + quintptr(hugePages) * huge;
    // Bookkeeping only before the text: the huge pages are the buffer's own. Else the buffer
    // came from elsewhere, and only the huge pages wholly inside it are asked for.
    if (start - from >= 4096) {
        from += huge;
        to = (start + quintptr(size)) & ~(huge - 1);
    }
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    return bytes;
}

// Everything the file holds; it may have grown or shrunk since its size was taken.
QByteArray readAll(QFile& file, qint64 size) {
    QByteArray bytes = bufferFor(size);
    if (bytes.capacity() < size)
        return file.readAll();
    bytes.resize(size);
    const qint64 read = file.read(bytes.data(), size);
    if (read < 0)
        return {};
    bytes.truncate(read);
    bytes += file.readAll();
    return bytes;
}

} // namespace

DataFileBytes DataFileFromBytes(const QString& path, const QByteArray& bytes) {
    FileBytes normal = NormaliseFileBytes(bytes);
    DataFileBytes file;
    file.path = path;
    file.utf8 = std::move(normal.utf8);
    file.cutAtNul = normal.cutAtNul;
    file.notAllUtf8 = normal.wasWindows1252;
    return file;
}

DataFileBytes ReadDataFile(const QString& path) {
    QFile file(path);
    struct stat info {};
    // A symbolic link to a file not there yet is a missing file too.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT) {
        DataFileBytes missing;
        missing.path = path;
        return missing;
    }
    if (QFileInfo(path).isDir())
        throw DataFileError(
            QStringLiteral("Cannot open %1: it is a folder, not a file.").arg(native(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw DataFileError(
            QStringLiteral("Cannot open %1: %2.").arg(native(path), file.errorString()));
    // The size is checked before anything is read, and again after: the file may grow.
    if (file.size() > kMaxDataFileSize)
        tooLarge(path, file.size());
    QByteArray bytes = readAll(file, file.size());
    if (file.error() != QFileDevice::NoError)
        throw DataFileError(
            QStringLiteral("Cannot read %1: %2.").arg(native(path), file.errorString()));
    if (bytes.size() > kMaxDataFileSize)
        tooLarge(path, bytes.size());
    return DataFileFromBytes(path, bytes);
}
