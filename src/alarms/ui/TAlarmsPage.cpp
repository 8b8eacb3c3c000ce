#include "alarms/ui/TAlarmsPage.h"

#include "alarms/AlarmPass.h"
#include "alarms/AlarmTexts.h"
#include "alarms/NextTrigger.h"
#include "alarms/ui/DefaultSound.h"
#include "alarms/ui/TAlarmListModel.h"
#include "alarms/ui/TfrmNewAlarm.h"
#include "alarms/ui/TfrmPlaySound.h"
#include "alarms/ui/TfrmPopup.h"
#include "shell/SingleInstance.h"
#include "shell/ui/TDorvanePage.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/PreferenceStore.h"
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
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int DefaultColumnWidths[] = {150, 75, 100, 100};

// Where a new popup goes: a little below and to the right of the last, so that several popups
// of one pass are all seen.
void placePopup(TfrmPopup* popup) {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != popup && qobject_cast<TfrmPopup*>(w) && w->isVisible())
            ++shown;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint step(24, 24);
    popup->move(area.center() - popup->rect().center() + step * (shown % 8));
}

} // namespace

TAlarmsPage::TAlarmsPage(TfrmDorvane& window)
    : m_window(window), m_page(window.PageWidget(TfrmDorvane::Alarms)) {
    setObjectName(QStringLiteral("AlarmsPage"));
    InstallDefaultSound();
    createList();
    createDetailPanel();
    createCommands();

    splAlarms = new QSplitter(Qt::Vertical, m_page->ContentArea());
    splAlarms->setObjectName(QStringLiteral("splAlarms"));
    splAlarms->addWidget(lvAlarms);
    splAlarms->addWidget(pnlAlarm);
    splAlarms->setStretchFactor(0, 1);
    splAlarms->setStretchFactor(1, 0);
    splAlarms->setChildrenCollapsible(false);
    splAlarms->installEventFilter(this);
    m_page->ContentLayout()->addWidget(splAlarms);

    m_page->LoadView = [this](PreferenceStore& store) { loadView(store); };
    m_page->SaveView = [this](PreferenceStore& store) { saveView(store); };
    m_window.SetNewItemCommand(SingleInstance::NewAlarm, [this] { btnNewAlarmClick(); });
    connect(&m_window, &TfrmDorvane::ListImagesRebuilt, this, [this] {
        m_model->SetPictures(m_window.ListImages(TfrmDorvane::AlarmStateImages),
                             m_window.ListImages(TfrmDorvane::AlarmImages));
        applyListColours();
    });
    m_model->SetPictures(m_window.ListImages(TfrmDorvane::AlarmStateImages),
                         m_window.ListImages(TfrmDorvane::AlarmImages));
    applyListColours();
    RefreshAlarmList();
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TAlarmsPage::createList() {
    m_model = new TAlarmListModel(this);
    lvAlarms = new QTreeView;
    lvAlarms->setObjectName(QStringLiteral("lvAlarms"));
    lvAlarms->setModel(m_model);
    lvAlarms->setRootIsDecorated(false);
    lvAlarms->setItemsExpandable(false);
    lvAlarms->setUniformRowHeights(true);
    lvAlarms->setAllColumnsShowFocus(true);
    lvAlarms->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAlarms->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAlarms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAlarms->setFrameShape(QFrame::NoFrame);
    lvAlarms->setIconSize(TAlarmListModel::DecorationSize());
    lvAlarms->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = lvAlarms->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    for (int column = 0; column < TAlarmListModel::ColumnCount; ++column)
        header->resizeSection(column, DefaultColumnWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &TAlarmsPage::lvAlarmsColumnClick);
    connect(lvAlarms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAlarmsPage::lvAlarmsClick);
    connect(lvAlarms->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TAlarmsPage::lvAlarmsClick);
    connect(lvAlarms, &QTreeView::doubleClicked, this, [this] {
        if (SelectedRow() >= 0)
            btnEditAlarmClick();
    });
    lvAlarms->installEventFilter(this);
    lvAlarms->viewport()->installEventFilter(this);
}

void TAlarmsPage::createDetailPanel() {
    pnlAlarm = new QWidget;
    pnlAlarm->setObjectName(QStringLiteral("pnlAlarm"));
    pnlAlarm->setAutoFillBackground(true);
    QPalette white = pnlAlarm->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    pnlAlarm->setPalette(white);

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
    grid->addWidget(caption(QStringLiteral("Actions:")), 6, 0, 4, 1);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(lblAlarmAction[i], 6 + i, 1);
    grid->setRowStretch(5, 1);
}

void TAlarmsPage::createCommands() {
    const auto command = [this](QObject* owner, const char* name, const QString& caption,
                                void (TAlarmsPage::*handler)()) {
        auto* action = new QAction(caption, owner);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto icon = [this](const char* theme, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(theme),
                                lvAlarms->style()->standardIcon(fallback));
    };

    // The toolbar. New goes through the main window, which the tray and launchers also use.
    QToolBar* toolBar = m_page->ToolBar(0);
    btnNewAlarm = new QAction(QStringLiteral("New"), toolBar);
    btnNewAlarm->setObjectName(QStringLiteral("btnNewAlarm"));
    connect(btnNewAlarm, &QAction::triggered, &m_window, &TfrmDorvane::btnNewAlarmClick);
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
        if (QWidget* button = toolBar->widgetForAction(action))
            button->setObjectName(action->objectName());
    }

    // The main menu's "&Alarms", before Help.
    QMenuBar* bar = m_window.menuBar();
    mnuAlarms = new QMenu(QStringLiteral("&Alarms"), bar);
    mnuAlarms->setObjectName(QStringLiteral("mnuAlarms"));
    mnuAlarms->setProperty("helpContext", 220);
    QAction* help = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && action->menu()->objectName() == QLatin1String("mnuHelp"))
            help = action;
    bar->insertMenu(help, mnuAlarms);
    itmAddAlarm = mnuAlarms->addAction(QStringLiteral("Add alarm"));
    itmAddAlarm->setObjectName(QStringLiteral("itmAddAlarm"));
    connect(itmAddAlarm, &QAction::triggered, &m_window, &TfrmDorvane::btnNewAlarmClick);
    itmEditAlarm = command(mnuAlarms, "itmEditAlarm", QStringLiteral("Edit alarm"),
                           &TAlarmsPage::btnEditAlarmClick);
    itmDeleteAlarm = command(mnuAlarms, "itmDeleteAlarm", QStringLiteral("Delete alarm"),
                             &TAlarmsPage::btnDeleteAlarmClick);
    mnuAlarms->addAction(itmEditAlarm);
    mnuAlarms->addAction(itmDeleteAlarm);

    // The list's context menu.
    ctxAlarms = new QMenu(lvAlarms);
    ctxAlarms->setObjectName(QStringLiteral("ctxAlarms"));
    ctxAlarmNew = ctxAlarms->addAction(QStringLiteral("&New alarm"));
    ctxAlarmNew->setObjectName(QStringLiteral("ctxAlarmNew"));
    connect(ctxAlarmNew, &QAction::triggered, &m_window, &TfrmDorvane::btnNewAlarmClick);
    ctxAlarmEdit = command(ctxAlarms, "ctxAlarmEdit", QStringLiteral("&Edit alarm"),
                           &TAlarmsPage::btnEditAlarmClick);
    ctxAlarmDelete = command(ctxAlarms, "ctxAlarmDelete", QStringLiteral("&Delete alarm"),
                             &TAlarmsPage::btnDeleteAlarmClick);
    ctxAlarms->addAction(ctxAlarmEdit);
    ctxAlarms->addAction(ctxAlarmDelete);
    connect(lvAlarms, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ctxAlarms->popup(lvAlarms->viewport()->mapToGlobal(at)); });
}

void TAlarmsPage::applyListColours() {
    QPalette colours = lvAlarms->palette();
    colours.setColor(QPalette::Base, m_window.ListBackground);
    colours.setColor(QPalette::Text, m_window.ListText);
    lvAlarms->setPalette(colours);
}

// ------------------------------------------------------------------------------------------------
// The list

int TAlarmsPage::imageOf(const TAlarm& alarm) const {
    switch (alarm.SourceType) {
    case SourceTask:
        return 5;
    case SourceAppointment:
        return 1;
    case SourceNote: {
        const TNoteList& notes = m_window.Data().NoteList;
        const int note = notes.indexOf(alarm.SourceID);
        return note >= 0 ? notes.at(note).Importance + 1 : 3;
    }
    default:
        return -1;
    }
}

void TAlarmsPage::RefreshAlarmList() {
    m_window.SetStatusMessage(QStringLiteral("Sorting..."));
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);

    TAlarmList& list = m_window.Data().AlarmList;
    std::vector<TAlarmListModel::Row> rows;
    rows.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(TAlarmListModel::MakeRow(list.ptrAt(i), list.idAt(i), imageOf(list.at(i))));

    // Equal texts keep the list's order; the direction only turns the comparison round.
    const int sort = m_window.AlarmSortColumn;
    const int column = qAbs(sort) - 1;
    if (column >= 0 && column < TAlarmListModel::ColumnCount) {
        const auto key = [column](const TAlarmListModel::Row& row) -> const QString& {
            return column == TAlarmListModel::ColName ? row.nameKey : row.texts[column];
        };
        if (sort > 0)
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const auto& a, const auto& b) { return key(a) < key(b); });
        else
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const auto& a, const auto& b) { return key(b) < key(a); });
        lvAlarms->header()->setSortIndicator(column,
                                             sort > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        lvAlarms->header()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    m_model->SetRows(std::move(rows));

    m_window.SetStatusMessage(QString());
    QGuiApplication::restoreOverrideCursor();
    lvAlarms->selectionModel()->clear();
    lvAlarmsClick();
}

void TAlarmsPage::lvAlarmsColumnClick(int column) {
    int& sort = m_window.AlarmSortColumn;
    if (column + 1 == qAbs(sort))
        sort = -sort;
    else
        sort = sort < 0 ? -(column + 1) : column + 1;
    RefreshAlarmList();
}

int TAlarmsPage::SelectedRow() const {
    const QModelIndexList rows = lvAlarms->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

TAlarm* TAlarmsPage::recordOf(int row) const {
    const TAlarmListModel::Row* shown = m_model->RowAt(row);
    if (!shown)
        return nullptr;
    // Rows are refilled after every change; this only guards against a record that left the
    // list without one.
    TAlarmList& list = m_window.Data().AlarmList;
    const int at = list.indexOfRecord(shown->record);
    return at >= 0 && list.idAt(at) == shown->id ? shown->record : nullptr;
}

TAlarm* TAlarmsPage::SelectedAlarm() const {
    return recordOf(SelectedRow());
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
    for (QWidget* child : pnlAlarm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(visible);
}

void TAlarmsPage::showDetails(const TAlarm& alarm) {
    // A schedule that cannot be computed leaves the panel filled as far as it got.
    try {
        lblAlarmName->setText(alarm.Name);
        lblAlarmType->setText(AlarmTypeWord(alarm.Type));
        lblAlarmWhen->setText(AlarmWhenText(alarm));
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
        mmoAlarmDesc->setPlainText(
            QString(alarm.Description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } catch (const DataFileError&) {
    }
}

void TAlarmsPage::ToggleActive(int row) {
    TAlarm* alarm = recordOf(row);
    if (!alarm)
        return;
    alarm->Active = !alarm->Active;
    m_model->SetActive(row, alarm->Active);
}

int TAlarmsPage::checkBoxRowAt(const QPoint& pos) const {
    const QModelIndex index = lvAlarms->indexAt(pos);
    if (!index.isValid())
        return -1;
    // The check box is the first part of the picture at the start of the name cell.
    const QRect cell = lvAlarms->visualRect(index.siblingAtColumn(TAlarmListModel::ColName));
    QStyleOptionViewItem option;
    option.initFrom(lvAlarms);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = TAlarmListModel::DecorationSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QRect box =
        lvAlarms->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, lvAlarms);
    if (!box.isValid())
        box = QRect(cell.left(), cell.top(), TAlarmListModel::DecorationSize().width(),
                    cell.height());
    box.setWidth(TAlarmListModel::StateWidth);
    // The whole height of the row counts, and the little margin before the box.
    const QRect area(cell.left(), cell.top(), box.right() - cell.left() + 1, cell.height());
    return area.contains(pos) ? index.row() : -1;
}

bool TAlarmsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvAlarms->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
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
            return true;
        case Qt::Key_Delete:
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
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------
// Commands

void TAlarmsPage::showAlarmsPage() {
    if (m_window.CurrentPage() != TfrmDorvane::Alarms)
        m_window.ShowPage(TfrmDorvane::Alarms);
}

void TAlarmsPage::saveAlarms() {
    try {
        m_window.Data().SaveAlarms();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

namespace {

// The dialog over the middle of the main window's client area.
void placeOver(TfrmNewAlarm& dialog, TfrmDorvane& window) {
    QWidget* panel = window.centralWidget();
    const QRect area =
        panel ? QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()) : window.frameGeometry();
    dialog.move(area.left() + area.width() / 2 - dialog.width() / 2,
                area.top() + area.height() / 2 - dialog.height() / 2);
}

} // namespace

void TAlarmsPage::btnNewAlarmClick() {
    showAlarmsPage();
    TfrmNewAlarm dialog(&m_window);
    placeOver(dialog, m_window);
    dialog.setWindowTitle(QStringLiteral("Add a new alarm"));
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    TAlarmList& list = m_window.Data().AlarmList;
    try {
        auto alarm = std::make_unique<TAlarm>();
        alarm->SourceType = SourceNone;
        dialog.ApplyTo(*alarm);
        alarm->LastTrigger = -1.0;
        alarm->LastMessage.clear();
        alarm->StartFrom = alarm->Type == Once ? -1.0 : Clock::Now();
        alarm->UniqueID = NewUniqueID(list);
        alarm->NextTrigger = ComputeNextTrigger(*alarm, Clock::Now());
        list.append(alarm->UniqueID, std::move(alarm));
    } catch (const DataFileError&) {
        // The editor cannot produce a schedule that fails; the list is refreshed all the same.
    }
    RefreshAlarmList();
    saveAlarms();
}

void TAlarmsPage::btnEditAlarmClick() {
    showAlarmsPage();
    const TAlarm* selected = SelectedAlarm();
    if (!selected)
        return;
    // The pass goes on while the dialog is open and may delete a fired Once alarm: the record
    // is found again by its identifier afterwards, and this copy is what the user saw.
    const TAlarm before = *selected;
    const QString id = selected->UniqueID;

    TfrmNewAlarm dialog(&m_window);
    placeOver(dialog, m_window);
    dialog.setWindowTitle(QStringLiteral("Edit this alarm"));
    dialog.FillFrom(before);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    TAlarmList& list = m_window.Data().AlarmList;
    const int at = list.indexOf(id);
    try {
        if (at >= 0) {
            TAlarm& alarm = list.at(at);
            dialog.ApplyTo(alarm);
            alarm.NextTrigger = ComputeNextTrigger(alarm, Clock::Now());
        } else if (AskYesNo(ApplicationTitle(),
                            QStringLiteral("The alarm \"%1\" went off and was deleted while you "
                                           "were editing it.\n\nKeep your changes as a new "
                                           "alarm?")
                                .arg(before.Name))) {
            // Back as it was, with the changes; it counts as fired, so it does not go off again
            // for the time it just went off for.
            auto alarm = std::make_unique<TAlarm>(before);
            dialog.ApplyTo(*alarm);
            alarm->LastTrigger = Clock::Now();
            alarm->LastMessage.clear();
            if (list.containsId(alarm->UniqueID) || alarm->UniqueID.isEmpty())
                alarm->UniqueID = NewUniqueID(list);
            alarm->NextTrigger = ComputeNextTrigger(*alarm, Clock::Now());
            list.append(alarm->UniqueID, std::move(alarm));
        }
    } catch (const DataFileError&) {
    }
    RefreshAlarmList();
    saveAlarms();
}

void TAlarmsPage::btnDeleteAlarmClick() {
    showAlarmsPage();
    const TAlarm* selected = SelectedAlarm();
    if (!selected)
        return;
    const QString id = selected->UniqueID;
    const QString name = selected->Name;
    if (m_window.AskDeleteConfirmation(2, name) != 1)
        return;
    TAlarmList& list = m_window.Data().AlarmList;
    const int at = list.indexOf(id);
    if (at >= 0)
        list.removeAt(at);
    RefreshAlarmList();
    saveAlarms();
}

// ------------------------------------------------------------------------------------------------
// The alarm pass and the actions

void TAlarmsPage::AlarmPass() {
    // Never twice at once: the sound window lets events run while it opens.
    if (m_inPass)
        return;
    m_inPass = true;
    AlarmPassHooks hooks;
    hooks.fire = [this](TAlarm& alarm, bool late, TDateTime scheduled) {
        fire(alarm, late, scheduled);
    };
    hooks.listChanged = [this] { RefreshAlarmList(); };
    try {
        RunAlarmPass(m_window.Data().AlarmList, m_window.Data().AutoDeleteOnceAlarms, hooks);
    } catch (...) {
    }
    m_inPass = false;
    try {
        lvAlarmsClick();
    } catch (...) {
    }
}

AlarmActionDesk TAlarmsPage::ActionDesk() {
    AlarmActionDesk desk;
    desk.UseSoundThreads = m_window.UseSoundThreads;
    desk.SMTPServer = m_window.SMTPServer;
    desk.EMailName = m_window.EMailName;
    desk.EMailAddr = m_window.EMailAddr;
    desk.PlaySound = [](const TAlarm& alarm) {
        auto* window = new TfrmPlaySound;
        const QString error = window->Play(alarm.SoundOption, alarm.Name);
        // The popup tells of it; the window would only show the same.
        if (!error.isEmpty())
            window->close();
        return error;
    };
    desk.MailFailed = [page = QPointer<TAlarmsPage>(this)](const QString& id,
                                                           const QString& error) {
        if (page)
            page->mailFailed(id, error);
    };
    desk.ShowPopup = [](const QString& name, const QString& text, bool late) {
        auto* popup = new TfrmPopup(name, text, late);
        placePopup(popup);
        popup->show();
        popup->raise();
    };
    return desk;
}

void TAlarmsPage::fire(TAlarm& alarm, bool late, TDateTime scheduled) {
    // The actions work on a copy: the sound window lets events run, and the record may leave
    // the list meanwhile. Their failure text goes back to the record if it is still there.
    TAlarmList& list = m_window.Data().AlarmList;
    const TAlarm* record = &alarm;
    const QString id = alarm.UniqueID;
    TAlarm work = alarm;
    const auto writeBack = [&] {
        const int at = list.indexOfRecord(record);
        if (at >= 0 && list.idAt(at) == id)
            list.at(at).LastMessage = work.LastMessage;
    };
    try {
        RunAlarmActions(work, late, scheduled, ActionDesk());
    } catch (...) {
        writeBack();
        throw;
    }
    writeBack();
}

void TAlarmsPage::mailFailed(const QString& alarmId, const QString& error) {
    TAlarmList& list = m_window.Data().AlarmList;
    const int at = list.indexOf(alarmId);
    if (at < 0)
        return;
    list.at(at).LastMessage = error;
    if (SelectedAlarm() == list.ptrAt(at))
        lvAlarmsClick();
}

// ------------------------------------------------------------------------------------------------
// View settings (under "Alarms\", where the main window has put the store)

void TAlarmsPage::loadView(PreferenceStore& store) {
    QHeaderView* header = lvAlarms->header();
    for (int column = 0; column < TAlarmListModel::ColumnCount; ++column) {
        const int width = store.ReadValue(QStringLiteral("ColWidth") + QString::number(column),
                                          header->sectionSize(column));
        if (width > 0)
            header->resizeSection(column, width);
    }
    const int current = m_splitKnown ? splAlarms->sizes().value(1, m_split) : m_split;
    m_split = store.ReadValue(QStringLiteral("Split"), current);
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
    const int split = qBound(40, m_split, qMax(40, total - 40));
    splAlarms->setSizes({total - split, split});
}

void TAlarmsPage::saveView(PreferenceStore& store) {
    QHeaderView* header = lvAlarms->header();
    for (int column = 0; column < TAlarmListModel::ColumnCount; ++column)
        store.WriteValue(QStringLiteral("ColWidth") + QString::number(column),
                         header->sectionSize(column));
    if (m_splitKnown)
        m_split = splAlarms->sizes().value(1, m_split);
    store.WriteValue(QStringLiteral("Split"), m_split);
}
