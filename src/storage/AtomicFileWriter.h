#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Replaces a file all or nothing, with its new content written a piece at a time: the pieces go
// to a temporary file beside it, every write is checked (a short write is a failure), and
// Commit() syncs the data, renames the temporary file over the old one and syncs the folder.
// Until then the old file is untouched; a writer destroyed without Commit() (an error while the
// content was being made, say) removes its temporary file. Failures raise DataFileError.
//
// A path that is a symbolic link is saved through to the file it points to, and the link stays.
// A file the user made read-only is not replaced (the constructor raises). A replaced file keeps
// its permissions.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(QByteArrayView bytes);
    void Commit();

private:
    QString m_path;   // as given, for messages
    QString m_target; // the file the links lead to
    QByteArray m_temporaryName;
    int m_fd = -1;
    bool m_committed = false;
};
