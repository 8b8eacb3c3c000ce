#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Replaces the file at path with bytes, all or nothing: the bytes go to a temporary file in the
// same folder, every write is checked (a short write is a failure), the data is synced, the
// temporary file is renamed over the old one and the folder is synced. On any failure the
// temporary file is removed, the previous file is left byte for byte, and DataFileError is raised.
//
// A path that is a symbolic link is saved through to the file it points to, and the link stays.
// A file the user made read-only is not replaced: that raises DataFileError too. A file with a
// second hard link is replaced whole like any other; the other name keeps the previous version.
// (AtomicFileWriter with all of the bytes at once.)
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Syncs the folder's entries (a rename into it, a new link) to the disk, where the file system
// lets a folder be opened.
void SyncFolder(const QString& folder);

// The file that saves to path reach: path with every symbolic link followed (a link may point
// to a file that does not exist yet).
QString ResolveSymbolicLinks(const QString& path);

// True for an existing file that nobody may write to: the user took every write permission away.
bool IsReadOnlyFile(const QString& path);

// Keeps the file at path (its target, for a link) under a second name beside it without
// touching the original: a hard link where the file system allows it, else a copy. Raises
// DataFileError when neither works.
void KeepCopyBeside(const QString& path, const QString& copyPath);

// "<path>.<what>-<yyyyMMdd-hhmmss>" at the clock's time, with "-2", "-3"... added when that name
// is taken: the name for a copy kept beside a data file.
QString KeptCopyPath(const QString& path, const QString& what);

// Removes what saves killed half-way left beside the given data files (and beside the files
// their links point to): files named exactly "<data file name>.tmp-" and six letters or digits,
// which no running process has open. Returns the paths removed.
QStringList RemoveSaveLeftovers(const QStringList& dataFiles);
