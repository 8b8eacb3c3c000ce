#pragma once

#include "pages/ui/ItemListModel.h"
#include "tasks/Task.h"

#include <QList>
#include <QPixmap>

class TaskFamilyCache;

// The Tasks page's seven columns. The name cell carries the tree sign (plus, minus, or the mark
// of a main task without sub-tasks) followed by the priority picture; a sub-task has neither
// and is indented. The order is the page's own (TaskTreeProxy).
class TaskColumns : public ItemColumns<TTask> {
public:
    explicit TaskColumns(TaskFamilyCache& families) : m_families(families) {}

    // The priority pictures (0 Important, 1 Normal, 2 Low) and the tree signs (plus, minus,
    // none).
    void SetImages(const QList<QPixmap>& priorities, const QList<QPixmap>& signs);

    // The tree sign of a row: 0 closed, 1 open, 2 no sub-tasks, -1 none (a sub-task).
    int StateImage(const TTask& task) const;

    int ColumnCount() const override;
    QString Caption(int column) const override;
    QString Text(const TTask& task, int column) const override;
    QVariant Data(const TTask& task, int column, int role) const override;

private:
    QPixmap picture(int state, int priority) const;

    TaskFamilyCache& m_families;
    QList<QPixmap> m_priorities;
    QList<QPixmap> m_signs;
    mutable QHash<int, QPixmap> m_pictures; // state * 8 + priority image -> composed picture
};

using TaskListModel = ItemListModel<TTask>;
