#pragma once

#include "storage/BlockWriterThread.h"
#include "storage/DataSyncThread.h"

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
//
// A large file can be written a block at a time on a writer thread while the caller makes the
// next block (WriteLater), its data synced to the disk on another as it grows; a failure there is
// raised by a later call, by Commit() at the latest.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes now, on the calling thread, after any blocks handed to WriteLater().
    void Write(QByteArrayView bytes);
    // Queues full to be written on the writer thread (started once the file is past its first
    // megabyte; before that the block is written now) and returns an empty block of at least
    // room bytes to fill next.
    FileBlock WriteLater(FileBlock full, qsizetype room);
    // The last block: queued behind the others, or written now where there is no writer thread
    // (a file under a megabyte starts none). Its memory is kept for the next save.
    void WriteLast(FileBlock last);
    void Commit();

private:
    void writeNow(QByteArrayView bytes);
    // On the writer thread after each block: starts the background sync once there is enough
    // to sync, and raises a failure of it.
    void noteWritten();

    QString m_path;   // as given, for messages
    QString m_target; // the file the links lead to
    QByteArray m_temporaryName;
    int m_fd = -1;
    qint64 m_replacedSize = -1; // of the file there before, -1 for none
    bool m_committed = false;
    qint64 m_queuedBytesWritten = 0; // of blocks; by the writer thread once it runs
    // Both stopped before the file is closed.
    std::unique_ptr<DataSyncThread> m_syncer;
    std::unique_ptr<BlockWriterThread> m_writer;
};
