/*
 * Holds a process-wide pool of kSize buffers, plus a worker thread that drains a two-slot ring
 * queue, with one mutex and one condition variable shared by callers and worker. Hand() and
 * HandLast() put blocks into the ring through queue(), which waits for a free slot. run() takes
 * the front block, writes it with the lock released, then files it in m_written for Hand() to
 * reuse, or gives it back to the pool. A failure of the write is stored and rethrown on the
 * calling thread by Hand(), HandLast() or Wait(). Each state change wakes every waiter, since both
 * sides wait on the one condition.
 */
#include "storage/BlockWriterThread.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Blocks of FileBlock::kSize that saves gave back: as many as one save holds at most (the one
// being filled, those queued and the one being written), so that the next save touches no new
// memory.
struct BlockPool {
    static constexpr std::size_t kKept = 4;
    std::mutex mutex;
    std::vector<std::unique_ptr<char[]>> blocks;
};

BlockPool& pool() {
    static BlockPool blocks;
    return blocks;
}

} // namespace

// Only requests that fit in kSize are served from the pool; a larger one gets fresh memory of
// exactly room, which GiveBack() later frees rather than keeps.
FileBlock FileBlock::Take(qsizetype room) {
    if (room <= kSize) {
        BlockPool& kept = pool();
        const std::lock_guard lock(kept.mutex);
        if (!kept.blocks.empty()) {
            FileBlock block{std::move(kept.blocks.back()), 0, kSize};
            kept.blocks.pop_back();
            return block;
        }
    }
    // A small request still gets a whole kSize block, so that it can go back to the pool
    // afterwards.
    const qsizetype capacity = std::max(room, kSize);
    return {std::unique_ptr<char[]>(new char[std::size_t(capacity)]), 0, capacity};
}

void FileBlock::GiveBack(FileBlock block) {
    if (!block.data || block.capacity != kSize)
        return;
    BlockPool& kept = pool();
    const std::lock_guard lock(kept.mutex);
    // With the pool full, the block is dropped here and its memory freed by its unique_ptr.
    if (kept.blocks.size() < BlockPool::kKept)
        kept.blocks.push_back(std::move(block.data));
}

BlockWriterThread::BlockWriterThread(WriteFunction write)
    : m_write(std::move(write)), m_thread([this] { run(); }) {}

BlockWriterThread::~BlockWriterThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    // After the join no other thread touches the arrays, so leftover blocks go back to the pool
    // unlocked.
    for (FileBlock& block : m_queue)
        FileBlock::GiveBack(std::move(block));
    for (FileBlock& block : m_written)
        FileBlock::GiveBack(std::move(block));
}

void BlockWriterThread::raiseFailure() {
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BlockWriterThread::queue(FileBlock full, std::unique_lock<std::mutex>& lock) {
    // A stored failure also ends the wait, so a caller is not held forever behind a worker that
    // has stopped writing.
    m_changed.wait(lock, [this] { return m_count < kQueued || m_failure; });
    raiseFailure();
    // The slot after the last queued one: with m_first 1 and m_count 1 it is (1 + 1) % 2 = 0.
    m_queue[std::size_t((m_first + m_count) % kQueued)] = std::move(full);
    ++m_count;
    m_changed.notify_all();
}

FileBlock BlockWriterThread::Hand(FileBlock full, qsizetype room) {
    std::unique_lock lock(m_mutex);
    raiseFailure(); // no use making more of a file that cannot be written
    queue(std::move(full), lock);
    // The most recently written block is reused only if it has room; otherwise the lock is dropped
    // before the pool's own lock is taken.
    if (m_writtenCount > 0 && m_written[std::size_t(m_writtenCount - 1)].capacity >= room) {
        FileBlock block = std::move(m_written[std::size_t(--m_writtenCount)]);
        block.size = 0;
        return block;
    }
    lock.unlock();
    return FileBlock::Take(room);
}

void BlockWriterThread::HandLast(FileBlock last) {
    std::unique_lock lock(m_mutex);
    raiseFailure();
    queue(std::move(last), lock);
}

void BlockWriterThread::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return (m_count == 0 && !m_writing) || m_failure; });
    raiseFailure();
}

void BlockWriterThread::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Stop is checked before the queue, so blocks still queued are left for the destructor to
        // give back.
        m_changed.wait(lock, [this] { return m_stop || m_count > 0; });
        if (m_stop)
            return;
        FileBlock block = std::move(m_queue[std::size_t(m_first)]);
        m_first = (m_first + 1) % kQueued;
        --m_count;
        m_writing = true;
        // Unlocked so that the caller can queue the next block meanwhile; m_writing keeps Wait()
        // from returning while this write runs.
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_write(QByteArrayView(block.data.get(), block.size));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_writing = false;
        if (failure) {
            // What comes after a failed block is never written: the file is given up.
            m_failure = failure;
            for (; m_count > 0; --m_count, m_first = (m_first + 1) % kQueued)
                FileBlock::GiveBack(std::move(m_queue[std::size_t(m_first)]));
        }
        // m_written has kQueued + 2 = 4 slots; any block beyond that returns to the pool.
        if (m_writtenCount < int(m_written.size()))
            m_written[std::size_t(m_writtenCount++)] = std::move(block);
        else
            FileBlock::GiveBack(std::move(block));
        m_changed.notify_all();
    }
}
