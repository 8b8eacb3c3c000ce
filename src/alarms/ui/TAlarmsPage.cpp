/*
 * Builds and drives the Alarms page: a sorted tree view over the alarm store sits above a detail
 * panel in a splitter. The New, Edit and Delete commands appear in the toolbar, the main menu and
 * the list's context menu. Store signals, the scheduler's PassFinished and selection changes all
 * lead to lvAlarmsClick, which enables the commands and fills the panel. Edit and delete hold the
 * record through StoredRecord, because a pass may remove it while a dialog waits. Each change is
 * followed by a list refresh and a save, and the view's layout goes through Settings.
 */
#include "alarms/ui/TAlarmsPage.h"

#include "alarms/AlarmLog.h"
#include "alarms/AlarmScheduler.h"
#include "alarms/AlarmTexts.h"
#include "alarms/NextTrigger.h"
#include "alarms/ui/DefaultSound.h"
#include "alarms/ui/TfrmNewAlarm.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/SharedHelpers.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The starting widths of Name, Type, When and How. fitColumnsOnce never leaves a column narrower
// than these.
constexpr int DefaultColumnWidths[] = {150, 75, 100, 100};

} // namespace

TAlarmsPage::TAlarmsPage(PageHost& host)
    : HostedPage(host, PageHost::Alarms), m_alarms(host.Data().AlarmItems) {
    setObjectName(QStringLiteral("AlarmsPage"));
    // The file is made here, at construction, so it exists before any alarm editor offers it.
    InstallDefaultSound();
    // When the selected alarm leaves the list (the pass deleted it, say), nothing is selected
    // afterwards, rather than a neighbour. Connected before the list's model, which drops the
    // row.
    connect(&m_alarms, &ItemStoreSignals::RecordAboutToBeRemoved, this, [this](int index) {
        // The pointers are compared while the record is still in the store. Clearing both the
        // current index and the selection keeps the view from moving to a neighbour.
        if (lvAlarms && SelectedAlarm() == m_alarms.At(index)) {
            lvAlarms->setCurrentIndex(QModelIndex());
            lvAlarms->selectionModel()->clear();
        }
    });
    // Order matters here. createCommands reads lvAlarms for its icon fallback and as the context
    // menu's parent, and the splitter takes both the list and the panel.
    createList();
    createDetailPanel();
    createCommands();

    splAlarms = new QSplitter(Qt::Vertical, Frame()->ContentArea());
    splAlarms->setObjectName(QStringLiteral("splAlarms"));
    splAlarms->addWidget(lvAlarms);
    splAlarms->addWidget(pnlAlarm);
    splAlarms->setStretchFactor(0, 1);
    splAlarms->setStretchFactor(1, 0);
    splAlarms->setChildrenCollapsible(false);
    // The splitter is watched for Show and Resize so the stored panel height can be applied once
    // it has a real height.
    splAlarms->installEventFilter(this);
    Frame()->ContentLayout()->addWidget(splAlarms);

    host.SetNewItemCommand(PageHost::NewAlarm, [this] { btnNewAlarmClick(); });
    connect(&host, &PageHost::ListImagesRebuilt, this, &TAlarmsPage::applyListLook);
    // Applied once now as well as on every rebuild, so the list has its pictures and colours from
    // the start.
    applyListLook();
    // Whoever changes an alarm (the pass, an editor, a mail that failed later), the detail panel
    // of the selected one shows it; after every pass, "Next:" is computed afresh.
    connect(&m_alarms, &ItemStoreSignals::RecordChanged, this, &TAlarmsPage::recordChanged);
    // A removal, a reset or a finished pass can change which alarm is selected and its Next: time,
    // so the commands and the panel are worked out again.
    connect(&m_alarms, &ItemStoreSignals::RecordRemoved, this, &TAlarmsPage::lvAlarmsClick);
    connect(&m_alarms, &ItemStoreSignals::ListReset, this, &TAlarmsPage::lvAlarmsClick);
    connect(&host.Scheduler(), &AlarmScheduler::PassFinished, this, &TAlarmsPage::lvAlarmsClick);
    RefreshAlarmList();
}

TAlarmsPage::~TAlarmsPage() {
    // Takes the host's New Alarm command back, so the tray and launchers no longer call into this
    // page.
    Host().SetNewItemCommand(PageHost::NewAlarm, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TAlarmsPage::createList() {
    // The columns keep a reference to the host's note list for the pictures of note alarms.
    // Ownership passes to the model, and m_columns keeps a plain pointer for SetPictures.
    auto columns = std::make_unique<AlarmColumns>(Host().Data().NoteList);
    m_columns = columns.get();
    m_model = new AlarmListModel(m_alarms, std::move(columns), this);
    m_sorted = new ItemSortProxy(m_model, this);
    // The proxy asks the same RefreshNowOrWhenShown gate as RefreshAlarmList before it sorts.
    m_sorted->SetSortGate([this] { return RefreshNowOrWhenShown(); });
    lvAlarms = new QTreeView;
    lvAlarms->setObjectName(QStringLiteral("lvAlarms"));
    lvAlarms->setModel(m_sorted);
    lvAlarms->setRootIsDecorated(false);
    lvAlarms->setItemsExpandable(false);
    lvAlarms->setUniformRowHeights(true);
    lvAlarms->setAllColumnsShowFocus(true);
    lvAlarms->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAlarms->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAlarms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAlarms->setFrameShape(QFrame::NoFrame);
    // Leaves room for the state box and the small picture side by side: 2 × 16 + 2 = 34 by 16
    // pixels.
    lvAlarms->setIconSize(AlarmColumns::DecorationSize());
    lvAlarms->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = lvAlarms->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Every divider can be dragged, and a double click on it fits the column to its texts.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < AlarmColumns::AlarmColumnCount; ++column)
        header->resizeSection(column, DefaultColumnWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &TAlarmsPage::lvAlarmsColumnClick);
    // If the list was empty when it was refreshed, its first inserted rows still get the one-time
    // fit.
    connect(m_sorted, &QAbstractItemModel::rowsInserted, this, &TAlarmsPage::fitColumnsOnce);
    // Both signals end in lvAlarmsClick, which reads only the selection, so running it twice gives
    // the same result.
    connect(lvAlarms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAlarmsPage::lvAlarmsClick);
    connect(lvAlarms->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TAlarmsPage::lvAlarmsClick);
    connect(lvAlarms, &QTreeView::doubleClicked, this, [this] {
        if (SelectedRow() >= 0)
            btnEditAlarmClick();
    });
    // The view itself gets the key presses and its viewport gets the mouse presses. eventFilter
    // tells them apart by the watched object.
    lvAlarms->installEventFilter(this);
    lvAlarms->viewport()->installEventFilter(this);
}

void TAlarmsPage::createDetailPanel() {
    pnlAlarm = new QWidget;
    pnlAlarm->setObjectName(QStringLiteral("pnlAlarm"));
    pnlAlarm->setAutoFillBackground(true);
    // The panel is always white with black text, whatever colours the palette's theme gives.
    QPalette white = pnlAlarm->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    pnlAlarm->setPalette(white);

    // Labels show plain text, so a name containing markup appears as typed, and they can be
    // selected for copying.
    const auto value = [this](const char* name) {
        auto* label = new QLabel(pnlAlarm);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    const auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, pnlAlarm);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };

    lblAlarmName = value("lblAlarmName");
    QFont bold = lblAlarmName->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    lblAlarmName->setFont(bold);
    lblAlarmName->setWordWrap(true);
    lblAlarmType = value("lblAlarmType");
    lblAlarmWhen = value("lblAlarmWhen");
    lblAlarmNext = value("lblAlarmNext");
    lblAlarmLast = value("lblAlarmLast");
    lblAlarmLast->setWordWrap(true);
    mmoAlarmDesc = new QPlainTextEdit(pnlAlarm);
    mmoAlarmDesc->setObjectName(QStringLiteral("mmoAlarmDesc"));
    mmoAlarmDesc->setReadOnly(true);
    mmoAlarmDesc->setFrameShape(QFrame::NoFrame);
    // Its text lines up with the labels beside it.
    mmoAlarmDesc->document()->setDocumentMargin(0);
    const char* const actionNames[] = {"lblAlarmAction1", "lblAlarmAction2", "lblAlarmAction3",
                                       "lblAlarmAction4"};
    // Four lines for actions. showDetails fills at most four and drops any more.
    for (int i = 0; i < 4; ++i)
        lblAlarmAction[i] = value(actionNames[i]);

    auto* grid = new QGridLayout(pnlAlarm);
    grid->setContentsMargins(12, 6, 12, 6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    grid->addWidget(lblAlarmName, 0, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Type:")), 1, 0);
    grid->addWidget(lblAlarmType, 1, 1);
    grid->addWidget(caption(QStringLiteral("When:")), 2, 0);
    grid->addWidget(lblAlarmWhen, 2, 1);
    grid->addWidget(caption(QStringLiteral("Next:")), 3, 0);
    grid->addWidget(lblAlarmNext, 3, 1);
    grid->addWidget(caption(QStringLiteral("Last:")), 4, 0);
    grid->addWidget(lblAlarmLast, 4, 1);
    grid->addWidget(caption(QStringLiteral("Description:")), 5, 0);
    grid->addWidget(mmoAlarmDesc, 5, 1);
    // The Actions caption spans the four action rows, 6 to 9.
    grid->addWidget(caption(QStringLiteral("Actions:")), 6, 0, 4, 1);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(lblAlarmAction[i], 6 + i, 1);
    // Only the description row grows when the panel is taller.
    grid->setRowStretch(5, 1);
}

void TAlarmsPage::createCommands() {
    // Ties an action to a page handler; the owner decides which menu or toolbar it belongs to.
    const auto command = [this](QObject* owner, const char* name, const QString& caption,
                                void (TAlarmsPage::*handler)()) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // New goes through the host, which the tray and launchers also use.
    const auto newCommand = [this](QObject* owner, const char* name, const QString& caption) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
                [this] { Host().RunNewItemCommand(PageHost::NewAlarm); });
        return action;
    };
    // Uses the desktop theme's icon where there is one, otherwise the style's standard picture.
    const auto icon = [this](const char* theme, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(theme),
                                lvAlarms->style()->standardIcon(fallback));
    };

    // The toolbar.
    QToolBar* toolBar = Frame()->ToolBar(0);
    btnNewAlarm = newCommand(toolBar, "btnNewAlarm", QStringLiteral("New"));
    btnEditAlarm =
        command(toolBar, "btnEditAlarm", QStringLiteral("Edit"), &TAlarmsPage::btnEditAlarmClick);
    btnDeleteAlarm = command(toolBar, "btnDeleteAlarm", QStringLiteral("Delete"),
                             &TAlarmsPage::btnDeleteAlarmClick);
    btnNewAlarm->setToolTip(QStringLiteral("Add a new alarm"));
    btnEditAlarm->setToolTip(QStringLiteral("Edit this alarm"));
    btnDeleteAlarm->setToolTip(QStringLiteral("Delete this alarm"));
    btnNewAlarm->setIcon(icon("document-new", QStyle::SP_FileIcon));
    btnEditAlarm->setIcon(icon("document-properties", QStyle::SP_FileDialogDetailedView));
    btnDeleteAlarm->setIcon(icon("edit-delete", QStyle::SP_TrashIcon));
    for (QAction* action : {btnNewAlarm, btnEditAlarm, btnDeleteAlarm}) {
        toolBar->addAction(action);
        // The toolbar buttons take their actions' names, so the buttons can be found by name too.
        if (QWidget* button = toolBar->widgetForAction(action))
            button->setObjectName(action->objectName());
    }

    // The main menu's "&Alarms"; the host puts it in its place.
    mnuAlarms = new QMenu(QStringLiteral("&Alarms"));
    mnuAlarms->setObjectName(QStringLiteral("mnuAlarms"));
    itmAddAlarm = newCommand(mnuAlarms, "itmAddAlarm", QStringLiteral("Add alarm"));
    itmEditAlarm = command(mnuAlarms, "itmEditAlarm", QStringLiteral("Edit alarm"),
                           &TAlarmsPage::btnEditAlarmClick);
    itmDeleteAlarm = command(mnuAlarms, "itmDeleteAlarm", QStringLiteral("Delete alarm"),
                             &TAlarmsPage::btnDeleteAlarmClick);
    mnuAlarms->addAction(itmAddAlarm);
    mnuAlarms->addAction(itmEditAlarm);
    mnuAlarms->addAction(itmDeleteAlarm);
    PlaceMenu(mnuAlarms, 220);

    // The list's context menu.
    ctxAlarms = new QMenu(lvAlarms);
    ctxAlarms->setObjectName(QStringLiteral("ctxAlarms"));
    ctxAlarmNew = newCommand(ctxAlarms, "ctxAlarmNew", QStringLiteral("&New alarm"));
    ctxAlarmEdit = command(ctxAlarms, "ctxAlarmEdit", QStringLiteral("&Edit alarm"),
                           &TAlarmsPage::btnEditAlarmClick);
    ctxAlarmDelete = command(ctxAlarms, "ctxAlarmDelete", QStringLiteral("&Delete alarm"),
                             &TAlarmsPage::btnDeleteAlarmClick);
    ctxAlarms->addAction(ctxAlarmNew);
    ctxAlarms->addAction(ctxAlarmEdit);
    ctxAlarms->addAction(ctxAlarmDelete);
    // The position comes in viewport coordinates, so it is mapped from the viewport to the screen.
    connect(lvAlarms, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ctxAlarms->popup(lvAlarms->viewport()->mapToGlobal(at)); });
}

// The pictures and colours of the list, as the host has them now.
void TAlarmsPage::applyListLook() {
    // SetPictures drops the drawn decorations, and the model is then refreshed.
    m_columns->SetPictures(Host().ListImages(PageHost::AlarmStateImages),
                           Host().ListImages(PageHost::AlarmImages));
    m_model->RefreshAll();
    QPalette colours = lvAlarms->palette();
    colours.setColor(QPalette::Base, Host().ListBackground());
    colours.setColor(QPalette::Text, Host().ListText());
    lvAlarms->setPalette(colours);
}

// ------------------------------------------------------------------------------------------------
// The list

void TAlarmsPage::RefreshAlarmList() {
    // If the page may not refresh now, it returns here; PageShown catches up when RefreshDue says
    // so.
    if (!RefreshNowOrWhenShown())
        return;
    Host().SetStatusMessage(QStringLiteral("Sorting..."));
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Equal texts keep the list's order; the direction only turns the comparison round.
    m_sorted->SetSortState(m_sortColumn);
    const int column = qAbs(m_sortColumn) - 1;
    if (column >= 0 && column < AlarmColumns::AlarmColumnCount)
        lvAlarms->header()->setSortIndicator(column, m_sortColumn > 0 ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);
    else
        lvAlarms->header()->setSortIndicator(-1, Qt::AscendingOrder);
    Host().SetStatusMessage(QString());
    QGuiApplication::restoreOverrideCursor();
    // The selection is dropped after each refresh, and lvAlarmsClick then shows the page with no
    // row selected.
    lvAlarms->selectionModel()->clear();
    lvAlarmsClick();
    fitColumnsOnce();
}

void TAlarmsPage::PageShown() {
    if (RefreshDue())
        RefreshAlarmList();
}

void TAlarmsPage::fitColumnsOnce() {
    // Runs only while m_fitColumns is set, which LoadView does when no width was stored, and only
    // once the list has rows, so an empty list does not use up the fit.
    if (!m_fitColumns || m_sorted->rowCount() == 0)
        return;
    m_fitColumns = false;
    for (int column = 0; column < AlarmColumns::AlarmColumnCount; ++column) {
        lvAlarms->resizeColumnToContents(column);
        if (lvAlarms->columnWidth(column) < DefaultColumnWidths[column])
            lvAlarms->setColumnWidth(column, DefaultColumnWidths[column]);
    }
}

void TAlarmsPage::SetSortColumn(int column) {
    m_sortColumn = column;
    RefreshAlarmList();
}

void TAlarmsPage::lvAlarmsColumnClick(int column) {
    // Clicking the sorted column again reverses it, while a new column keeps the current
    // direction. For example, from -2 (Type descending), clicking How (section 3) gives -4.
    if (column + 1 == qAbs(m_sortColumn))
        m_sortColumn = -m_sortColumn;
    else
        m_sortColumn = m_sortColumn < 0 ? -(column + 1) : column + 1;
    RefreshAlarmList();
}

int TAlarmsPage::SelectedRow() const {
    const QModelIndexList rows = lvAlarms->selectionModel()->selectedRows();
    // Rows are in the proxy's order. With single selection there is at most one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

TAlarm* TAlarmsPage::RecordAt(int row) const {
    // Maps the view's row through the sort proxy to the model's row before looking up the record.
    return m_model->Record(m_sorted->SourceRow(row));
}

TAlarm* TAlarmsPage::SelectedAlarm() const {
    return RecordAt(SelectedRow());
}

void TAlarmsPage::recordChanged(int index) {
    // Only a change to the selected alarm redraws the panel.
    if (SelectedAlarm() == m_alarms.At(index))
        lvAlarmsClick();
}

void TAlarmsPage::lvAlarmsClick() {
    const TAlarm* alarm = SelectedAlarm();
    for (QAction* action :
         {btnEditAlarm, btnDeleteAlarm, itmEditAlarm, itmDeleteAlarm, ctxAlarmEdit, ctxAlarmDelete})
        action->setEnabled(alarm != nullptr);
    setDetailsVisible(alarm != nullptr);
    if (alarm)
        showDetails(*alarm);
}

void TAlarmsPage::setDetailsVisible(bool visible) {
    // Only direct children, that is the grid's captions, labels and memo. Hidden, they leave the
    // white panel empty.
    for (QWidget* child : pnlAlarm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(visible);
}

void TAlarmsPage::showDetails(const TAlarm& alarm) {
    // A schedule that cannot be computed leaves the panel filled as far as it got.
    try {
        lblAlarmName->setText(alarm.Name);
        lblAlarmType->setText(AlarmTypeWord(alarm.Type));
        lblAlarmWhen->setText(AlarmWhenText(alarm));
        // The later fields are cleared before the Next text is computed, so a throw there leaves
        // none of the previous alarm's text in them.
        lblAlarmNext->clear();
        lblAlarmLast->clear();
        for (QLabel* line : lblAlarmAction)
            line->clear();
        mmoAlarmDesc->clear();
        lblAlarmNext->setText(AlarmNextText(alarm, Clock::Now()));
        lblAlarmLast->setText(AlarmLastText(alarm));
        const QStringList lines = AlarmActionLines(alarm);
        for (int i = 0; i < lines.size() && i < 4; ++i)
            lblAlarmAction[i]->setText(lines[i]);
        // Stored CRLF line ends become plain newlines in the viewer.
        mmoAlarmDesc->setPlainText(
            QString(alarm.Description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } catch (const DataFileError& error) {
        qCInfo(lcAlarms, "The details of \"%s\" stop at its schedule: %s", qPrintable(alarm.Name),
               qPrintable(error.text()));
    }
}

void TAlarmsPage::ToggleActive(int row) {
    TAlarm* alarm = RecordAt(row);
    if (!alarm)
        return;
    // Flips the record itself, and NotifyChanged lets the list and the panel follow. This method
    // does not save.
    alarm->Active = !alarm->Active;
    m_alarms.NotifyChanged(alarm);
}

int TAlarmsPage::checkBoxRowAt(const QPoint& pos) const {
    const QModelIndex index = lvAlarms->indexAt(pos);
    if (!index.isValid())
        return -1;
    // The check box is the first part of the picture at the start of the name cell.
    const QRect cell = lvAlarms->visualRect(index.siblingAtColumn(AlarmColumns::ColName));
    QStyleOptionViewItem option;
    option.initFrom(lvAlarms);
    option.rect = cell;
    // Describes the cell the way the view draws it, so the style gives the same place for the
    // picture.
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = AlarmColumns::DecorationSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QRect box =
        lvAlarms->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, lvAlarms);
    // If a style gives no decoration rectangle, the picture is taken to start at the cell's left
    // edge.
    if (!box.isValid())
        box = QRect(cell.left(), cell.top(), AlarmColumns::DecorationSize().width(), cell.height());
    box.setWidth(AlarmColumns::StateWidth);
    // The whole height of the row counts, and the little margin before the box.
    const QRect area(cell.left(), cell.top(), box.right() - cell.left() + 1, cell.height());
    return area.contains(pos) ? index.row() : -1;
}

bool TAlarmsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvAlarms->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A left press inside the box area toggles that row; the press still goes on to the
            // base filter.
            const int row = checkBoxRowAt(mouse->position().toPoint());
            if (row >= 0)
                ToggleActive(row);
        }
    } else if (watched == lvAlarms && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (SelectedRow() >= 0)
                btnEditAlarmClick();
            // Returning true keeps the view from handling these keys as well.
            return true;
        case Qt::Key_Delete:
            // btnDeleteAlarmClick itself returns when nothing is selected.
            btnDeleteAlarmClick();
            return true;
        case Qt::Key_Space:
            // The keyboard's way to the check box.
            ToggleActive(SelectedRow());
            return true;
        default:
            break;
        }
    } else if (watched == splAlarms && !m_splitKnown &&
               (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        // The stored height of the detail panel, once the page is shown with its height.
        applySplit();
    }
    return HostedPage::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------
// Commands

void TAlarmsPage::saveAlarms() {
    try {
        // A failed save is shown to the user, and the change stays in memory.
        Host().Data().SaveAlarms();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

void TAlarmsPage::btnNewAlarmClick() {
    // The page comes forward first, since this command can also come from the tray or a launcher.
    ShowThisPage();
    TfrmNewAlarm dialog(Host().Window());
    Host().CentreOverPages(&dialog);
    dialog.setWindowTitle(QStringLiteral("Add a new alarm"));
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    auto alarm = std::make_unique<TAlarm>();
    alarm->SourceType = SourceNone;
    // The dialog's fields are applied over a fresh record, and the fields below are then set for a
    // new alarm.
    dialog.ApplyTo(*alarm);
    alarm->LastTrigger = -1.0;
    alarm->LastMessage.clear();
    // Once alarms get -1.0 as their start; every other kind starts counting from now.
    alarm->StartFrom = alarm->Type == Once ? -1.0 : Clock::Now();
    // Chosen to be unique within the current list.
    alarm->UniqueID = NewUniqueID(m_alarms.List());
    try {
        alarm->NextTrigger = ComputeNextTrigger(*alarm, Clock::Now());
    } catch (const DataFileError& error) {
        // The editor cannot give a schedule that fails; should it, the alarm still joins the
        // list, with its next time left to its first pass.
        qCWarning(lcAlarms, "No next time for the new alarm \"%s\": %s", qPrintable(alarm->Name),
                  qPrintable(error.text()));
    }
    // Added to the list first, then the view is refreshed and the list saved.
    m_alarms.Append(std::move(alarm));
    RefreshAlarmList();
    saveAlarms();
}

void TAlarmsPage::btnEditAlarmClick() {
    ShowThisPage();
    TAlarm* selected = SelectedAlarm();
    if (!selected)
        return;
    // The pass goes on while the dialog is open and may delete a fired Once alarm: the record
    // itself is held on to, and this copy is what the user saw.
    const StoredRecord<TAlarm> record(m_alarms, selected);
    const TAlarm before = *selected;

    TfrmNewAlarm dialog(Host().Window());
    Host().CentreOverPages(&dialog);
    dialog.setWindowTitle(QStringLiteral("Edit this alarm"));
    dialog.FillFrom(before);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    try {
        if (TAlarm* alarm = record.Get()) {
            // The edit goes into a copy and its next time is computed before it is assigned, so a
            // throw leaves the stored record untouched.
            TAlarm edited = *alarm;
            dialog.ApplyTo(edited);
            edited.NextTrigger = ComputeNextTrigger(edited, Clock::Now());
            *alarm = std::move(edited);
            m_alarms.NotifyChanged(alarm);
        } else if (AskYesNo(ApplicationTitle(),
                            QStringLiteral("The alarm \"%1\" went off and was deleted while you "
                                           "were editing it.\n\nKeep your changes as a new "
                                           "alarm?")
                                .arg(before.Name))) {
            // Back as it was, with the changes; it counts as fired, so it does not go off again
            // for the time it just went off for.
            auto alarm = std::make_unique<TAlarm>(before);
            dialog.ApplyTo(*alarm);
            // Marked as fired now, as the comment above explains.
            alarm->LastTrigger = Clock::Now();
            alarm->LastMessage.clear();
            // A new identifier is made when the old one is now taken by another alarm or was
            // empty.
            if (m_alarms.List().containsId(alarm->UniqueID) || alarm->UniqueID.isEmpty())
                alarm->UniqueID = NewUniqueID(m_alarms.List());
            alarm->NextTrigger = ComputeNextTrigger(*alarm, Clock::Now());
            m_alarms.Append(std::move(alarm));
        }
    } catch (const DataFileError& error) {
        // The editor cannot give a schedule that fails; should it, the alarm stays as it was.
        qCWarning(lcAlarms, "The alarm \"%s\" was left as it was: %s", qPrintable(before.Name),
                  qPrintable(error.text()));
    }
    RefreshAlarmList();
    saveAlarms();
}

void TAlarmsPage::btnDeleteAlarmClick() {
    ShowThisPage();
    TAlarm* selected = SelectedAlarm();
    if (!selected)
        return;
    // The record itself goes, not the first alarm with its identifier: Alarms.dat may hold an
    // identifier twice. The question waits for the user while alarms may fire.
    const StoredRecord<TAlarm> record(m_alarms, selected);
    // The deletion goes ahead only on the answer Delete.
    if (Host().AskDeleteConfirmation(PageHost::KindAlarm, selected->Name) != PageHost::Delete)
        return;
    // Removes the exact record held by StoredRecord.
    m_alarms.Remove(record.Get());
    RefreshAlarmList();
    saveAlarms();
}

// ------------------------------------------------------------------------------------------------
// View settings

void TAlarmsPage::LoadView() {
    Settings& settings = Settings::Instance();
    m_sortColumn = settings.SortColumn(Settings::AlarmList);
    QHeaderView* header = lvAlarms->header();
    bool stored = false;
    for (int column = 0; column < AlarmColumns::AlarmColumnCount; ++column) {
        // A width of -1 means none was stored; only positive widths are applied.
        const int width = settings.ColumnWidth(Settings::AlarmList, column, -1);
        if (width > 0) {
            header->resizeSection(column, width);
            stored = true;
        }
    }
    // Widths the user never set fit the texts the first time the list has some.
    m_fitColumns = !stored;
    // If the splitter has been sized, its current panel height is the fallback for the setting;
    // otherwise the last known value is.
    const int current = m_splitKnown ? splAlarms->sizes().value(1, m_split) : m_split;
    m_split = settings.Split(Settings::AlarmList, current);
    // Cleared so that applySplit, or a later Show or Resize, sets the sizes again.
    m_splitKnown = false;
    applySplit();
    RefreshAlarmList();
}

void TAlarmsPage::applySplit() {
    // A hidden page has no height of its own yet: it waits until it is shown.
    if (!splAlarms->isVisible() || splAlarms->height() <= 0)
        return;
    m_splitKnown = true;
    const int total = splAlarms->height() - splAlarms->handleWidth();
    // Keeps the panel and the list each at least 40 px. For example, a total of 300 with a stored
    // 500 gives 260, and a total of 60 gives 40.
    const int split = qBound(40, m_split, qMax(40, total - 40));
    splAlarms->setSizes({total - split, split});
}

void TAlarmsPage::SaveView() {
    Settings& settings = Settings::Instance();
    settings.SetSortColumn(Settings::AlarmList, m_sortColumn);
    QHeaderView* header = lvAlarms->header();
    for (int column = 0; column < AlarmColumns::AlarmColumnCount; ++column)
        settings.SetColumnWidth(Settings::AlarmList, column, header->sectionSize(column));
    // The height is read back only after a split has been applied; otherwise the stored value
    // stays.
    if (m_splitKnown)
        m_split = splAlarms->sizes().value(1, m_split);
    settings.SetSplit(Settings::AlarmList, m_split);
}

bool TAlarmsPage::SelectItem(const OrganizerItem& item) {
    // An item from another page is not an alarm pointer and gives false, as does an alarm that is
    // no longer in the store.
    const auto* found = std::get_if<const TAlarm*>(&item);
    if (!found || !m_alarms.Contains(*found))
        return false;
    // Maps the model row to the sorted row; -1 means the alarm is not in the list.
    const int row = m_sorted->RowOfSource(m_model->RowOf(*found));
    if (row < 0)
        return false;
    const QModelIndex index = m_sorted->index(row, 0);
    lvAlarms->setCurrentIndex(index);
    lvAlarms->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    lvAlarms->scrollTo(index);
    lvAlarms->setFocus();
    // Reports whether the selection really ended on the requested record.
    return SelectedAlarm() == *found;
}
