#include "storage/UniqueId.h"

#include <QDateTime>

#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine{quint32(QDateTime::currentMSecsSinceEpoch())};
    return engine;
}

} // namespace

void SeedUniqueIDs(quint32 seed) {
    generator().seed(seed);
}

QString NewUniqueID(const std::function<bool(const QString&)>& taken) {
    std::uniform_int_distribution<quint32> below(0, 0xFFFFFEFFu);
    for (;;) {
        const QString id =
            QStringLiteral("%1").arg(below(generator()), 8, 16, QLatin1Char('0')).toUpper();
        if (!taken(id))
            return id;
    }
}
