/*
 * Holds the store's task tree and rebuilds it lazily. Any of the store's change signals only marks
 * the tree stale, and Families rebuilds it on its next call.
 */
#include "tasks/ui/TaskFamilyCache.h"

TaskFamilyCache::TaskFamilyCache(TaskStore& store, QObject* parent)
    : QObject(parent), m_store(store) {
    const auto stale = [this] { m_stale = true; };
    connect(&store, &ItemStoreSignals::RecordAdded, this, stale);
    connect(&store, &ItemStoreSignals::RecordRemoved, this, stale);
    connect(&store, &ItemStoreSignals::RecordChanged, this, stale);
    connect(&store, &ItemStoreSignals::RecordMoved, this, stale);
    connect(&store, &ItemStoreSignals::ListReset, this, stale);
}

const TaskFamilies& TaskFamilyCache::Families() {
    // A count that differs from the store's also forces a rebuild, even when no signal was
    // received.
    if (m_stale || m_families.Count() != m_store.Count()) {
        m_families.Build(m_store.List());
        m_stale = false;
    }
    return m_families;
}
