#pragma once

#include <QString>

#include <functional>

// 8 upper-case hexadecimal digits drawn from the program's one random generator (seeded from the
// clock once per run) until taken() says the text is free.
QString NewUniqueID(const std::function<bool(const QString&)>& taken);
// Restarts the generator from seed, so that a test can draw the same identifiers twice.
void SeedUniqueIDs(quint32 seed);

template <class List>
    requires requires(const List& list) { list.containsId(QString()); }
QString NewUniqueID(const List& list) {
    return NewUniqueID([&list](const QString& id) { return list.containsId(id); });
}
