#pragma once

#include "shell/OrganizerData.h"
#include "tasks/TaskFamilies.h"

#include <QObject>

// The task tree of the store's list, worked out again only when the store has changed since it
// was last asked for. Made before the list's model, so that it hears of a change first.
class TaskFamilyCache : public QObject {
    Q_OBJECT
public:
    explicit TaskFamilyCache(TaskStore& store, QObject* parent = nullptr);

    const TaskFamilies& Families();
    TaskStore& Store() const { return m_store; }

private:
    TaskStore& m_store;
    TaskFamilies m_families;
    bool m_stale = true;
};
