/*
 * The Tasks page puts the task tree list above a read-only detail panel in a vertical splitter,
 * and its toolbar, menu and context-menu commands add, edit, delete, mail and print tasks. Rows
 * come from TaskListModel over the host's task store, and TaskTreeProxy filters and sorts them
 * using the family tree that TaskFamilyCache works out; SelectedTask maps the selected proxy row
 * back to its record. m_sortColumn holds a 1-based column whose sign gives the direction, and
 * RefreshTaskList applies it and then clears the selection and the detail panel. Handlers that
 * change the store save the tasks afterwards, and they save the alarms when those may have
 * changed.
 */
#include "tasks/ui/TTasksPage.h"

#include "mail/TSendMailThread.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "notes/ui/NoteToolbarArtwork.h"
#include "pages/ui/ListLayout.h"
#include "pages/ui/PageCommands.h"
#include "pages/ui/PagePrint.h"
#include "shell/Settings.h"
#include "storage/DataFileError.h"
#include "storage/SharedHelpers.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskAlarm.h"
#include "tasks/TaskFamilies.h"
#include "tasks/TaskPrintLayout.h"
#include "tasks/TaskTexts.h"
#include "tasks/ui/TTaskListView.h"
#include "tasks/ui/TaskFamilyCache.h"
#include "tasks/ui/TaskTreeProxy.h"
#include "tasks/ui/TfrmNewTask.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using PageCommands::AddItem;

// Item data is shown as it is, never as rich text.
QLabel* plainLabel(const char* name, const QString& text = QString()) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // The text can be selected and copied with the mouse but never edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The print-all choices: the column they sort by.
struct PrintAllChoice {
    const char* menuItem;
    const char* dropDownItem;
    const char* caption;
    int column;
};
// column is the 1-based sort column, one more than its TaskColumn: "Sorted by due date" is 5,
// which is TaskDueDate. Each choice becomes an item in the menu's submenu and another in the
// toolbar's drop-down.
constexpr PrintAllChoice PrintAllChoices[] = {
    {"itmPrintTaskSortedByName", "popPrintTaskSortedByName", "Sorted by name", 1},
    {"itmPrintTaskSortedByPriority", "popPrintTaskSortedByPriority", "Sorted by priority", 2},
    {"itmPrintTaskSortedByDueDate", "popPrintTaskSortedByDueDate", "Sorted by due date", 5},
    {"itmPrintTaskSortedByCategory", "popPrintTaskSortedByCategory", "Sorted by department", 6},
    {"itmPrintTaskSortedByInCharge", "popPrintTaskSortedByInCharge", "Sorted by who's in charge",
     7},
};

} // namespace

TTasksPage::TTasksPage(PageHost& host)
    : HostedPage(host, PageHost::Tasks), m_tasks(host.Data().TaskItems) {
    setObjectName(QStringLiteral("TasksPage"));
    // Before the list's model, so that the tree is worked out again before the rows change.
    m_families = new TaskFamilyCache(m_tasks, this);
    // When the selected task leaves the list, nothing is selected afterwards.
    connect(&m_tasks, &ItemStoreSignals::RecordAboutToBeRemoved, this, [this](int index) {
        // SelectedTask reads lvTasks, so the check keeps this from running before createContents
        // has made the list.
        if (lvTasks && SelectedTask() == m_tasks.At(index)) {
            // Emptying the selection first means neither the selection nor the panel holds the row
            // that is about to go; the RecordRemoved handler then redraws the panel as empty.
            lvTasks->setCurrentIndex(QModelIndex());
            lvTasks->clearSelection();
        }
    });
    createContents();
    createCommands();

    // The host's New command comes here; the destructor unhooks it so that the host never calls
    // into a destroyed page.
    host.SetNewItemCommand(PageHost::NewTask, [this] { btnNewTaskClick(); });
    // List images and colours are applied once now and again each time the host rebuilds its
    // images.
    connect(&host, &PageHost::ListImagesRebuilt, this, &TTasksPage::applyListLook);
    applyListLook();
    // After a removal or a reset, the commands and the panel are brought back into line with
    // whatever is now selected.
    connect(&m_tasks, &ItemStoreSignals::RecordRemoved, this, &TTasksPage::lvTasksClick);
    connect(&m_tasks, &ItemStoreSignals::ListReset, this, &TTasksPage::lvTasksClick);
    // RefreshTaskList may put this first fill off when RefreshNowOrWhenShown says no.
    RefreshTaskList();
}

TTasksPage::~TTasksPage() {
    Host().SetNewItemCommand(PageHost::NewTask, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TTasksPage::createContents() {
    TDorvanePage* page = Frame();
    spltTasks = new QSplitter(Qt::Vertical, page->ContentArea());
    spltTasks->setObjectName(QStringLiteral("spltTasks"));
    spltTasks->setChildrenCollapsible(false);

    lvTasks = new TTaskListView(spltTasks);
    lvTasks->setObjectName(QStringLiteral("lvTasks"));
    // The model takes ownership of the columns object; m_columns keeps a plain pointer to it for
    // SetImages and StateImage, and that pointer stays valid as long as the model, which the page
    // parents.
    auto columns = std::make_unique<TaskColumns>(*m_families);
    m_columns = columns.get();
    Model = new TaskListModel(m_tasks, std::move(columns), this);
    // The proxy is handed the page's RefreshNowOrWhenShown test so that it can call it itself.
    SortedRows =
        new TaskTreeProxy(Model, *m_families, this, [this] { return RefreshNowOrWhenShown(); });
    lvTasks->setModel(SortedRows);
    lvTasks->setIconSize(QSize(34, 16));
    for (int column = 0; column < TaskColumnCount; ++column)
        lvTasks->setColumnWidth(column, TaskColumnInitialWidth(column));
    lvTasks->setContextMenuPolicy(Qt::CustomContextMenu);

    createDetailPanel();
    spltTasks->addWidget(lvTasks);
    spltTasks->addWidget(pnlTasks);
    // Only the panel stretches, so resizing the page leaves the list at the height it starts with,
    // m_listHeight.
    spltTasks->setStretchFactor(0, 0);
    spltTasks->setStretchFactor(1, 1);
    spltTasks->setSizes({m_listHeight, 1000});
    page->ContentLayout()->addWidget(spltTasks);

    connect(lvTasks->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvTasksColumnClick(section + 1); });
    connect(lvTasks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TTasksPage::lvTasksClick);
    connect(lvTasks, &QAbstractItemView::doubleClicked, this, &TTasksPage::lvTasksDblClick);
    connect(lvTasks, &TTaskListView::KeyUp, this, &TTasksPage::lvTasksKeyUp);
    connect(lvTasks, &TTaskListView::StateAreaPressed, this, &TTasksPage::lvTasksMouseDown);
}

void TTasksPage::createDetailPanel() {
    pnlTasks = new QWidget(spltTasks);
    pnlTasks->setObjectName(QStringLiteral("pnlTasks"));
    lblTaskName = plainLabel("lblTaskName");
    QFont bold = lblTaskName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblTaskName->setFont(bold);
    valueTaskPriority = plainLabel("valueTaskPriority");
    valueDueDate = plainLabel("valueDueDate");
    valueCategory = plainLabel("valueCategory");
    valueInCharge = plainLabel("valueInCharge");
    lblSubTasks = plainLabel("lblSubTasks", QStringLiteral("Sub-tasks:"));
    valueSubTasks = plainLabel("valueSubTasks");
    mmoTaskDescription = new QPlainTextEdit;
    mmoTaskDescription->setObjectName(QStringLiteral("mmoTaskDescription"));
    mmoTaskDescription->setReadOnly(true);

    auto* layout = new QVBoxLayout(pnlTasks);
    layout->addWidget(lblTaskName);
    auto* form = new QFormLayout;
    const auto row = [&](const char* caption, QLabel* captionLabel, QLabel* value) {
        // When no caption label is passed, a fresh one is made. lblSubTasks is passed in because
        // lvTasksClick switches its text between "Sub-tasks:" and "Main task:".
        QLabel* shown = captionLabel ? captionLabel : plainLabel("", QString::fromLatin1(caption));
        form->addRow(shown, value);
        // Every caption and value goes into m_detailWidgets so that lvTasksClick can hide the
        // whole panel when nothing is selected.
        m_detailWidgets << shown << value;
    };
    row("Priority:", nullptr, valueTaskPriority);
    row("Due date:", nullptr, valueDueDate);
    row("Department", nullptr, valueCategory);
    row("In charge:", nullptr, valueInCharge);
    row("", lblSubTasks, valueSubTasks);
    layout->addLayout(form);
    QLabel* description = plainLabel("", QStringLiteral("Description:"));
    layout->addWidget(description);
    layout->addWidget(mmoTaskDescription, 1);
    m_detailWidgets << lblTaskName << description << mmoTaskDescription;
}

void TTasksPage::createCommands() {
    using Art = NoteToolbarArtwork::Picture;
    const auto icon = [](Art picture) { return NoteToolbarArtwork::Icon(picture); };

    tb97Tasks = Frame()->ToolBar(0);
    const auto button = [this](const char* name, const QString& caption, const QString& hint,
                               const QIcon& picture) {
        return PageCommands::AddButton(tb97Tasks, name, caption, hint, picture);
    };
    QAction* btnNewTask = button("btnNewTask", QStringLiteral("New"),
                                 QStringLiteral("Add a new task"), icon(Art::New));
    QAction* btnEditTask = button("btnEditTask", QStringLiteral("Edit"),
                                  QStringLiteral("Edit this task"), icon(Art::Edit));
    QAction* btnDeleteTask = button("btnDeleteTask", QStringLiteral("Delete"),
                                    QStringLiteral("Delete this task"), icon(Art::Delete));
    tb97Tasks->addSeparator();
    QAction* btnEMailTask = button("btnEMailTask", QStringLiteral("E-Mail"),
                                   QStringLiteral("E-Mail this task"), icon(Art::EMail));
    tb97Tasks->addSeparator();
    QAction* btnPrintTask = button("btnPrintTask", QStringLiteral("Print"),
                                   QStringLiteral("Print this task"), icon(Art::Print));
    QAction* btnPreviewTask = button("btnPreviewTask", QStringLiteral("Preview"),
                                     QStringLiteral("Preview this task"), icon(Art::Preview));
    QAction* btnPrintAllTasks = button("btnPrintAllTasks", QStringLiteral("Print All"),
                                       QStringLiteral("Print all tasks"), icon(Art::PrintAll));
    popPrintAllTasks = PageCommands::AddDropDown(tb97Tasks, btnPrintAllTasks, "popPrintAllTasks");

    mnuTasks = new QMenu(QStringLiteral("&Tasks"));
    mnuTasks->setObjectName(QStringLiteral("mnuTasks"));
    QAction* itmAddTask =
        AddItem(mnuTasks, "itmAddTask", QStringLiteral("Add task"), icon(Art::New));
    QAction* itmEditTask =
        AddItem(mnuTasks, "itmEditTask", QStringLiteral("Edit task"), icon(Art::Edit));
    QAction* itmDeleteTask =
        AddItem(mnuTasks, "itmDeleteTask", QStringLiteral("Delete task"), icon(Art::Delete));
    QAction* itmEMailTask =
        AddItem(mnuTasks, "itmEMailTask", QStringLiteral("E-Mail task"), icon(Art::EMail));
    QAction* itmPrintTask =
        AddItem(mnuTasks, "itmPrintTask", QStringLiteral("Print task"), icon(Art::Print));
    QAction* itmPreviewTask =
        AddItem(mnuTasks, "itmPreviewTask", QStringLiteral("Preview task"), icon(Art::Preview));
    mnuTasks->addSeparator();
    QMenu* itmPrintAllTasks =
        mnuTasks->addMenu(icon(Art::PrintAll), QStringLiteral("Print all tasks"));
    itmPrintAllTasks->setObjectName(QStringLiteral("itmPrintAllTasks"));
    PlaceMenu(mnuTasks, 210);

    for (const PrintAllChoice& choice : PrintAllChoices) {
        const int column = choice.column;
        // The column is captured by value, so each menu item and its drop-down twin print with
        // their own choice's sort.
        const auto run = [this, column] { PrintAllTasks(column); };
        connect(AddItem(itmPrintAllTasks, choice.menuItem, QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
        connect(AddItem(popPrintAllTasks, choice.dropDownItem, QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
    }
    // The button itself prints by due date.
    connect(btnPrintAllTasks, &QAction::triggered, this, [this] { PrintAllTasks(5); });

    ctxTasks = new QMenu(lvTasks);
    ctxTasks->setObjectName(QStringLiteral("ctxTasks"));
    QAction* ctxNewTask =
        AddItem(ctxTasks, "ctxNewTask", QStringLiteral("&New task"), icon(Art::New));
    QAction* ctxEditTask =
        AddItem(ctxTasks, "ctxEditTask", QStringLiteral("&Edit task"), icon(Art::Edit));
    QAction* ctxDeleteTask =
        AddItem(ctxTasks, "ctxDeleteTask", QStringLiteral("&Delete task"), icon(Art::Delete));
    ctxTasks->addSeparator();
    QAction* ctxEMailTask =
        AddItem(ctxTasks, "ctxEMailTask", QStringLiteral("E-&Mail task"), icon(Art::EMail));
    ctxTasks->addSeparator();
    QAction* ctxPrintTask =
        AddItem(ctxTasks, "ctxPrintTask", QStringLiteral("&Print task"), icon(Art::Print));
    QAction* ctxPreviewTask =
        AddItem(ctxTasks, "ctxPreviewTask", QStringLiteral("Pre&view task"), icon(Art::Preview));
    connect(lvTasks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ctxTasks->popup(lvTasks->viewport()->mapToGlobal(at)); });

    // New goes through the host, which the tray and the launchers also use.
    for (QAction* action : {btnNewTask, itmAddTask, ctxNewTask})
        connect(action, &QAction::triggered, this,
                [this] { Host().RunNewItemCommand(PageHost::NewTask); });
    m_taskCommands[Edit] = {btnEditTask, itmEditTask, ctxEditTask};
    m_taskCommands[Delete] = {btnDeleteTask, itmDeleteTask, ctxDeleteTask};
    m_taskCommands[EMail] = {btnEMailTask, itmEMailTask, ctxEMailTask};
    m_taskCommands[Print] = {btnPrintTask, itmPrintTask, ctxPrintTask};
    m_taskCommands[Preview] = {btnPreviewTask, itmPreviewTask, ctxPreviewTask};
    // The handlers are listed in the same order as the command indexes Edit, Delete, EMail, Print
    // and Preview, so all three actions of command i connect to handlers[i].
    void (TTasksPage::*handlers[CommandCount])() = {
        &TTasksPage::btnEditTaskClick, &TTasksPage::btnDeleteTaskClick,
        &TTasksPage::btnEMailTaskClick, &TTasksPage::btnPrintTaskClick,
        &TTasksPage::btnPreviewTaskClick};
    for (int command = 0; command < CommandCount; ++command)
        for (QAction* action : m_taskCommands[std::size_t(command)])
            connect(action, &QAction::triggered, this, handlers[command]);
}

void TTasksPage::applyListLook() {
    m_columns->SetImages(Host().ListImages(PageHost::TaskImages),
                         Host().ListImages(PageHost::TaskTreeImages));
    // Every row is refreshed so that the new images show at once.
    Model->RefreshAll();
    QPalette palette = lvTasks->palette();
    // Both the Active and Inactive groups are set, so the colours stay when the list loses focus;
    // the Disabled group is left as it is.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Host().ListBackground());
        palette.setColor(group, QPalette::Text, Host().ListText());
    }
    lvTasks->setPalette(palette);
}

// ------------------------------------------------------------------------------------------------
// The list

void TTasksPage::RefreshTaskList(bool omitSubTasks) {
    // A print of every task fills the list whether it shows or not.
    if (!omitSubTasks && !RefreshNowOrWhenShown())
        return;
    // The busy cursor is set only after the early return, so each set is matched by the restore
    // below.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Host().SetStatusMessage(QStringLiteral("Sorting..."));

    SortedRows->Refresh(m_sortColumn, omitSubTasks);
    // Example: -5 shows the indicator on section 4, descending; 0, or any value beyond the column
    // count, hides the indicator.
    const int column = std::abs(m_sortColumn);
    QHeaderView* header = lvTasks->header();
    const bool shown = column >= 1 && column <= TaskColumnCount;
    header->setSortIndicatorShown(shown);
    if (shown)
        header->setSortIndicator(column - 1,
                                 m_sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    Host().SetStatusMessage(QString());
    QApplication::restoreOverrideCursor();
    // Every refresh ends with nothing selected; lvTasksClick then disables the commands and hides
    // the panel.
    lvTasks->clearSelection();
    lvTasks->setCurrentIndex(QModelIndex());
    lvTasksClick();
}

void TTasksPage::PageShown() {
    // The list is rebuilt only when RefreshDue reports a refresh that is still owed.
    if (RefreshDue())
        RefreshTaskList();
}

void TTasksPage::SetSortColumn(int column) {
    m_sortColumn = column;
    RefreshTaskList();
}

TTask* TTasksPage::SelectedTask() const {
    const QModelIndexList rows = lvTasks->selectionModel()->selectedRows();
    // Only the first selected row counts; its proxy row is mapped to a source row, and that source
    // row to the record.
    return rows.isEmpty() ? nullptr : Model->Record(SortedRows->SourceRow(rows.first().row()));
}

void TTasksPage::SelectTask(const TTask* task) {
    // A null task, or one the proxy doesn't show, gives -1; the selection is then cleared, but the
    // current index is left as it was.
    const int row = task ? SortedRows->RowOfSource(Model->RowOf(task)) : -1;
    if (row < 0) {
        lvTasks->clearSelection();
        return;
    }
    const QModelIndex index = SortedRows->index(row, 0);
    lvTasks->setCurrentIndex(index);
    // ClearAndSelect with Rows drops any other selection and selects every cell of the row.
    lvTasks->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

std::vector<TTask*> TTasksPage::Rows() const {
    std::vector<TTask*> rows;
    rows.reserve(std::size_t(SortedRows->rowCount()));
    // Records come in proxy order, so PrintAllTasks prints them in the order the list shows.
    for (int row = 0; row < SortedRows->rowCount(); ++row)
        rows.push_back(Model->Record(SortedRows->SourceRow(row)));
    return rows;
}

int TTasksPage::StateImage(const TTask& task) const {
    return m_columns->StateImage(task);
}

// A sub-task whose main task cannot be found stands for itself, so that it can still be edited
// (which makes it a main task) or deleted.
TTask* TTasksPage::selectedMainTask() const {
    // A task with no parent is its own main task. A sub-task maps to the head of its family in the
    // cached tree, and a task that is missing from that tree gives null.
    TTask* task = SelectedTask();
    if (!task || task->ParentID.isEmpty())
        return task;
    const TaskFamilies& families = m_families->Families();
    const int index = families.IndexOf(task);
    return index < 0 ? nullptr : m_tasks.At(families.HeadOf(index));
}

void TTasksPage::lvTasksClick() {
    TTask* task = SelectedTask();
    for (const auto& command : m_taskCommands)
        for (QAction* action : command)
            action->setEnabled(task != nullptr);
    for (QWidget* widget : m_detailWidgets)
        widget->setVisible(task != nullptr);
    if (!task) {
        mmoTaskDescription->clear();
        return;
    }
    lblTaskName->setText(task->Name);
    valueTaskPriority->setText(TaskPriorityWord(task->Priority));
    valueDueDate->setText(TaskDueDetailText(*task));
    valueCategory->setText(task->Category);
    valueInCharge->setText(task->InCharge);
    const TaskFamilies& families = m_families->Families();
    const int index = families.IndexOf(task);
    if (!task->ParentID.isEmpty()) {
        lblSubTasks->setText(QStringLiteral("Main task:"));
        // The member flag says the sub-task was found inside a family; without it the panel shows
        // "Unknown" instead of a name.
        const bool found = index >= 0 && families.At(index).member;
        valueSubTasks->setText(found ? m_tasks.At(families.HeadOf(index))->Name
                                     : QStringLiteral("Unknown"));
    } else {
        lblSubTasks->setText(QStringLiteral("Sub-tasks:"));
        // A main task missing from the tree counts as having no members and shows "None".
        const int members = index >= 0 ? families.At(index).members : 0;
        valueSubTasks->setText(members == 0 ? QStringLiteral("None") : QString::number(members));
    }
    mmoTaskDescription->setPlainText(task->Description);
}

void TTasksPage::lvTasksColumnClick(int column) {
    // Example: with sort 3, a click on column 3 gives -3. With -3, a click on 5 gives -5, so the
    // descending direction carries over. With 3, a click on 5 gives 5.
    if (column == std::abs(m_sortColumn))
        m_sortColumn = -m_sortColumn;
    else
        m_sortColumn = m_sortColumn < 0 ? -column : column;
    RefreshTaskList();
}

void TTasksPage::lvTasksDblClick() {
    if (SelectedTask())
        btnEditTaskClick();
}

void TTasksPage::lvTasksKeyUp(int key) {
    // btnEditTaskClick and btnDeleteTaskClick return on their own when nothing is selected.
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)
        btnEditTaskClick();
    else if (key == Qt::Key_Delete)
        btnDeleteTaskClick();
}

void TTasksPage::lvTasksMouseDown(const QModelIndex& index) {
    // The signal carries a proxy index, so it is mapped to a source row before the record is
    // looked up.
    TTask* task = Model->Record(SortedRows->mapToSource(index).row());
    // A press does nothing on rows whose state image is negative or 2.
    if (!task || StateImage(*task) < 0 || StateImage(*task) == 2)
        return;
    task->Expanded = !task->Expanded;
    m_tasks.NotifyChanged(task);
    // The refresh shows or hides the sub-tasks. Saving afterwards keeps the open state, which is
    // held in the task itself, in the saved tasks.
    RefreshTaskList();
    saveTasks();
}

// ------------------------------------------------------------------------------------------------
// Commands

void TTasksPage::saveTasks() {
    // A failed save is reported in a box instead of being thrown on, so the change stays in
    // memory.
    try {
        Host().Data().SaveTasks();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

void TTasksPage::saveAlarms() {
    try {
        Host().Data().SaveAlarms();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

void TTasksPage::btnNewTaskClick() {
    ShowThisPage();
    OrganizerData& data = Host().Data();
    TfrmNewTask dialog(data.TaskNameLists, Host().Window());
    dialog.setWindowTitle(QStringLiteral("Add a new task"));
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    auto task = std::make_unique<TTask>();
    // The ID is taken from the existing list, and the task is appended before the dialog's values
    // are stored into it.
    task->UniqueID = NewUniqueID(m_tasks.List());
    task->Expanded = true;
    TTask& added = m_tasks.Append(std::move(task));
    // Alarms are saved only when the number of alarms differs after the dialog has stored its
    // values.
    const int alarms = data.AlarmItems.Count();
    dialog.StoreEditorIntoTask(data, added);
    RefreshTaskList();
    saveTasks();
    if (alarms != data.AlarmItems.Count())
        saveAlarms();
}

void TTasksPage::btnEditTaskClick() {
    ShowThisPage();
    // shown is the row the user picked, which may be a sub-task; the dialog loads the main task
    // and is also given that row.
    TTask* shown = SelectedTask();
    TTask* main = selectedMainTask();
    if (!main)
        return;
    editTask(main, shown);
}

void TTasksPage::editTask(TTask* main, const TTask* shown) {
    OrganizerData& data = Host().Data();
    const StoredRecord<TTask> record(m_tasks, main);
    TfrmNewTask dialog(data.TaskNameLists, Host().Window());
    dialog.setWindowTitle(QStringLiteral("Edit a task"));
    dialog.LoadTaskIntoEditor(data, *main, shown);
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    // The record is looked up again after the modal dialog; if the task was removed while the
    // dialog was open, Get gives null and the edits are dropped.
    main = record.Get();
    if (!main)
        return;
    dialog.StoreEditorIntoTask(data, *main);
    RefreshTaskList();
    saveTasks();
    // After an edit, the alarms are saved whether or not they changed.
    saveAlarms();
}

void TTasksPage::btnDeleteTaskClick() {
    ShowThisPage();
    TTask* main = selectedMainTask();
    if (!main)
        return;
    const StoredRecord<TTask> record(m_tasks, main);
    const int answer = Host().AskDeleteConfirmation(PageHost::KindTask, main->Name);
    // The task is looked up again after the confirmation box, in case it was removed while the box
    // was open.
    main = record.Get();
    if (answer == PageHost::Delete && main) {
        AlarmStore& alarms = Host().Data().AlarmItems;
        // The sub-tasks shown under it go with it; a task its list names that belongs to
        // another family (a hand-edited file) stays.
        const TaskFamilies families(m_tasks.List());
        std::vector<StoredRecord<TTask>> members;
        // All members are held as StoredRecords before any removal, because each Remove can shift
        // the indexes; Get skips any member that is already gone.
        for (int index : families.Members(m_tasks.List(), families.IndexOf(main)))
            members.emplace_back(m_tasks, m_tasks.At(index));
        bool alarmsChanged = false;
        for (const StoredRecord<TTask>& member : members) {
            if (TTask* sub = member.Get()) {
                // DeleteTaskAlarm stands before the ||, so it runs for every member even after an
                // earlier one has reported a change.
                alarmsChanged = DeleteTaskAlarm(alarms, *sub) || alarmsChanged;
                m_tasks.Remove(sub);
            }
        }
        alarmsChanged = DeleteTaskAlarm(alarms, *main) || alarmsChanged;
        m_tasks.Remove(main);
        RefreshTaskList();
        if (alarmsChanged)
            saveAlarms();
    }
    // The tasks are saved whether or not the deletion went ahead.
    saveTasks();
}

void TTasksPage::btnEMailTaskClick() {
    ShowThisPage();
    const TTask* task = selectedMainTask();
    if (!task)
        return;
    // The body is made now: the task may change while the chooser is open.
    const QString body = TaskMailBody(m_tasks.List(), *task);
    const QString subject = TaskMailSubject(*task);
    const QString caption = TaskMailCaption(*task);
    const QString id = task->UniqueID;
    const QString recipients = TfrmChooseEMail::Ask(Host().Window());
    // An empty answer means the chooser was closed without recipients, so nothing is sent.
    if (recipients.isEmpty())
        return;
    auto* job = new TSendMailThread;
    job->SendTo = recipients;
    job->Subject = subject;
    job->Attachment.clear();
    job->ShowProgress = true;
    job->Body = body;
    job->Caption = caption;
    // The task's ID goes with the job, next to the texts that were prepared before the chooser
    // opened.
    job->TaskID = id;
    job->Start();
}

void TTasksPage::printTask(bool preview) {
    ShowThisPage();
    const TTask* task = selectedMainTask();
    if (!task)
        return;
    // A copy of the task and its sub-tasks, so that the preview's rebuilds never reach a record
    // that has gone meanwhile.
    TTaskList kept;
    // The main task is entered first so that kept.at(0) is the task that gets printed. Sub-task
    // IDs that are missing, point to the main task itself or are already in kept are skipped.
    kept.append(task->UniqueID, std::make_unique<TTask>(*task));
    for (const QString& id : task->SubTasks) {
        const int index = m_tasks.List().indexOf(id);
        if (index >= 0 && m_tasks.At(index) != task && !kept.containsId(id))
            kept.append(id, std::make_unique<TTask>(*m_tasks.At(index)));
    }
    PagePrint::Show(
        Host(), preview ? QStringLiteral("Preview a task") : QStringLiteral("Print a task"),
        [&kept](PrintDocument& doc) { AddTask(doc, kept, kept.at(0), true, false, true); },
        preview ? PagePrint::Preview : PagePrint::Print);
}

void TTasksPage::btnPrintTaskClick() {
    printTask(false);
}

void TTasksPage::btnPreviewTaskClick() {
    printTask(true);
}

void TTasksPage::PrintAllTasks(int column) {
    ShowThisPage();
    // An empty list prints nothing, and the sort is left untouched.
    if (SortedRows->rowCount() == 0)
        return;
    const int remembered = m_sortColumn;
    m_sortColumn = column;
    // The list is sorted by the chosen column with its sub-tasks left out, and it is filled even
    // while the page is hidden. Rows then gives only the tasks that remain, and AddTask lays out
    // each one's sub-tasks itself.
    RefreshTaskList(true);
    PagePrint::Show(Host(),
                    QStringLiteral("Print All Tasks (sorted by ") + TaskColumnCaption(column - 1) +
                        u')',
                    [this](PrintDocument& doc) {
                        const std::vector<TTask*> rows = Rows();
                        const std::size_t count = rows.size();
                        for (std::size_t i = 0; i < count; ++i)
                            AddTask(doc, m_tasks.List(), *rows[i], i == 0, i != 0, i + 1 == count);
                    });
    // The user's sort comes back afterwards, and the normal list is rebuilt.
    m_sortColumn = remembered;
    RefreshTaskList();
}

// ------------------------------------------------------------------------------------------------
// View settings

int TTasksPage::listHeight() const {
    return ListLayout::ListHeight(spltTasks, m_listHeight);
}

void TTasksPage::LoadView() {
    m_sortColumn = Settings::Instance().SortColumn(Settings::TaskList);
    // The sort column is applied first, then the column widths and the splitter height are
    // restored.
    RefreshTaskList();
    ListLayout::Load(Settings::TaskList, lvTasks, TaskColumnCount, spltTasks, m_listHeight, 1000);
}

void TTasksPage::SaveView() {
    Settings::Instance().SetSortColumn(Settings::TaskList, m_sortColumn);
    ListLayout::Save(Settings::TaskList, lvTasks, TaskColumnCount, listHeight());
}

bool TTasksPage::SelectItem(const OrganizerItem& item) {
    const auto* found = std::get_if<const TTask*>(&item);
    // Only a task pointer that the store still holds can be selected.
    if (!found || !m_tasks.Contains(*found))
        return false;
    const TTask* task = *found;
    // A sub-task of a closed main task is hidden: its main task opens, as its sign would.
    if (SortedRows->RowOfSource(Model->RowOf(task)) < 0) {
        const TaskFamilies& families = m_families->Families();
        const int index = families.IndexOf(task);
        TTask* head = index < 0 ? nullptr : m_tasks.At(families.HeadOf(index));
        // Only a closed head other than the task itself is opened, and the change is saved,
        // because the open state belongs to the task.
        if (head && head != task && !head->Expanded) {
            head->Expanded = true;
            m_tasks.NotifyChanged(head);
            saveTasks();
        }
        RefreshTaskList();
    }
    SelectTask(task);
    // The row can still be hidden, for example when RefreshTaskList has put the refresh off;
    // SelectTask then leaves nothing selected, and false is returned.
    if (SelectedTask() != task)
        return false;
    lvTasks->scrollTo(lvTasks->currentIndex());
    lvTasks->setFocus();
    return true;
}
