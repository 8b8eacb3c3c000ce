#include "storage/DataFileBytes.h"

#include "storage/DataFileError.h"
#include "storage/FileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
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
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DataFileError(
            QStringLiteral("Cannot read %1: %2.").arg(native(path), file.errorString()));
    if (bytes.size() > kMaxDataFileSize)
        tooLarge(path, bytes.size());
    return DataFileFromBytes(path, bytes);
}
