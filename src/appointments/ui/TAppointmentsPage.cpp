/*
 * Builds the Appointments page: a date picker, an all-view check box, the occurrence list shown
 * through an ItemSortProxy, and a notes box beneath it in a splitter. It also sets up a toolbar,
 * an Appointments menu and a context menu, whose Edit, Delete, E-Mail, Print and Preview actions
 * are enabled only while a row is selected. Every change to the appointment store refills the list
 * through RefreshAppointmentList, while changes to alarms only redraw the reminder pictures.
 * Commands find the selected record, keep hold of it across modal dialogs through StoredRecord and
 * check it again afterwards. After a change they save both data files and refill. LoadView and
 * SaveView carry the sort column, the all view and the layout through Settings.
 */
#include "appointments/ui/TAppointmentsPage.h"

#include "alarms/Alarm.h"
#include "appointments/AppointmentPrintLayout.h"
#include "appointments/AppointmentRows.h"
#include "appointments/AppointmentTexts.h"
#include "appointments/Occurrences.h"
#include "appointments/ReminderAlarm.h"
#include "appointments/ui/AppointmentRowModel.h"
#include "appointments/ui/AppointmentToolbarArtwork.h"
#include "appointments/ui/TfrmNewAppointment.h"
#include "appointments/ui/TfrmSelectDateRange.h"
#include "mail/TSendMailThread.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "pages/ui/ItemListModel.h"
#include "pages/ui/ListLayout.h"
#include "pages/ui/PageCommands.h"
#include "pages/ui/PagePrint.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/SharedHelpers.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>

namespace {

using Art = AppointmentToolbarArtwork::Picture;

// Draws a new icon on each call. The same picture used by the button, menu item and context item
// is drawn three times.
QIcon icon(Art picture) {
    return AppointmentToolbarArtwork::Icon(picture);
}

using PageCommands::AddItem;

// The print-all choices, in the menus' order, with the column they sort by.
struct PrintAllChoice {
    // The object names of the item in the menu's submenu and of the item in the button's
    // drop-down.
    const char* menuItem;
    const char* dropDownItem;
    const char* caption;
    // A 1-based list column, where 3 is Name. Being positive, it sorts ascending once it is made
    // m_sortColumn, and column - 1 picks the caption in the print title.
    int column;
};
// Each choice yields two actions, one in each place, and both run the same print.
constexpr PrintAllChoice PrintAllChoices[] = {
    {"itmPrintAllAppointmentsSortedByDate", "popPrintAllAppointmentsSortedByDate",
     "Sorted by date/time", 1},
    {"itmPrintAllAppointmentsSortedByName", "popPrintAllAppointmentsSortedByName", "Sorted by name",
     3},
    {"itmPrintAllAppointmentsSortedByPeople", "popPrintAllAppointmentsSortedByPeople",
     "Sorted by people", 5},
    {"itmPrintAllAppointmentsSortedByLocation", "popPrintAllAppointmentsSortedByLocation",
     "Sorted by location", 6},
    {"itmPrintAllAppointmentsSortedByType", "popPrintAllAppointmentsSortedByType", "Sorted by type",
     4},
};

// The appointment alarm's picture in the Alarms list's set.
constexpr int kReminderPicture = 1;

} // namespace

// createContents must come before createCommands, because the context menu is parented to
// lvAppointments and the commands rely on the list's widgets.
TAppointmentsPage::TAppointmentsPage(PageHost& host)
    : HostedPage(host, PageHost::Appointments), m_appointments(host.Data().AppointmentItems),
      m_alarms(host.Data().AlarmItems) {
    setObjectName(QStringLiteral("AppointmentsPage"));
    createContents();
    createCommands();

    // Whoever changes the appointments, the list follows. A record about to go leaves the rows
    // first, so no row points at it meanwhile.
    connect(&m_appointments, &ItemStoreSignals::RecordAboutToBeRemoved, this,
            [this](int index) { Model->DropRecord(m_appointments.At(index)); });
    // The rows are emptied before the records they point at go away with the old list. The view
    // flag is kept so the header captions stay as they are.
    connect(&m_appointments, &ItemStoreSignals::ListAboutToBeReset, this,
            [this] { Model->Refill({}, Model->AllView()); });
    // Any change refills in full, because a row is an occurrence and an edit can move, add or
    // remove several rows.
    for (auto signal : {&ItemStoreSignals::RecordAdded, &ItemStoreSignals::RecordRemoved,
                        &ItemStoreSignals::RecordChanged})
        connect(&m_appointments, signal, this, [this] { RefreshAppointmentList(); });
    connect(&m_appointments, &ItemStoreSignals::ListReset, this,
            [this] { RefreshAppointmentList(); });
    // A reminder added or deleted on the Alarms page shows at once; the selection stays.
    for (auto signal : {&ItemStoreSignals::RecordAdded, &ItemStoreSignals::RecordRemoved,
                        &ItemStoreSignals::RecordChanged})
        connect(&m_alarms, signal, this, &TAppointmentsPage::updateReminders);
    // A reset alarm list may bring or take away any number of reminders, so the whole identifier
    // set is rebuilt.
    connect(&m_alarms, &ItemStoreSignals::ListReset, this, &TAppointmentsPage::updateReminders);

    // Registers this page as the host's New handler. The destructor clears it, so the host never
    // calls a page that has been destroyed.
    host.SetNewItemCommand(PageHost::NewAppointment, [this] { btnNewAppointmentClick(); });
    connect(&host, &PageHost::ListImagesRebuilt, this, &TAppointmentsPage::applyListLook);
    // The reminder picture is set before the first refill, so the first rows already show it.
    applyListLook();
    RefreshAppointmentList();
}

TAppointmentsPage::~TAppointmentsPage() {
    Host().SetNewItemCommand(PageHost::NewAppointment, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TAppointmentsPage::createContents() {
    TDorvanePage* page = Frame();
    QWidget* area = page->ContentArea();

    auto* bar = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("View appointments and events for :"), area);
    // Starts on the Clock's today. LoadView sets it again with signals blocked.
    dtpViewAppointments = new QDateEdit(ToQDate(Clock::Now()), area);
    dtpViewAppointments->setObjectName(QStringLiteral("dtpViewAppointments"));
    dtpViewAppointments->setCalendarPopup(true);
    // The caption's mnemonic moves focus to the date edit.
    caption->setBuddy(dtpViewAppointments);
    cbAllAppointments = new QCheckBox(QStringLiteral("View All appointments"), area);
    cbAllAppointments->setObjectName(QStringLiteral("cbAllAppointments"));
    bar->addWidget(caption);
    bar->addWidget(dtpViewAppointments);
    bar->addSpacing(16);
    bar->addWidget(cbAllAppointments);
    bar->addStretch();
    page->ContentLayout()->addLayout(bar);

    spltAppointments = new QSplitter(Qt::Vertical, area);
    spltAppointments->setObjectName(QStringLiteral("spltAppointments"));
    spltAppointments->setChildrenCollapsible(false);

    lvAppointments = new QTreeView(spltAppointments);
    lvAppointments->setObjectName(QStringLiteral("lvAppointments"));
    lvAppointments->setRootIsDecorated(false);
    lvAppointments->setUniformRowHeights(true);
    lvAppointments->setAllColumnsShowFocus(true);
    lvAppointments->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAppointments->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAppointments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAppointments->setContextMenuPolicy(Qt::CustomContextMenu);
    lvAppointments->header()->setSectionsClickable(true);
    lvAppointments->header()->setSortIndicatorShown(true);
    // Lets eventFilter take F2, Return, Enter and Delete before the view handles them.
    lvAppointments->installEventFilter(this);
    Model = new AppointmentRowModel(this);
    // The view only sees the proxy. Every view row must go through SortedRows->SourceRow before it
    // reaches Model.
    SortedRows = new ItemSortProxy(Model, this);
    lvAppointments->setModel(SortedRows);
    for (int column = 0; column < AppointmentColumnCount; ++column)
        lvAppointments->setColumnWidth(column, AppointmentColumnInitialWidth(column));

    // The notes of the selected appointment; typing here changes nothing stored.
    mmoAppointDesc = new QPlainTextEdit(spltAppointments);
    mmoAppointDesc->setObjectName(QStringLiteral("mmoAppointDesc"));

    spltAppointments->addWidget(lvAppointments);
    spltAppointments->addWidget(mmoAppointDesc);
    spltAppointments->setStretchFactor(0, 1);
    spltAppointments->setStretchFactor(1, 0);
    // m_listHeight gives the list's starting height, and the notes box starts at 120 pixels and
    // gets no extra space.
    spltAppointments->setSizes({m_listHeight, 120});
    page->ContentLayout()->addWidget(spltAppointments, 1);

    // The header passes a 0-based section. lvAppointmentsColumnClick turns it into the 1-based
    // signed sort column.
    connect(lvAppointments->header(), &QHeaderView::sectionClicked, this,
            &TAppointmentsPage::lvAppointmentsColumnClick);
    // The view only has a selection model after setModel, so this connection has to follow it.
    connect(lvAppointments->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAppointmentsPage::lvAppointmentsClick);
    connect(lvAppointments, &QAbstractItemView::doubleClicked, this,
            &TAppointmentsPage::lvAppointmentsDblClick);
    // clicked fires only for the user's own clicks. SetAllView therefore calls the handler itself
    // after setChecked.
    connect(cbAllAppointments, &QCheckBox::clicked, this,
            &TAppointmentsPage::cbAllAppointmentsClick);
    // dateChanged also fires when the date is set in code, so SetViewDate refills the list as
    // well. LoadView blocks it to avoid an extra refill.
    connect(dtpViewAppointments, &QDateEdit::dateChanged, this,
            &TAppointmentsPage::dtpViewAppointmentsChange);
}

void TAppointmentsPage::createCommands() {
    tb97Appointments = Frame()->ToolBar(0);
    tb97Appointments->setWindowTitle(QStringLiteral("Appointments and events"));
    const auto button = [this](const char* name, const QString& caption, const QString& hint,
                               const QIcon& picture) {
        return PageCommands::AddButton(tb97Appointments, name, caption, hint, picture);
    };
    QAction* btnNew = button("btnNewAppointment", QStringLiteral("New"),
                             QStringLiteral("Add a new appointment"), icon(Art::New));
    QAction* btnEdit = button("btnEditAppointment", QStringLiteral("Edit"),
                              QStringLiteral("Edit this appointment"), icon(Art::Edit));
    QAction* btnDelete = button("btnDeleteAppointment", QStringLiteral("Delete"),
                                QStringLiteral("Delete this appointment"), icon(Art::Delete));
    tb97Appointments->addSeparator();
    QAction* btnEMail = button("btnEMailAppointment", QStringLiteral("E-Mail"),
                               QStringLiteral("E-Mail this appointment"), icon(Art::EMail));
    tb97Appointments->addSeparator();
    QAction* btnPrint = button("btnPrintAppointment", QStringLiteral("Print"),
                               QStringLiteral("Print this appointment"), icon(Art::Print));
    QAction* btnPreview = button("btnPreviewAppointment", QStringLiteral("Preview"),
                                 QStringLiteral("Preview this appointment"), icon(Art::Preview));
    QAction* btnForDay =
        button("btnPrintAppointmentsForDay", QStringLiteral("For day"),
               QStringLiteral("Print all appointment for a day"), icon(Art::ForDay));
    QAction* btnPrintAll = button("btnPrintAllAppointments", QStringLiteral("Print All"),
                                  QStringLiteral("Print all appointment"), icon(Art::PrintAll));
    // Attaches the print-all choices as a drop-down on the Print All button.
    popPrintAllAppointments =
        PageCommands::AddDropDown(tb97Appointments, btnPrintAll, "popPrintAllAppointments");

    // The Appointments menu; the host puts it in its place.
    mnuAppointments = new QMenu(QStringLiteral("A&ppointments"));
    mnuAppointments->setObjectName(QStringLiteral("mnuAppointments"));
    QAction* itmNew = AddItem(mnuAppointments, "itmAddNewAppointment",
                              QStringLiteral("Add new appointment"), icon(Art::New));
    QAction* itmEdit = AddItem(mnuAppointments, "itmEditAppointment",
                               QStringLiteral("Edit appointment"), icon(Art::Edit));
    QAction* itmDelete = AddItem(mnuAppointments, "itmDeleteAppointment",
                                 QStringLiteral("Delete appointment"), icon(Art::Delete));
    QAction* itmEMail = AddItem(mnuAppointments, "itmEMailAppointment",
                                QStringLiteral("E-Mail appointment"), icon(Art::EMail));
    QAction* itmPrint = AddItem(mnuAppointments, "itmPrintAppointment",
                                QStringLiteral("Print appointment"), icon(Art::Print));
    QAction* itmPreview = AddItem(mnuAppointments, "itmPreviewAppointment",
                                  QStringLiteral("Preview appointment"), icon(Art::Preview));
    mnuAppointments->addSeparator();
    QAction* itmForDay = AddItem(mnuAppointments, "itmPrintAppointmentsForDay",
                                 QStringLiteral("Print appointments for a day"), icon(Art::ForDay));
    QMenu* itmPrintAll =
        mnuAppointments->addMenu(icon(Art::PrintAll), QStringLiteral("Print all appointments"));
    itmPrintAll->setObjectName(QStringLiteral("itmPrintAllAppointments"));
    PlaceMenu(mnuAppointments, 230);

    for (const PrintAllChoice& choice : PrintAllChoices) {
        const int column = choice.column;
        // column is captured by value, so each pair of actions keeps its own choice after the loop
        // moves on.
        const auto run = [this, column] { PrintAllAppointments(column); };
        connect(AddItem(itmPrintAll, choice.menuItem, QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
        connect(AddItem(popPrintAllAppointments, choice.dropDownItem,
                        QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
    }
    // The button itself prints by name.
    connect(btnPrintAll, &QAction::triggered, this, [this] { PrintAllAppointments(3); });

    // The list's context menu.
    ctxAppointments = new QMenu(lvAppointments);
    ctxAppointments->setObjectName(QStringLiteral("ctxAppointments"));
    QAction* ctxNew = AddItem(ctxAppointments, "ctxNewAppointment",
                              QStringLiteral("&New appointment"), icon(Art::New));
    QAction* ctxEdit = AddItem(ctxAppointments, "ctxEditAppointment",
                               QStringLiteral("&Edit appointment"), icon(Art::Edit));
    QAction* ctxDelete = AddItem(ctxAppointments, "ctxDeleteAppointment",
                                 QStringLiteral("&Delete appointment"), icon(Art::Delete));
    ctxAppointments->addSeparator();
    QAction* ctxEMail = AddItem(ctxAppointments, "ctxEMailAppointment",
                                QStringLiteral("E-&Mail appointment"), icon(Art::EMail));
    ctxAppointments->addSeparator();
    QAction* ctxPrint = AddItem(ctxAppointments, "ctxPrintAppointment",
                                QStringLiteral("&Print appointment"), icon(Art::Print));
    QAction* ctxPreview = AddItem(ctxAppointments, "ctxPreviewAppointment",
                                  QStringLiteral("Pre&view appointment"), icon(Art::Preview));
    // The request's point is in viewport coordinates, so it is mapped from the viewport, not from
    // the view.
    connect(lvAppointments, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ctxAppointments->popup(lvAppointments->viewport()->mapToGlobal(at));
    });

    // New goes through the host, which the tray and the launchers also use.
    for (QAction* action : {btnNew, itmNew, ctxNew})
        connect(action, &QAction::triggered, this,
                [this] { Host().RunNewItemCommand(PageHost::NewAppointment); });
    for (QAction* action : {btnForDay, itmForDay})
        connect(action, &QAction::triggered, this,
                &TAppointmentsPage::btnPrintAppointmentsForDayClick);
    // Each command groups its toolbar, menu and context actions, so lvAppointmentsClick can enable
    // all three together.
    m_commands[Edit] = {btnEdit, itmEdit, ctxEdit};
    m_commands[Delete] = {btnDelete, itmDelete, ctxDelete};
    m_commands[EMail] = {btnEMail, itmEMail, ctxEMail};
    m_commands[Print] = {btnPrint, itmPrint, ctxPrint};
    m_commands[Preview] = {btnPreview, itmPreview, ctxPreview};
    // Its order must match the command enum that indexes m_commands: Edit, Delete, EMail, Print,
    // Preview.
    void (TAppointmentsPage::*handlers[CommandCount])() = {
        &TAppointmentsPage::btnEditAppointmentClick, &TAppointmentsPage::btnDeleteAppointmentClick,
        &TAppointmentsPage::btnEMailAppointmentClick, &TAppointmentsPage::btnPrintAppointmentClick,
        &TAppointmentsPage::btnPreviewAppointmentClick};
    for (int command = 0; command < CommandCount; ++command)
        for (QAction* action : m_commands[std::size_t(command)]) {
            connect(action, &QAction::triggered, this, handlers[command]);
            // Every command starts disabled until lvAppointmentsClick finds a selection.
            action->setEnabled(false);
        }
}

void TAppointmentsPage::applyListLook() {
    const QList<QPixmap>& pictures = Host().ListImages(PageHost::AlarmImages);
    // value() gives a null pixmap when the image list has no such entry, and data then shows no
    // picture.
    Model->SetReminderPicture(pictures.value(kReminderPicture));
    QPalette palette = lvAppointments->palette();
    // Only the active and inactive groups are coloured, so a disabled list keeps the style's
    // colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Host().ListBackground());
        palette.setColor(group, QPalette::Text, Host().ListText());
    }
    lvAppointments->setPalette(palette);
}

namespace {

// Collects every alarm linked to an appointment, not just the first one per appointment.
// Upper-casing lets identifiers match whatever their case, and the set removes duplicates.
QSet<QString> reminderIds(const TAlarmList& alarms) {
    QSet<QString> ids;
    for (int i = 0; i < alarms.count(); ++i) {
        const TAlarm& alarm = alarms.at(i);
        if (alarm.SourceType == SourceAppointment)
            ids.insert(alarm.SourceID.toUpper());
    }
    return ids;
}

} // namespace

void TAppointmentsPage::updateReminders() {
    // Only the pictures change. Rows, sort and selection are left as they are.
    Model->UpdateReminders(reminderIds(m_alarms.List()));
}

// ------------------------------------------------------------------------------------------------
// The list

void TAppointmentsPage::RefreshAppointmentList(bool allView) {
    // A print of every appointment fills the list whether it shows or not.
    if (!allView && !RefreshNowOrWhenShown())
        return;
    // The cursor and status message cover the row building and the sort, and both are reset below.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Host().SetStatusMessage(QStringLiteral("Sorting..."));
    mmoAppointDesc->clear();

    // A print of every appointment asks for the all view whatever the check box says.
    const bool all = allView || cbAllAppointments->isChecked();
    TAppointmentList& list = Host().Data().AppointmentList;
    // The all view lists each appointment at its next occurrence from now. Otherwise the list
    // holds the occurrences on the chosen date.
    Model->Refill(all ? AllAppointmentRows(list, Clock::Now())
                      : AppointmentRowsOn(list, ViewDate()),
                  all, reminderIds(m_alarms.List()));
    // m_sortColumn is 1-based and signed: its sign gives the direction and its absolute value the
    // column. For example, -3 sorts section 2, Name, descending. A value of 0 or out of range
    // shows no indicator.
    SortedRows->SetSortState(m_sortColumn);
    const int column = std::abs(m_sortColumn);
    QHeaderView* header = lvAppointments->header();
    header->setSortIndicatorShown(column >= 1 && column <= AppointmentColumnCount);
    if (column >= 1 && column <= AppointmentColumnCount)
        header->setSortIndicator(column - 1,
                                 m_sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    Host().SetStatusMessage(QString());
    QApplication::restoreOverrideCursor();
    // Each refill drops the selection. lvAppointmentsClick is called directly so the commands and
    // notes follow even when no selection signal arrives.
    lvAppointments->clearSelection();
    lvAppointments->setCurrentIndex(QModelIndex());
    lvAppointmentsClick();
}

void TAppointmentsPage::PageShown() {
    // Refills only when RefreshDue reports one is owed.
    if (RefreshDue())
        RefreshAppointmentList();
}

TDateTime TAppointmentsPage::ViewDate() const {
    return FromQDate(dtpViewAppointments->date());
}

void TAppointmentsPage::SetViewDate(TDateTime date) {
    dtpViewAppointments->setDate(ToQDate(date));
}

bool TAppointmentsPage::AllView() const {
    return cbAllAppointments->isChecked();
}

void TAppointmentsPage::SetAllView(bool all) {
    // setChecked does not emit clicked, so the handler is called here to set the date edit's
    // enabled state and refill.
    cbAllAppointments->setChecked(all);
    cbAllAppointmentsClick();
}

void TAppointmentsPage::SetSortColumn(int column) {
    m_sortColumn = column;
    RefreshAppointmentList();
}

TAppointment* TAppointmentsPage::SelectedAppointment() const {
    const QModelIndexList rows = lvAppointments->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // The first selected proxy row is mapped to its model row. The Contains check keeps a stale
    // pointer from being returned.
    TAppointment* record = Model->Record(SortedRows->SourceRow(rows.first().row()));
    // A row outlives its record only between a removal and the refill that follows it.
    return m_appointments.Contains(record) ? record : nullptr;
}

void TAppointmentsPage::SelectAppointment(const TAppointment* appointment) {
    // A model row of -1 or a row the proxy does not show ends in a cleared selection.
    const int row = appointment ? SortedRows->RowOfSource(Model->RowOf(appointment)) : -1;
    if (row < 0) {
        lvAppointments->clearSelection();
        return;
    }
    const QModelIndex index = SortedRows->index(row, 0);
    lvAppointments->setCurrentIndex(index);
    // Rows selects the whole line, matching the view's row selection.
    lvAppointments->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
}

// Records are returned in the order the view shows them, which is the order the print-all copies.
std::vector<TAppointment*> TAppointmentsPage::Rows() const {
    std::vector<TAppointment*> rows;
    rows.reserve(std::size_t(SortedRows->rowCount()));
    for (int row = 0; row < SortedRows->rowCount(); ++row)
        rows.push_back(Model->Record(SortedRows->SourceRow(row)));
    return rows;
}

// row and column are in the proxy's order, and the result is the cell's display text.
QString TAppointmentsPage::CellText(int row, int column) const {
    return SortedRows->index(row, column).data().toString();
}

void TAppointmentsPage::lvAppointmentsClick() {
    const TAppointment* appointment = SelectedAppointment();
    for (const auto& command : m_commands)
        for (QAction* action : command)
            action->setEnabled(appointment != nullptr);
    if (!appointment) {
        mmoAppointDesc->clear();
        return;
    }
    QString notes = appointment->Description;
    // Stored notes use CRLF line ends, which are turned into LF for the text edit.
    mmoAppointDesc->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TAppointmentsPage::lvAppointmentsColumnClick(int column) {
    // The new signed column is derived from the current one and the clicked section made 1-based.
    m_sortColumn = NextAppointmentSortColumn(m_sortColumn, column + 1);
    RefreshAppointmentList();
}

void TAppointmentsPage::lvAppointmentsDblClick() {
    if (SelectedAppointment())
        btnEditAppointmentClick();
}

void TAppointmentsPage::lvAppointmentsKeyUp(int key) {
    // F2 and both Enter keys edit, and Delete deletes. The handlers check the selection
    // themselves.
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)
        btnEditAppointmentClick();
    else if (key == Qt::Key_Delete)
        btnDeleteAppointmentClick();
}

bool TAppointmentsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvAppointments && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter ||
            key == Qt::Key_Delete) {
            lvAppointmentsKeyUp(key);
            // The key is consumed so the view does not act on it as well.
            return true;
        }
    }
    return HostedPage::eventFilter(watched, event);
}

void TAppointmentsPage::cbAllAppointmentsClick() {
    // The date picker means nothing in the all view, so it is disabled there.
    dtpViewAppointments->setEnabled(!cbAllAppointments->isChecked());
    RefreshAppointmentList();
}

void TAppointmentsPage::dtpViewAppointmentsChange() {
    RefreshAppointmentList();
}

// ------------------------------------------------------------------------------------------------
// Commands

void TAppointmentsPage::saveAppointments() {
    // Appointments.dat first, then Alarms.dat for the reminder; a failure of one still lets the
    // other be written.
    QStringList failures;
    // Each save is attempted on its own, so both failures can be reported together.
    try {
        Host().Data().SaveAppointments();
    } catch (const DataFileError& error) {
        failures << error.text();
    }
    try {
        Host().Data().SaveAlarms();
    } catch (const DataFileError& error) {
        failures << error.text();
    }
    // Shows a single box with the messages separated by a blank line.
    if (!failures.isEmpty())
        ShowInfoBox(ApplicationTitle(), failures.join(QStringLiteral("\n\n")));
}

void TAppointmentsPage::btnNewAppointmentClick() {
    // Brings this page forward first, because the host can run New from outside the page.
    ShowThisPage();
    OrganizerData& data = Host().Data();
    TfrmNewAppointment dialog(data.AppointmentNameLists, Host().Window());
    dialog.setWindowTitle(QStringLiteral("Add a new appointment / event"));
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    auto appointment = std::make_unique<TAppointment>();
    dialog.ApplyTo(*appointment);
    // A Once appointment gets StartFrom -1. The other kinds start counting from now.
    appointment->StartFrom = appointment->Type == Once ? -1.0 : Clock::Now();
    // The identifier is made unique against the appointments already stored.
    appointment->UniqueID = NewUniqueID(m_appointments.List());
    TAppointment& added = m_appointments.Append(std::move(appointment));
    // The reminder is made after Append, so it links to the stored record's UniqueID. Its result
    // is not checked.
    if (dialog.ReminderWanted())
        CreateReminderAlarm(m_alarms, added, dialog.MinutesBefore());
    saveAppointments();
    RefreshAppointmentList();
}

void TAppointmentsPage::btnEditAppointmentClick() {
    ShowThisPage();
    TAppointment* selected = SelectedAppointment();
    if (!selected)
        return;
    // Held on to while the editor is open: changed only if it is still there afterwards.
    const StoredRecord<TAppointment> record(m_appointments, selected);
    OrganizerData& data = Host().Data();
    TfrmNewAppointment dialog(data.AppointmentNameLists, Host().Window());
    dialog.setWindowTitle(QStringLiteral("Edit an appointment / event"));
    // The dialog is told whether a reminder already exists, so it can show the reminder choice as
    // it stands.
    dialog.FillFrom(*selected, HasReminderAlarm(m_alarms.List(), *selected));
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    TAppointment* appointment = record.Get();
    // The record may have left the store while the dialog was open. In that case nothing is
    // changed or saved.
    if (!appointment)
        return;

    dialog.ApplyTo(*appointment);
    // All three reminder cases read the record after ApplyTo. The lead comes from its MinBefore,
    // and an existing reminder is rewritten, not replaced.
    if (dialog.ReminderWanted()) {
        if (HasReminderAlarm(m_alarms.List(), *appointment))
            UpdateReminderAlarm(m_alarms, *appointment, appointment->MinBefore);
        else
            CreateReminderAlarm(m_alarms, *appointment, appointment->MinBefore);
    } else if (HasReminderAlarm(m_alarms.List(), *appointment)) {
        DeleteReminderAlarm(m_alarms, *appointment);
    }
    // Tells the store's other listeners of the change before the files are saved.
    m_appointments.NotifyChanged(appointment);
    saveAppointments();
    RefreshAppointmentList();
}

void TAppointmentsPage::btnDeleteAppointmentClick() {
    ShowThisPage();
    TAppointment* appointment = SelectedAppointment();
    if (!appointment)
        return;
    const StoredRecord<TAppointment> record(m_appointments, appointment);
    if (Host().AskDeleteConfirmation(PageHost::KindAppointment, appointment->Name) !=
        PageHost::Delete)
        return;
    // The confirmation is modal, so the record is looked up again in case it went meanwhile.
    appointment = record.Get();
    if (!appointment)
        return;
    // The reminder goes first, while the record and its UniqueID still exist.
    if (HasReminderAlarm(m_alarms.List(), *appointment))
        DeleteReminderAlarm(m_alarms, *appointment);
    // The record itself, not the first with its identifier: a hand-edited file may hold one
    // identifier twice.
    m_appointments.Remove(appointment);
    saveAppointments();
    RefreshAppointmentList();
}

void TAppointmentsPage::btnEMailAppointmentClick() {
    ShowThisPage();
    TAppointment* selected = SelectedAppointment();
    if (!selected)
        return;
    const StoredRecord<TAppointment> record(m_appointments, selected);
    const QString recipients = TfrmChooseEMail::Ask(Host().Window());
    const TAppointment* appointment = record.Get();
    // An empty answer means no recipients were chosen, and nothing is sent.
    if (recipients.isEmpty() || !appointment)
        return;
    // The job is addressed from the user's mail settings and frees itself when it is done.
    auto* job = new TSendMailThread;
    job->SendTo = recipients;
    job->Subject = AppointmentMailSubject(*appointment);
    // An appointment mail carries no attachment, only the subject, body and caption made from the
    // record.
    job->Attachment.clear();
    job->ShowProgress = true;
    job->Body = AppointmentMailBody(*appointment, Clock::Now());
    job->Caption = AppointmentMailCaption(*appointment);
    job->AppointmentID = appointment->UniqueID;
    job->Start();
}

void TAppointmentsPage::printAppointment(bool preview) {
    ShowThisPage();
    const TAppointment* appointment = SelectedAppointment();
    if (!appointment)
        return;
    // A copy: the preview lets events run, and the record may change meanwhile.
    const TAppointment copy = *appointment;
    PagePrint::Show(
        Host(),
        preview ? QStringLiteral("Preview an appointment") : QStringLiteral("Print an appointment"),
        [&copy](PrintDocument& doc) { AddAppointment(doc, copy, true, false, true); },
        preview ? PagePrint::Preview : PagePrint::Print);
}

void TAppointmentsPage::btnPrintAppointmentClick() {
    printAppointment(false);
}

void TAppointmentsPage::btnPreviewAppointmentClick() {
    printAppointment(true);
}

void TAppointmentsPage::PrintAllAppointments(int column) {
    ShowThisPage();
    // Nothing prints when the list currently shown has no rows.
    if (Model->rowCount() == 0)
        return;
    // The sort column is swapped only for the print and restored below, followed by a refill in
    // the page's own view and sort.
    const int remembered = m_sortColumn;
    m_sortColumn = column;
    // true forces the all view, even if the page is hidden or the check box is off.
    RefreshAppointmentList(true);
    {
        // Copies in the list's order: the preview lets events run meanwhile.
        std::vector<TAppointment> rows;
        for (const TAppointment* appointment : Rows())
            rows.push_back(*appointment);
        PagePrint::Show(Host(),
                        QStringLiteral("Print All Appointments (sorted by ") +
                            AppointmentColumnCaption(column - 1, true) + u')',
                        [&rows](PrintDocument& doc) {
                            const std::size_t count = rows.size();
                            for (std::size_t i = 0; i < count; ++i)
                                AddAppointment(doc, rows[i], i == 0, i != 0, i + 1 == count);
                        });
    }
    m_sortColumn = remembered;
    RefreshAppointmentList();
}

void TAppointmentsPage::btnPrintAppointmentsForDayClick() {
    ShowThisPage();
    // Any appointment at all: the date shown may have none while the range has some.
    if (m_appointments.Count() == 0)
        return;
    TfrmSelectDateRange range(Host().Window());
    range.setWindowTitle(QStringLiteral("Select a date range"));
    range.lblDesc->setText(QStringLiteral("Print scheduled appointments, day by day :"));
    range.SetDates(ViewDate(), ViewDate());
    range.ShowCheckBox(QStringLiteral("Include appointment notes"), true);
    Host().CentreOverPages(&range);
    // A cancelled dialog sets both ends to -1, which the check below treats as nothing to print.
    if (DialogSeam::Exec(range) == QDialog::Accepted) {
        ScheduleRangeStart = range.StartDate();
        ScheduleRangeEnd = range.EndDate();
        ScheduleIncludeNotes = range.cbCheckBox->isChecked();
    } else {
        ScheduleRangeStart = ScheduleRangeEnd = -1.0;
    }
    // A range whose start is after its end also prints nothing.
    if (ScheduleRangeStart == -1.0 || ScheduleRangeEnd == -1.0 ||
        ScheduleRangeStart > ScheduleRangeEnd)
        return;

    const QLocale locale = QLocale::system();
    const TAppointmentList& list = Host().Data().AppointmentList;
    PagePrint::Show(Host(),
                    QStringLiteral("Print all appointments between ") +
                        locale.toString(ToQDate(ScheduleRangeStart), QLocale::ShortFormat) +
                        QStringLiteral(" and ") +
                        locale.toString(ToQDate(ScheduleRangeEnd), QLocale::ShortFormat),
                    [this, &list](PrintDocument& doc) {
                        // The lambda reads the range members when the document is built, not when
                        // the lambda is made.
                        AddAppointmentSchedule(doc, list, ScheduleIncludeNotes, ScheduleRangeStart,
                                               ScheduleRangeEnd);
                    });
}

// ------------------------------------------------------------------------------------------------
// View settings

int TAppointmentsPage::listHeight() const {
    // ListLayout works out the height to store from the splitter, starting from m_listHeight.
    return ListLayout::ListHeight(spltAppointments, m_listHeight);
}

void TAppointmentsPage::LoadView() {
    const Settings& settings = Settings::Instance();
    m_sortColumn = settings.SortColumn(Settings::AppointmentList);
    {
        // Blocking signals keeps the date and check box changes from refilling twice. A single
        // refill follows.
        const QSignalBlocker blockDate(dtpViewAppointments);
        const QSignalBlocker blockAll(cbAllAppointments);
        dtpViewAppointments->setDate(ToQDate(Clock::Now()));
        // The check box's current state is passed to settings.AllAppointments.
        cbAllAppointments->setChecked(settings.AllAppointments(cbAllAppointments->isChecked()));
        dtpViewAppointments->setEnabled(!cbAllAppointments->isChecked());
    }
    RefreshAppointmentList();
    // The layout is loaded after the refill, which already set the list's columns and rows.
    ListLayout::Load(Settings::AppointmentList, lvAppointments, AppointmentColumnCount,
                     spltAppointments, m_listHeight, 200);
}

void TAppointmentsPage::SaveView() {
    Settings& settings = Settings::Instance();
    settings.SetSortColumn(Settings::AppointmentList, m_sortColumn);
    // The date shown is not saved. LoadView always starts on today.
    settings.SetAllAppointments(cbAllAppointments->isChecked());
    ListLayout::Save(Settings::AppointmentList, lvAppointments, AppointmentColumnCount,
                     listHeight());
}

bool TAppointmentsPage::SelectItem(const OrganizerItem& item) {
    // Only an appointment pointer still in the store can be selected. Any other item gives false.
    const auto* found = std::get_if<const TAppointment*>(&item);
    if (!found || !m_appointments.Contains(*found))
        return false;
    const TAppointment* appointment = *found;
    // Not on the date shown: the list moves to its next occurrence, or to every appointment
    // when its schedule cannot be formed.
    if (SortedRows->RowOfSource(Model->RowOf(appointment)) < 0) {
        TDateTime next = 0;
        try {
            // A schedule that cannot be formed raises ConversionError, which is treated the same
            // as having no next occurrence.
            next = NextOccurrence(*appointment, Clock::Now());
        } catch (const ConversionError&) {
            next = 0;
        }
        // Setting a date refills through dateChanged. In any other case the page switches to the
        // all view, which refills as well.
        if (next > 0 && !AllView())
            SetViewDate(next);
        else
            SetAllView(true);
    }
    SelectAppointment(appointment);
    // If the record still has no row after the move, false is returned and nothing gets focus.
    if (SelectedAppointment() != appointment)
        return false;
    lvAppointments->scrollTo(lvAppointments->currentIndex());
    lvAppointments->setFocus();
    return true;
}
