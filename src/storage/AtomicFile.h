#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, all or nothing: the bytes go to a temporary file in the
// same folder, every write is checked (a short write is a failure), the data is synced, the
// temporary file is renamed over the old one and the folder is synced. On any failure the
// temporary file is removed, the previous file is left byte for byte, and DataFileError is raised.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Keeps the file at path under a second name beside it without touching the original: a hard
// link where the file system allows it, else a copy. Raises DataFileError when neither works.
void KeepCopyBeside(const QString& path, const QString& copyPath);
