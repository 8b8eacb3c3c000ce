#include "tasks/TaskPrintLayout.h"

#include "notes/NoteTexts.h"
#include "printing/PrintDocument.h"
#include "tasks/TaskTexts.h"
#include "tasks/WorkRemaining.h"

namespace {

const QColor kLightGrey = ColorFromBgr(15724527);
const QColor kLighterGrey = ColorFromBgr(16250871);

// One task's block; a sub-task's is a little smaller and lighter.
void writeTaskBlock(PrintDocument& doc, const TTask& task) {
    const bool sub = !task.ParentID.isEmpty();
    TPagePrinter& prn = doc.Prn();
    const QString separator(prn.TokenSeparator());
    const QColor band = sub ? kLighterGrey : kLightGrey;
    prn.AdvanceLine();
    prn.AdvanceLine();

    // Title.
    prn.Font().Style |= FontBold | FontUnderline;
    prn.Font().Size += sub ? 1 : 4;
    prn.FillBand(4, band);
    prn.WriteTextLine(sub ? QStringLiteral("Sub-Task: ") + task.Name : task.Name);
    prn.SetBrush(Qt::NoBrush);

    // A small gap, then the priority.
    prn.SetFont(doc.DefaultFont());
    prn.Font().Size -= sub ? 1 : 4;
    prn.AdvanceLine();
    prn.Font().Size = doc.DefaultFont().Size - 1;
    prn.WriteTextLine(PrintedPriorityLine(task.Priority));
    prn.AdvanceLine();

    // Details.
    prn.Font().Style |= FontBold;
    prn.Font().Size -= sub ? 2 : 1;
    prn.SetTableFormat(QStringLiteral("<-2") + separator + QStringLiteral("<-3"));
    prn.FillBand(6, band);
    const auto row = [&](const char* label, const QString& value) {
        prn.WriteTableRow(QString::fromLatin1(label) + separator + value);
    };
    row("Completion: ", QString::number(task.Completed) + QStringLiteral(" %"));
    row("Work remaining: ", QString::number(WorkRemainingHours(task)) + QStringLiteral(" h"));
    row("Due date: ", ShortDateText(task.DueDate));
    row("Department: ", task.Category);
    row("In Charge: ", task.InCharge);

    prn.SetFont(doc.DefaultFont());
    prn.AdvanceLine();
    prn.AdvanceLine();
    prn.SetBrush(Qt::NoBrush);
    prn.AdvanceLine();

    for (const QString& line : PrintedTaskLines(task.Description))
        prn.WriteTextLine(line);
}

} // namespace

void AddTask(PrintDocument& doc, const TTaskList& list, const TTask& task, bool first,
             bool continued, bool last) {
    doc.AddItem(QStringLiteral("Task"), task.Name, first, continued, last, [&] {
        TPagePrinter& prn = doc.Prn();
        // Table cells part at a byte no task holds, so "|" in a task stays text.
        prn.SetTokenSeparator(QChar(0x01));
        writeTaskBlock(doc, task);
        for (const QString& id : task.SubTasks) {
            const int index = list.indexOf(id);
            // A sub-task's blocks never print further sub-tasks, so a hand-edited list that
            // names the task itself or another main task cannot loop.
            if (index >= 0 && &list.at(index) != &task) {
                prn.SetFont(doc.DefaultFont());
                writeTaskBlock(doc, list.at(index));
            }
        }
    });
}
