/*
 * Turns task fields into the words and lines that the Tasks list, the detail panel, the print-out
 * and the mail show. Mail lines end in CR LF, and each label is set apart from its value by a tab.
 * mailDetails builds the detail block that TaskMailBody writes once for the task and again for
 * each sub-task it finds.
 */
#include "tasks/TaskTexts.h"

#include "alarms/AlarmTexts.h"
#include "notes/NoteTexts.h"
#include "storage/SharedHelpers.h"
#include "tasks/WorkRemaining.h"

namespace {

// Every mail line ends in this pair, including the blank lines between blocks.
const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = u'\t';

// The lines every task and sub-task of a mail has, after its name line.
QString mailDetails(const TTask& task) {
    QString text;
    text += QStringLiteral("Priority: ") + kTab + TaskPriorityWord(task.Priority) + kCrLf;
    text += QStringLiteral("Completion: ") + kTab + QString::number(task.Completed) + u'%' + kCrLf;
    // Unlike the list's cell, the mail always has this line, so a task with no estimate reads
    // "0h".
    text += QStringLiteral("Work remain.:") + kTab + QString::number(WorkRemainingHours(task)) +
            u'h' + kCrLf;
    text += QStringLiteral("Due date: ") + kTab + ShortDateText(task.DueDate) + kCrLf;
    text += QStringLiteral("Department: ") + kTab + task.Category + kCrLf;
    text += QStringLiteral("In charge: ") + kTab + task.InCharge + kCrLf;
    text += QStringLiteral("Description: ") + kCrLf;
    text += task.Description + kCrLf;
    return text;
}

} // namespace

// Values outside 1 to 3, such as 0 or 4, give an empty word rather than a default.
QString TaskPriorityWord(qint32 priority) {
    switch (priority) {
    case 1:
        return QStringLiteral("Important");
    case 2:
        return QStringLiteral("Normal");
    case 3:
        return QStringLiteral("Low");
    default:
        return {};
    }
}

int TaskImageIndex(qint32 priority) {
    // Maps priority 1 to 0, 2 to 1 and 3 to 2; every other value gives -1, which means no picture.
    return priority >= 1 && priority <= 3 ? priority - 1 : -1;
}

QString PrintedPriorityLine(qint32 priority) {
    if (priority == 1)
        return QStringLiteral("High priority");
    if (priority == 3)
        return QStringLiteral("Low priority");
    // Priority 2 and any value outside 1 to 3, such as 0, print as normal.
    return QStringLiteral("Normal priority");
}

QString TaskColumnCaption(int column) {
    static const char* const captions[TaskColumnCount] = {
        "Name", "Priority", "Complete", "Remaining", "Due date", "Department", "In charge"};
    // A column outside 0 to TaskColumnCount - 1 gets an empty caption.
    return column >= 0 && column < TaskColumnCount ? QString::fromLatin1(captions[column])
                                                   : QString();
}

int TaskColumnInitialWidth(int column) {
    static const int widths[TaskColumnCount] = {100, 75, 70, 70, 75, 75, 80};
    // A column out of range falls back to 75, the width most columns start with.
    return column >= 0 && column < TaskColumnCount ? widths[column] : 75;
}

QString TaskColumnText(const TTask& task, int column) {
    switch (column) {
    case TaskName:
        // A task with a non-empty ParentID is a sub-task, so its name gets the three-blank indent.
        return task.ParentID.isEmpty() ? task.Name : QStringLiteral("   ") + task.Name;
    case TaskPriority:
        return TaskPriorityWord(task.Priority);
    case TaskComplete:
        return QString::number(task.Completed) + u'%';
    case TaskRemaining:
        if (task.EstDays == 0 && task.EstTime == 0)
            return {};
        return QString::number(WorkRemainingHours(task)) + u'h';
    case TaskDueDate:
        return ShortDateText(task.DueDate);
    case TaskDepartment:
        return task.Category;
    case TaskInCharge:
        return task.InCharge;
    default:
        return {};
    }
}

QString TaskDueDetailText(const TTask& task) {
    QString text = LongDateAtTimeText(task.DueDate);
    // The list shows the hours when either estimate is set; the panel only when both are.
    if (task.EstDays != 0 && task.EstTime != 0)
        text += QStringLiteral(" (work remaining: ") + QString::number(WorkRemainingHours(task)) +
                QStringLiteral("h)");
    return text;
}

QStringList PrintedTaskLines(const QString& description) {
    QStringList lines = SplitAtLinePairs(description);
    // A lone CR or LF at the very end closes the last line, even an empty one; an empty text
    // after the last pair is no line.
    QString& rest = lines.last();
    // Example: "a\r\nb\n" splits into "a" and "b\n", and the chop leaves "b". "a\r\n" splits into
    // "a" and "", and the empty last piece is dropped, leaving one line.
    if (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
        rest.chop(1);
    else if (rest.isEmpty())
        lines.removeLast();
    return lines;
}

QString TaskMailSubject(const TTask& task) {
    return QStringLiteral("Dorvane 98 Task : ") + task.Name;
}

QString TaskMailCaption(const TTask& task) {
    return QStringLiteral("Task: ") + task.Name;
}

QString TaskMailBody(const TTaskList& list, const TTask& task) {
    QString body = kCrLf;
    body += QStringLiteral("Task: ") + kTab + kTab + task.Name + kCrLf;
    body += mailDetails(task);
    body += kCrLf;
    // A task without sub-tasks ends after its details and one blank line, with no "Sub-tasks
    // follow:" heading.
    if (task.SubTasks.isEmpty())
        return body;
    body += QStringLiteral("Sub-tasks follow:") + kCrLf + kCrLf;
    int number = 0;
    for (const QString& id : task.SubTasks) {
        ++number; // identifiers that name nothing keep their number
        const int index = list.indexOf(id);
        // An identifier that names nothing, or that names the task itself, is skipped. For
        // SubTasks [A, missing, B], A is written as #1 and B as #3.
        if (index < 0 || &list.at(index) == &task)
            continue;
        const TTask& sub = list.at(index);
        // A line of 39 dashes comes before each sub-task's block.
        body += QString(39, u'-') + kCrLf;
        body += QStringLiteral("Sub-Task #") + QString::number(number) + QStringLiteral(": ") +
                kTab + sub.Name + kCrLf;
        body += mailDetails(sub);
    }
    return body;
}
