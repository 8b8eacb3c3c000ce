#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Syncs the data of a file being written to the disk on a thread of its own, again and again
// while more is written, so that the sync that ends the file has only the rest to do: a sync
// takes longer the more data waits for it. A failed sync stops it and is kept for Stop().
class DataSyncThread {
public:
    // Bytes written since the last sync started that make the next one worth it.
    static constexpr qint64 kStep = 512 * 1024;

    explicit DataSyncThread(int fd);
    ~DataSyncThread(); // Stop()
    DataSyncThread(const DataSyncThread&) = delete;
    DataSyncThread& operator=(const DataSyncThread&) = delete;

    // Tells it how many bytes of the file are written by now.
    void Written(qint64 bytes);
    // The errno of a failed sync so far, or 0.
    int Failure();
    // Starts no more syncs; returns at once.
    void Halt();
    // Halts, and returns once the sync under way (if any) is done: the errno of a failed sync,
    // or 0.
    int Stop();

private:
    void run();

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_written = 0;
    qint64 m_synced = 0; // written when the last sync started
    bool m_stop = false;
    int m_error = 0;
    std::thread m_thread; // last: started once everything above is made
};
