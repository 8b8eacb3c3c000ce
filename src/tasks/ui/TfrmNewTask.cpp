/*
 * Edits a main task and its sub-tasks in a tab widget: a first tab for the main task, then one
 * TaskEditorPage tab per sub-task. LoadTaskIntoEditor fills the tabs from a stored main task and
 * its tree members and records which record each tab came from. StoreEditorIntoTask writes the
 * tabs back: it removes sub-tasks whose tab was deleted, creates records for new tabs, updates the
 * department and person name lists, and updates each task's alarm. Dates and times are converted
 * between the tabs' QDate and QTime editors and TDateTime values whose fraction is the time of
 * day.
 */
#include "tasks/ui/TfrmNewTask.h"

#include "alarms/ScheduleRule.h"
#include "shell/ui/HelpContext.h"
#include "storage/Clock.h"
#include "storage/UniqueId.h"
#include "tasks/TaskAlarm.h"
#include "tasks/TaskFamilies.h"
#include "tasks/TaskNameLists.h"
#include "tasks/ui/TaskEditorPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The day number plus the time as a fraction of a day, so 18:00 adds 0.75.
TDateTime dueDateOf(const TaskEditorFields& fields) {
    return FromQDate(fields.DueDate) +
           double(fields.DueTime.msecsSinceStartOfDay()) / double(kMsecsPerDay);
}

QTime timeOfFraction(double fraction) {
    // Rounds to the nearest millisecond and keeps the result within one day, so a fraction that
    // rounds up to a whole day gives 23:59:59.999 rather than an invalid time.
    const qint64 msecs = qint64(FractionOf(fraction) * double(kMsecsPerDay) + 0.5);
    return QTime::fromMSecsSinceStartOfDay(int(qBound<qint64>(0, msecs, kMsecsPerDay - 1)));
}

TaskEditorFields fieldsOf(const TTask& task, bool alarm) {
    TaskEditorFields fields;
    fields.Name = task.Name;
    // A priority outside 1 to 3 reaches the page unchanged, and SetPriority then clears every
    // button.
    fields.Priority = task.Priority;
    fields.DueDate = ToQDate(task.DueDate);
    fields.DueTime = timeOfFraction(task.DueDate);
    fields.Category = task.Category;
    fields.InCharge = task.InCharge;
    fields.Description = task.Description;
    fields.Completed = task.Completed;
    fields.EstDays = task.EstDays;
    fields.EstTime = timeOfFraction(task.EstTime);
    fields.Alarm = alarm;
    // Each tab's HiddenID holds its task's UniqueID; LoadTaskIntoEditor clears it again for the
    // main tab.
    fields.HiddenID = task.UniqueID;
    return fields;
}

void storeFields(const TaskEditorFields& fields, TTask& task) {
    task.Name = fields.Name;
    // A page with no priority chosen leaves the task's priority as it was.
    if (fields.Priority >= 1 && fields.Priority <= 3)
        task.Priority = fields.Priority;
    task.DueDate = dueDateOf(fields);
    task.Category = fields.Category;
    task.InCharge = fields.InCharge;
    task.Description = fields.Description;
    // Completion is kept within 0 to 100 before it is narrowed to a byte.
    task.Completed = quint8(qBound(0, fields.Completed, 100));
    task.EstDays = fields.EstDays;
    task.EstTime = double(fields.EstTime.msecsSinceStartOfDay()) / double(kMsecsPerDay);
}

} // namespace

TfrmNewTask::TfrmNewTask(const TaskNames& names, QWidget* parent)
    : QDialog(parent), m_categories(names.CategoryNames), m_inCharge(names.InChargeNames) {
    setObjectName(QStringLiteral("frmNewTask"));
    setWindowTitle(QStringLiteral("Add a new task"));
    HelpContext::Set(this, 320);

    pcMain = new QTabWidget;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    auto* main = new TaskEditorPage(m_categories, m_inCharge);
    main->setObjectName(QStringLiteral("tsMain"));
    // A new task is due now, using today's date and the current time of day.
    const TDateTime now = Clock::Now();
    main->dtpDueDate->setDate(ToQDate(now));
    main->dtpDueTime->setTime(timeOfFraction(now));
    m_pages << main;
    pcMain->addTab(main, QStringLiteral(" Main "));

    btnAddSubTask = new QToolButton;
    btnAddSubTask->setObjectName(QStringLiteral("btnAddSubTask"));
    btnAddSubTask->setText(QStringLiteral("Add a sub-task"));
    btnDeleteSubTask = new QToolButton;
    btnDeleteSubTask->setObjectName(QStringLiteral("btnDeleteSubTask"));
    btnDeleteSubTask->setText(QStringLiteral("Delete this sub-task"));
    connect(btnAddSubTask, &QToolButton::clicked, this, [this] { AddSubTaskPage(); });
    connect(btnDeleteSubTask, &QToolButton::clicked, this, &TfrmNewTask::btnDeleteSubTaskClick);
    auto* strip = new QHBoxLayout;
    strip->addWidget(btnAddSubTask);
    strip->addWidget(btnDeleteSubTask);
    strip->addStretch();

    auto* buttons = new QDialogButtonBox;
    btnOk = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
    layout->addLayout(strip);
    layout->addWidget(buttons);
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmNewTask::pageShown);
    // Called once directly for the starting main tab, so the delete button starts disabled.
    pageShown();
    // The dialog is at least 420 pixels in each direction.
    resize(qMax(sizeHint().width(), 420), qMax(sizeHint().height(), 420));
}

void TfrmNewTask::pageShown() {
    // The main tab, at index 0, can never be deleted.
    btnDeleteSubTask->setEnabled(pcMain->currentIndex() > 0);
}

void TfrmNewTask::ShowPage(TaskEditorPage* page) {
    if (page)
        pcMain->setCurrentWidget(page);
}

TaskEditorPage* TfrmNewTask::AddSubTaskPage() {
    const TaskEditorPage* main = MainPage();
    auto* page = new TaskEditorPage(m_categories, m_inCharge);
    page->setObjectName(QStringLiteral("tsSubTask"));
    // A new sub-task starts with the main task's priority choice, department and person, and
    // is due at midnight of the main task's due date.
    page->SetPriority(main->Priority());
    page->dtpDueDate->setDate(main->dtpDueDate->date());
    page->dtpDueTime->setTime(QTime(0, 0));
    page->cbCategory->setEditText(main->cbCategory->currentText());
    page->cbInCharge->setEditText(main->cbInCharge->currentText());
    m_pages << page;
    // The tab text is left empty here; renumber names every sub-task tab by its position.
    pcMain->addTab(page, QString());
    renumber();
    ShowPage(page);
    return page;
}

void TfrmNewTask::btnDeleteSubTaskClick() {
    const int index = pcMain->currentIndex();
    if (index <= 0)
        return;
    // The page leaves m_loaded while m_loadedAll still holds its record, which marks that record
    // for deletion in StoreEditorIntoTask.
    TaskEditorPage* page = m_pages.takeAt(index);
    m_loaded.remove(page);
    // The main tab becomes current first, so pageShown disables the delete button again.
    pcMain->setCurrentIndex(0);
    pcMain->removeTab(index);
    page->deleteLater();
    renumber();
}

void TfrmNewTask::renumber() {
    // Counting starts at 1 to skip the main tab. After Subtask 1 of 3 is deleted, the others
    // become Subtask 1 and Subtask 2.
    for (int i = 1; i < pcMain->count(); ++i)
        pcMain->setTabText(i, QStringLiteral("Subtask ") + QString::number(i));
}

void TfrmNewTask::LoadTaskIntoEditor(OrganizerData& data, TTask& main, const TTask* shown) {
    TaskStore& tasks = data.TaskItems;
    const TTaskList& list = tasks.List();
    // The main tab's alarm box shows whether the alarm list holds an alarm for this task.
    MainPage()->SetFields(fieldsOf(main, HasTaskAlarm(data.AlarmList, main)));
    MainPage()->HiddenID.clear();

    // A fresh tree of the whole list finds the main task's family; Members gives the list indexes
    // of its sub-tasks.
    const TaskFamilies families(list);
    const int head = families.IndexOf(&main);
    TaskEditorPage* shownPage = MainPage();
    for (int index : families.Members(list, head)) {
        TTask* sub = tasks.At(index);
        // AddSubTaskPage first sets the main-task defaults, and SetFields then overwrites them
        // with the stored values.
        TaskEditorPage* page = AddSubTaskPage();
        page->SetFields(fieldsOf(*sub, HasTaskAlarm(data.AlarmList, *sub)));
        // m_loaded maps a tab to its record and loses entries as tabs are deleted; m_loadedAll
        // keeps every loaded record for the removal pass below.
        m_loaded.insert(page, StoredRecord<TTask>(tasks, sub));
        m_loadedAll << StoredRecord<TTask>(tasks, sub);
        if (sub == shown)
            shownPage = page;
    }
    // Opens the tab of the sub-task the list had selected, or the main tab otherwise.
    ShowPage(shownPage);
}

void TfrmNewTask::StoreEditorIntoTask(OrganizerData& data, TTask& main) {
    TaskStore& tasks = data.TaskItems;
    AlarmStore& alarms = data.AlarmItems;
    TaskNames& names = data.TaskNameLists;

    const TaskEditorFields mainFields = MainPage()->Fields();
    storeFields(mainFields, main);
    // The edited task is always saved as a main task.
    main.ParentID.clear();
    // The main task's department and person move to the front of the name lists, while a
    // sub-task's names are only added when missing.
    PutNameFirst(names.CategoryNames, mainFields.Category);
    PutNameFirst(names.InChargeNames, mainFields.InCharge);
    tasks.NotifyChanged(&main);
    KeepTaskAlarm(alarms, main, mainFields.Alarm);

    // The sub-tasks whose page was deleted go, with their alarms.
    QStringList removedIds;
    for (const StoredRecord<TTask>& loaded : m_loadedAll) {
        TTask* sub = loaded.Get();
        bool kept = false;
        // A record counts as kept when any remaining tab still holds it.
        for (const StoredRecord<TTask>& onPage : m_loaded)
            kept = kept || onPage.Get() == sub;
        // A record whose Get returns null is skipped, just like a kept one.
        if (!sub || kept)
            continue;
        // The alarm goes before the record. The id is collected so that the main task's SubTasks
        // can drop it after this loop.
        DeleteTaskAlarm(alarms, *sub);
        removedIds << sub->UniqueID;
        tasks.Remove(sub);
    }
    for (const QString& id : removedIds)
        main.SubTasks.removeOne(id);

    for (TaskEditorPage* page : SubTaskPages()) {
        const TaskEditorFields fields = page->Fields();
        TTask* sub = m_loaded.value(page).Get();
        // A tab with no loaded record is a new sub-task. It gets a UniqueID new to the list,
        // starts closed, and is appended to the store.
        if (!sub) {
            auto made = std::make_unique<TTask>();
            made->UniqueID = NewUniqueID(tasks.List());
            made->Expanded = false;
            made->ParentID = main.UniqueID;
            sub = &tasks.Append(std::move(made));
        }
        // Ids are compared ignoring case, so an id already listed in another case is not added
        // twice.
        if (!main.SubTasks.contains(sub->UniqueID, Qt::CaseInsensitive))
            main.SubTasks << sub->UniqueID;
        storeFields(fields, *sub);
        AddNameIfAbsent(names.CategoryNames, fields.Category);
        AddNameIfAbsent(names.InChargeNames, fields.InCharge);
        sub->ParentID = main.UniqueID;
        tasks.NotifyChanged(sub);
        KeepTaskAlarm(alarms, *sub, fields.Alarm);
    }
    // One more change notice is sent after every sub-task is stored, since the main task's
    // SubTasks may have grown during the loop.
    tasks.NotifyChanged(&main);
}
