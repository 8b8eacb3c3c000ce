#pragma once

#include <QByteArrayView>

#include <array>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A piece of a file's bytes on its way to the disk.
struct FileBlock {
    // What a saver fills at a time. A write call costs far more than copying its bytes, so
    // writes are few: blocks of 64 KiB made a save of 5 MB some 2 ms slower than these.
    static constexpr qsizetype kSize = 256 * 1024;

    std::unique_ptr<char[]> data;
    qsizetype size = 0; // bytes in it
    qsizetype capacity = 0;

    // An empty block of at least room bytes (and of kSize at least). Blocks of kSize come from
    // those given back by earlier saves where there are some: new memory costs a page fault every
    // 4 KiB, which here can take longer than writing the bytes.
    static FileBlock Take(qsizetype room);
    // Keeps a block for the next Take(); blocks of another size are freed.
    static void GiveBack(FileBlock block);
};

// Writes blocks in the order given on a thread of its own, so that the next block can be made
// while the last one is written. It holds a few blocks at most: Hand() waits while all of them are
// queued. The first failure of the write function stops the writing (later blocks are dropped)
// and is raised to the caller by the next Hand() or by Wait(). Destroying it stops the thread
// after the write under way, dropping what is still queued; the destructor never throws.
class BlockWriterThread {
public:
    using WriteFunction = std::function<void(QByteArrayView bytes)>; // raises on a failure
    explicit BlockWriterThread(WriteFunction write);
    ~BlockWriterThread();
    BlockWriterThread(const BlockWriterThread&) = delete;
    BlockWriterThread& operator=(const BlockWriterThread&) = delete;

    // Queues full to be written after the blocks before it and returns an empty block of at
    // least room bytes.
    FileBlock Hand(FileBlock full, qsizetype room);
    // Queues the last block; its memory is kept for the next save.
    void HandLast(FileBlock last);
    // Returns once every block handed is written.
    void Wait();

private:
    static constexpr int kQueued = 2;

    void queue(FileBlock full, std::unique_lock<std::mutex>& lock);
    void raiseFailure();
    void run();

    WriteFunction m_write;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<FileBlock, kQueued> m_queue; // a ring: m_first, then m_count more
    int m_first = 0;
    int m_count = 0;
    bool m_writing = false;
    std::array<FileBlock, kQueued + 2> m_written; // free for the caller again
    int m_writtenCount = 0;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: started once everything above is made
};
