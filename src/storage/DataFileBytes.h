#pragma once

#include <QByteArray>
#include <QString>

// The largest data file the program loads (the README says so). A larger file is refused
// unread, and nothing replaces it: its records would be lost.
constexpr qint64 kMaxDataFileSize = qint64(1) << 30;

// A data file as read, in UTF-8 whatever it was written in (FileText.h), with a NUL byte and
// what follows it cut off and a byte order mark dropped.
struct DataFileBytes {
    QString path;
    QByteArray utf8;
    bool cutAtNul = false;   // the text after a NUL byte was not read
    bool notAllUtf8 = false; // some line was read as Windows-1252
};

// Reads path; a missing file gives an empty one. Raises DataFileError for a folder or a file
// that cannot be read, FileTooLargeError for one above kMaxDataFileSize.
DataFileBytes ReadDataFile(const QString& path);
// The same for bytes already in memory.
DataFileBytes DataFileFromBytes(const QString& path, const QByteArray& bytes);
