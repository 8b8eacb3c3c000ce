#include "storage/UniqueId.h"

#include <QDateTime>

#include <mutex>
#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine{quint32(QDateTime::currentMSecsSinceEpoch())};
    return engine;
}

// The data files load side by side, and each load gives records that lack an ID a new one.
std::mutex& generatorLock() {
    static std::mutex lock;
    return lock;
}

quint32 draw() {
    std::uniform_int_distribution<quint32> below(0, 0xFFFFFEFFu);
    const std::lock_guard hold(generatorLock());
    return below(generator());
}

} // namespace

void SeedUniqueIDs(quint32 seed) {
    const std::lock_guard hold(generatorLock());
    generator().seed(seed);
}

QString NewUniqueID(const std::function<bool(const QString&)>& taken) {
    for (;;) {
        const QString id = QStringLiteral("%1").arg(draw(), 8, 16, QLatin1Char('0')).toUpper();
        if (!taken(id))
            return id;
    }
}
