/*
 * Supplies the Tasks list's column captions and cell texts through the task text helpers, and
 * gives the name cell a picture made of the row's tree sign and priority image. The tree sign
 * comes from the family cache's task tree. Composed pictures are cached by sign and priority until
 * new images are set.
 */
#include "tasks/ui/TaskColumns.h"

#include "tasks/TaskTexts.h"
#include "tasks/ui/TaskFamilyCache.h"

#include <QPainter>

namespace {

constexpr int kImageSize = 16;

} // namespace

// The cache is cleared because each composed picture was painted from the previous images.
void TaskColumns::SetImages(const QList<QPixmap>& priorities, const QList<QPixmap>& signs) {
    m_priorities = priorities;
    m_signs = signs;
    m_pictures.clear();
}

// Only a main task (empty ParentID) gets a sign; a main task missing from the tree or with zero
// members gets the no-sub-tasks mark, 2.
int TaskColumns::StateImage(const TTask& task) const {
    if (!task.ParentID.isEmpty())
        return -1;
    const TaskFamilies& families = m_families.Families();
    const int index = families.IndexOf(&task);
    if (index < 0 || families.At(index).members == 0)
        return 2;
    return task.Expanded ? 1 : 0;
}

int TaskColumns::ColumnCount() const {
    return TaskColumnCount;
}

QString TaskColumns::Caption(int column) const {
    return TaskColumnCaption(column);
}

QString TaskColumns::Text(const TTask& task, int column) const {
    return TaskColumnText(task, column);
}

QVariant TaskColumns::Data(const TTask& task, int column, int role) const {
    if (role == Qt::DecorationRole && column == TaskName) {
        const bool sub = !task.ParentID.isEmpty();
        return picture(StateImage(task), sub ? -1 : TaskImageIndex(task.Priority));
    }
    return {};
}

// The sign and the priority side by side, so that every row's name starts at the same place.
QPixmap TaskColumns::picture(int state, int priority) const {
    // Both values can be -1, so each is shifted by one: state 1 with priority 0 gives key 2*8+1 =
    // 17, and a sub-task's -1, -1 gives key 0.
    const int key = (state + 1) * 8 + (priority + 1);
    auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    // Two 16-pixel images with a 2-pixel gap make a 34 by 16 picture; a state or priority out of
    // range leaves its half transparent.
    QPixmap composed(2 * kImageSize + 2, kImageSize);
    composed.fill(Qt::transparent);
    QPainter p(&composed);
    if (state >= 0 && state < m_signs.size())
        p.drawPixmap(QRect(0, 0, kImageSize, kImageSize), m_signs[state]);
    if (priority >= 0 && priority < m_priorities.size())
        p.drawPixmap(QRect(kImageSize + 2, 0, kImageSize, kImageSize), m_priorities[priority]);
    p.end();
    m_pictures.insert(key, composed);
    return composed;
}
