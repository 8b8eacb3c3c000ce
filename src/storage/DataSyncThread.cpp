#include "storage/DataSyncThread.h"

#include <cerrno>
#include <unistd.h>

DataSyncThread::DataSyncThread(int fd) : m_fd(fd), m_thread([this] { run(); }) {}

DataSyncThread::~DataSyncThread() {
    Stop();
}

void DataSyncThread::Written(qint64 bytes) {
    const std::lock_guard lock(m_mutex);
    m_written = bytes;
    if (m_written - m_synced >= kStep)
        m_changed.notify_all();
}

int DataSyncThread::Failure() {
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void DataSyncThread::Halt() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
}

int DataSyncThread::Stop() {
    Halt();
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

void DataSyncThread::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_written - m_synced >= kStep; });
        if (m_stop)
            return;
        const qint64 target = m_written;
        lock.unlock();
        // A failure here is reported once, to this call: the sync that ends the file would not
        // see it again, so it is kept for the writer.
        const int result = ::fdatasync(m_fd);
        const int error = result == 0 ? 0 : errno;
        lock.lock();
        if (error != 0) {
            m_error = error;
            return;
        }
        m_synced = target;
    }
}
