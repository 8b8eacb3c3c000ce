#pragma once

#include <QtGlobal>

#include <atomic>

// How many lines the data-file readers have looked at since the program started. A load that
// looks at each line a fixed number of times stays linear in the file's size however its
// records are laid out; tests read this count, which does not depend on the machine's speed.
// Readers count locally and add once per pass, so the count costs nothing per line.
namespace LoadWork {

inline std::atomic<qint64> linesVisited{0};

inline void AddLines(qint64 lines) {
    linesVisited.fetch_add(lines, std::memory_order_relaxed);
}

inline qint64 LinesVisited() {
    return linesVisited.load(std::memory_order_relaxed);
}

} // namespace LoadWork
