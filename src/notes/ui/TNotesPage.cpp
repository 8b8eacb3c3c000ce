/*
 * The Notes page: a splitter with a sortable list of notes above a read-only view of the selected
 * note's text, plus a toolbar, a Notes menu and a context menu acting on the selection. The list
 * reads the shared note store through a model and a sorting proxy. Each lookup of a selected row
 * maps the proxy row back to a source row and then to a record. Selecting a note shows its text
 * and stamps its Last read date. Adding, editing or deleting a note changes the store, refreshes
 * the list and saves at once.
 */
#include "notes/ui/TNotesPage.h"

#include "mail/TSendMailThread.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "notes/CompareNotes.h"
#include "notes/NoteDiskFile.h"
#include "notes/NotePrintLayout.h"
#include "notes/NoteTexts.h"
#include "notes/ui/NoteToolbarArtwork.h"
#include "notes/ui/TNoteListView.h"
#include "notes/ui/TfrmNewNote.h"
#include "pages/ui/ListLayout.h"
#include "pages/ui/PageCommands.h"
#include "pages/ui/PagePrint.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/DataFolder.h"
#include "storage/SharedHelpers.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using PageCommands::AddItem;

// The print-all choices: the column they sort by and its caption in the window's caption.
struct PrintAllChoice {
    // Object names of the Notes menu entry and of the toolbar drop-down entry.
    const char* menuItem;
    const char* dropDownItem;
    // Captions shown in the menu and in the drop-down.
    const char* caption;
    const char* dropDownCaption;
    // The 1-based sort state handed to PrintAllNotes: 1 name, 2 priority, 3 date entered.
    int column;
};
constexpr PrintAllChoice PrintAllChoices[] = {
    {"itmPrintAllNotesByName", "popPrintAllNotesByName", "Sorted by name", "Sorted by name", 1},
    {"itmPrintAllNotesByPriority", "popPrintAllNotesByPriority", "Sorted by priority",
     "Sorted by priority", 2},
    {"itmPrintAllNotesByDate", "popPrintAllNotesByDate", "Sorted by date", "Sorted by date", 3},
    // Notes are not sorted by their text: this one prints in name order.
    {"itmPrintAllNotesByContent", "popPrintAllNotesByContents", "Sorted by content",
     "Sorted by contents", 1},
};

} // namespace

TNotesPage::TNotesPage(PageHost& host)
    : HostedPage(host, PageHost::Notes), m_notes(host.Data().NoteItems) {
    setObjectName(QStringLiteral("NotesPage"));
    // When the selected note leaves the list, nothing is selected afterwards: the list would
    // otherwise select a neighbour, and mark it read. Connected before the list's model, which
    // drops the row.
    connect(&m_notes, &ItemStoreSignals::RecordAboutToBeRemoved, this, [this](int index) {
        // Compares record pointers, so only the removal of the selected note clears the selection.
        if (lvNotes && SelectedNote() == m_notes.At(index)) {
            lvNotes->setCurrentIndex(QModelIndex());
            lvNotes->clearSelection();
        }
    });
    // Contents come first: createCommands parents the context menu on lvNotes and connects to it.
    createContents();
    createCommands();

    // Registers the new-note handler with the host; the destructor removes it again.
    host.SetNewItemCommand(PageHost::NewNote, [this] { btnNewNoteClick(); });
    connect(&host, &PageHost::ListImagesRebuilt, this, &TNotesPage::applyListLook);
    // Applied once now as well as on each ListImagesRebuilt, so the pictures and colours are set
    // before the first rows show.
    applyListLook();
    // Whatever changes the notes, the text below the list follows the selection.
    connect(&m_notes, &ItemStoreSignals::RecordRemoved, this, &TNotesPage::lvNotesClick);
    connect(&m_notes, &ItemStoreSignals::ListReset, this, &TNotesPage::lvNotesClick);
    // Does nothing while RefreshNowOrWhenShown is false; PageShown refreshes later when RefreshDue
    // reports that a refresh is owed.
    RefreshNoteList();
}

// The host lets its pages go first, while their widgets and the note list still stand:
// nothing may reach the page through them afterwards.
TNotesPage::~TNotesPage() {
    lvNotes->OnStartDrag = nullptr;
    // nullptr removes the handler registered in the constructor.
    Host().SetNewItemCommand(PageHost::NewNote, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TNotesPage::createContents() {
    TDorvanePage* page = Frame();
    spltNotes = new QSplitter(Qt::Vertical, page->ContentArea());
    spltNotes->setObjectName(QStringLiteral("spltNotes"));
    spltNotes->setChildrenCollapsible(false);

    lvNotes = new TNoteListView(spltNotes);
    lvNotes->setObjectName(QStringLiteral("lvNotes"));
    auto columns = std::make_unique<NoteColumns>();
    m_columns = columns.get();
    // The model takes ownership of the columns; m_columns keeps a plain pointer so that
    // applyListLook can hand the pictures over.
    Model = new NoteListModel(m_notes, std::move(columns), this);
    SortedRows = new ItemSortProxy(Model, this);
    // Sorting runs only when RefreshNowOrWhenShown returns true, the same test RefreshNoteList
    // makes.
    SortedRows->SetSortGate([this] { return RefreshNowOrWhenShown(); });
    lvNotes->setModel(SortedRows);
    for (int column = 0; column < NoteColumnCount; ++column)
        lvNotes->setColumnWidth(column, NoteColumnInitialWidth(column));
    lvNotes->setContextMenuPolicy(Qt::CustomContextMenu);

    mmoNotes = new QTextBrowser(spltNotes);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    // Links in the text are neither followed nor opened outside; the view only displays.
    mmoNotes->setOpenLinks(false);
    mmoNotes->setOpenExternalLinks(false);
    mmoNotes->setUndoRedoEnabled(false);
    // Text can be selected and copied but not edited.
    mmoNotes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    spltNotes->addWidget(lvNotes);
    spltNotes->addWidget(mmoNotes);
    // The list keeps its height; the text takes what the page has left.
    spltNotes->setStretchFactor(0, 0);
    spltNotes->setStretchFactor(1, 1);
    spltNotes->setSizes({m_listHeight, 1000});
    page->ContentLayout()->addWidget(spltNotes);

    connect(lvNotes->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvNotesColumnClick(section + 1); });
    connect(lvNotes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TNotesPage::lvNotesClick);
    // Both selection changes and plain clicks run lvNotesClick, so clicking the row that is
    // already selected still stamps Last read.
    connect(lvNotes, &QAbstractItemView::clicked, this, &TNotesPage::lvNotesClick);
    connect(lvNotes, &QAbstractItemView::doubleClicked, this, &TNotesPage::lvNotesDblClick);
    connect(lvNotes, &TNoteListView::KeyUp, this, &TNotesPage::lvNotesKeyUp);
    // The view calls this in place of its own drag, so a drag first writes a note file.
    lvNotes->OnStartDrag = [this] { lvNotesMouseMove(); };
}

void TNotesPage::createCommands() {
    using Art = NoteToolbarArtwork::Picture;
    const auto icon = [](Art picture) { return NoteToolbarArtwork::Icon(picture); };

    // Toolbar.
    tb97Notes = Frame()->ToolBar(0);
    const auto button = [this](const char* name, const QString& caption, const QString& hint,
                               const QIcon& picture) {
        return PageCommands::AddButton(tb97Notes, name, caption, hint, picture);
    };
    QAction* btnNewNote = button("btnNewNote", QStringLiteral("New"),
                                 QStringLiteral("Add a new note"), icon(Art::New));
    QAction* btnEditNote = button("btnEditNote", QStringLiteral("Edit"),
                                  QStringLiteral("Edit the selected note"), icon(Art::Edit));
    QAction* btnDeleteNote = button("btnDeleteNote", QStringLiteral("Delete"),
                                    QStringLiteral("Delete the selected note"), icon(Art::Delete));
    tb97Notes->addSeparator();
    QAction* btnEMailNote = button("btnEMailNote", QStringLiteral("E-Mail"),
                                   QStringLiteral("E-mail the selected note"), icon(Art::EMail));
    tb97Notes->addSeparator();
    QAction* btnPrintNote = button("btnPrintNote", QStringLiteral("Print"),
                                   QStringLiteral("Print the selected note"), icon(Art::Print));
    QAction* btnPreviewNote =
        button("btnPreviewNote", QStringLiteral("Preview"),
               QStringLiteral("Preview the selected note"), icon(Art::Preview));
    QAction* btnPrintAllNotes = button("btnPrintAllNotes", QStringLiteral("Print All"),
                                       QStringLiteral("Print all notes"), icon(Art::PrintAll));
    // The Print All button gets a drop-down whose entries are filled from PrintAllChoices below.
    popPrintAllNotes = PageCommands::AddDropDown(tb97Notes, btnPrintAllNotes, "popPrintAllNotes");

    // The Notes menu; the host puts it in its place.
    mnuNotes = new QMenu(QStringLiteral("&Notes"));
    mnuNotes->setObjectName(QStringLiteral("mnuNotes"));
    QAction* itmAddNewNote =
        AddItem(mnuNotes, "itmAddNewNote", QStringLiteral("Add new note"), icon(Art::New));
    QAction* itmEditNote =
        AddItem(mnuNotes, "itmEditNote", QStringLiteral("Edit note"), icon(Art::Edit));
    QAction* itmDeleteNote =
        AddItem(mnuNotes, "itmDeleteNote", QStringLiteral("Delete Note"), icon(Art::Delete));
    mnuNotes->addSeparator();
    QAction* itmEMailNote =
        AddItem(mnuNotes, "itmEMailNote", QStringLiteral("E-Mail note"), icon(Art::EMail));
    mnuNotes->addSeparator();
    QAction* itmPrintNote =
        AddItem(mnuNotes, "itmPrintNote", QStringLiteral("Print note"), icon(Art::Print));
    QAction* itmPreviewNote =
        AddItem(mnuNotes, "itmPreviewNote", QStringLiteral("Preview note"), icon(Art::Preview));
    QMenu* itmPrintAllNotes =
        mnuNotes->addMenu(icon(Art::PrintAll), QStringLiteral("Print all notes"));
    itmPrintAllNotes->setObjectName(QStringLiteral("itmPrintAllNotes"));
    PlaceMenu(mnuNotes, 240);

    for (const PrintAllChoice& choice : PrintAllChoices) {
        const int column = choice.column;
        // NoteColumnCaption takes a 0-based column, hence column - 1; the by-content choice has
        // column 1, so it prints as "Name".
        const auto run = [this, column] { PrintAllNotes(column, NoteColumnCaption(column - 1)); };
        connect(AddItem(itmPrintAllNotes, choice.menuItem, QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
        QAction* dropDown = AddItem(popPrintAllNotes, choice.dropDownItem,
                                    QString::fromLatin1(choice.dropDownCaption));
        connect(dropDown, &QAction::triggered, this, run);
        // The drop-down's by-contents entry is created and connected but hidden, so only the menu
        // shows it.
        if (QLatin1String(choice.dropDownItem) == QLatin1String("popPrintAllNotesByContents"))
            dropDown->setVisible(false);
    }
    // The button itself prints by date.
    connect(btnPrintAllNotes, &QAction::triggered, this,
            [this] { PrintAllNotes(3, NoteColumnCaption(NoteDateEntered)); });

    // The list's context menu.
    ctxNotes = new QMenu(lvNotes);
    ctxNotes->setObjectName(QStringLiteral("ctxNotes"));
    QAction* ctxNewNote =
        AddItem(ctxNotes, "ctxNewNote", QStringLiteral("&New note"), icon(Art::New));
    QAction* ctxEditNote =
        AddItem(ctxNotes, "ctxEditNote", QStringLiteral("&Edit note"), icon(Art::Edit));
    QAction* ctxDeleteNote =
        AddItem(ctxNotes, "ctxDeleteNote", QStringLiteral("&Delete note"), icon(Art::Delete));
    ctxNotes->addSeparator();
    QAction* ctxEMailNote =
        AddItem(ctxNotes, "ctxEMailNote", QStringLiteral("E-&Mail note"), icon(Art::EMail));
    ctxNotes->addSeparator();
    QAction* ctxPrintNote =
        AddItem(ctxNotes, "ctxPrintNote", QStringLiteral("&Print note"), icon(Art::Print));
    QAction* ctxPreviewNote =
        AddItem(ctxNotes, "ctxPreviewNote", QStringLiteral("Pre&view note"), icon(Art::Preview));
    // The position arrives in viewport coordinates, so it is mapped to the screen through the
    // viewport.
    connect(lvNotes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ctxNotes->popup(lvNotes->viewport()->mapToGlobal(at)); });

    // New goes through the host, which the tray and launchers also use.
    for (QAction* action : {btnNewNote, itmAddNewNote, ctxNewNote})
        connect(action, &QAction::triggered, this,
                [this] { Host().RunNewItemCommand(PageHost::NewNote); });
    // Each command that needs a selection groups its toolbar, menu and context-menu action, so
    // lvNotesClick can switch all three together.
    m_noteCommands[Edit] = {btnEditNote, itmEditNote, ctxEditNote};
    m_noteCommands[Delete] = {btnDeleteNote, itmDeleteNote, ctxDeleteNote};
    m_noteCommands[EMail] = {btnEMailNote, itmEMailNote, ctxEMailNote};
    m_noteCommands[Print] = {btnPrintNote, itmPrintNote, ctxPrintNote};
    m_noteCommands[Preview] = {btnPreviewNote, itmPreviewNote, ctxPreviewNote};
    // The handlers must stay in the order of the command indices, because the loop below pairs
    // index i with handlers[i].
    void (TNotesPage::*handlers[CommandCount])() = {
        &TNotesPage::btnEditNoteClick, &TNotesPage::btnDeleteNoteClick,
        &TNotesPage::btnEMailNoteClick, &TNotesPage::btnPrintNoteClick,
        &TNotesPage::btnPreviewNoteClick};
    for (int command = 0; command < CommandCount; ++command)
        for (QAction* action : m_noteCommands[std::size_t(command)])
            connect(action, &QAction::triggered, this, handlers[command]);
}

// The pictures and colours of the list, as the host has them now.
void TNotesPage::applyListLook() {
    m_columns->SetImages(Host().ListImages(PageHost::NoteImages));
    // The columns read the pictures when cells are drawn, so every row is refreshed after the
    // handover.
    Model->RefreshAll();
    QPalette palette = lvNotes->palette();
    // Only the Active and Inactive groups are set; the Disabled colours stay as they were.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Host().ListBackground());
        palette.setColor(group, QPalette::Text, Host().ListText());
    }
    lvNotes->setPalette(palette);
}

// ------------------------------------------------------------------------------------------------
// The list

void TNotesPage::RefreshNoteList() {
    // While the gate is closed, the selection and the text view are left as they are.
    if (!RefreshNowOrWhenShown())
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Host().SetStatusMessage(QStringLiteral("Sorting..."));
    mmoNotes->clear();

    // The proxy does the sorting; the header's arrow is then made to match the sign.
    SortedRows->SetSortState(m_sortColumn);
    const int column = std::abs(m_sortColumn);
    QHeaderView* header = lvNotes->header();
    // A state of 0, or one beyond the five columns, hides the arrow, because CompareNotes leaves
    // such a list in its stored order.
    header->setSortIndicatorShown(column >= 1 && column <= NoteColumnCount);
    if (column >= 1 && column <= NoteColumnCount)
        header->setSortIndicator(column - 1,
                                 m_sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    Host().SetStatusMessage(QString());
    QApplication::restoreOverrideCursor();
    // Each refresh ends with nothing selected, and lvNotesClick then disables the note commands
    // and empties the text view.
    lvNotes->clearSelection();
    lvNotes->setCurrentIndex(QModelIndex());
    lvNotesClick();
}

void TNotesPage::PageShown() {
    // Refreshes only when RefreshDue says one is owed.
    if (RefreshDue())
        RefreshNoteList();
}

void TNotesPage::SetSortColumn(int column) {
    m_sortColumn = column;
    RefreshNoteList();
}

TNotes* TNotesPage::SelectedNote() const {
    const QModelIndexList rows = lvNotes->selectionModel()->selectedRows();
    // Selected rows are proxy rows; SourceRow maps the first of them back to the model row before
    // the record is looked up.
    return rows.isEmpty() ? nullptr : Model->Record(SortedRows->SourceRow(rows.first().row()));
}

std::vector<TNotes*> TNotesPage::Rows() const {
    std::vector<TNotes*> rows;
    rows.reserve(std::size_t(SortedRows->rowCount()));
    // Records in the displayed, sorted order, which is the order PrintAllNotes prints them in.
    for (int row = 0; row < SortedRows->rowCount(); ++row)
        rows.push_back(Model->Record(SortedRows->SourceRow(row)));
    return rows;
}

void TNotesPage::SelectNote(const TNotes* note) {
    // Record to model row to proxy row; a negative result or a null note counts as not shown and
    // only clears the selection.
    const int row = SortedRows->RowOfSource(Model->RowOf(note));
    if (row < 0 || !note) {
        lvNotes->clearSelection();
        return;
    }
    const QModelIndex index = SortedRows->index(row, 0);
    lvNotes->setCurrentIndex(index);
    // ClearAndSelect with Rows selects the whole row and drops any other selection.
    lvNotes->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void TNotesPage::lvNotesClick() {
    // Runs on clicks, on selection changes, and on record removals and resets in the store; every
    // run that finds a selection stamps Last read again.
    TNotes* note = SelectedNote();
    for (const auto& command : m_noteCommands)
        for (QAction* action : command)
            action->setEnabled(note != nullptr);
    if (!note) {
        mmoNotes->clear();
        return;
    }
    ShowNoteText(note->Contents);
    // Reading a note is remembered in memory; Notes.dat takes it with the next save. The row
    // shows the new date where it stands, as the list does not sort again for it.
    note->DateRead = Clock::Now();
    Model->RefreshRecord(note);
}

void TNotesPage::ShowNoteText(const QString& text) {
    mmoNotes->clear();
    // Every line gets one 10-point sans-serif black style, whatever the view's own font is.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    QTextCharFormat style;
    style.setFont(font);
    style.setForeground(Qt::black);
    QTextCursor cursor(mmoNotes->document());
    const QStringList lines = NoteTextLines(text);
    // Each line after the first opens a new block, so no empty block follows the text; an empty
    // list leaves the view blank.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i], style);
    }
    mmoNotes->moveCursor(QTextCursor::Start);
}

// Example: with state 2, a click on column 2 gives -2, and a later click on column 4 gives -4,
// which keeps the descending direction.
void TNotesPage::lvNotesColumnClick(int column) {
    m_sortColumn = NextNoteSortColumn(m_sortColumn, column);
    RefreshNoteList();
}

void TNotesPage::lvNotesDblClick() {
    if (SelectedNote())
        btnEditNoteClick();
}

void TNotesPage::lvNotesKeyUp(int key) {
    // Return, Enter and F2 edit and Delete deletes; each acts on the selection and does nothing
    // without one.
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)
        btnEditNoteClick();
    else if (key == Qt::Key_Delete)
        btnDeleteNoteClick();
}

void TNotesPage::lvNotesMouseMove() {
    TNotes* note = SelectedNote();
    if (!note)
        return;
    QString path;
    try {
        // The file is written before the drag begins; if writing fails, a message is shown and no
        // drag starts.
        path = WriteNoteFile(*note, TemporaryFolder());
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
        return;
    }
    // The drag object goes when the drag is over.
    auto* drag = new QDrag(lvNotes);
    auto* data = new QMimeData;
    // The drag carries only the file's URL.
    data->setUrls({QUrl::fromLocalFile(path)});
    drag->setMimeData(data);
    const QList<QPixmap>& images = Host().ListImages(PageHost::NoteImages);
    const int image = NoteImageIndex(note->Importance);
    // The drag picture is the note's importance picture, when there is one.
    if (image >= 0 && image < images.size())
        drag->setPixmap(images[image]);
    // Dropped, the file manager moves the file; cancelled, it stays in the temporary folder,
    // which the next start empties.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

// ------------------------------------------------------------------------------------------------
// Commands

void TNotesPage::saveNotes() {
    try {
        // Each change is saved straight away; a failure is only reported, and the change stays in
        // memory.
        Host().Data().SaveNotes();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

void TNotesPage::btnNewNoteClick() {
    // Brings this page forward first, because the command can also arrive through the host.
    ShowThisPage();
    TfrmNewNote dialog(Host().Window());
    dialog.setWindowTitle(QStringLiteral("Add a new note"));
    // The note is entered when the editor opens, whenever it is confirmed.
    const TDateTime opened = Clock::Now();
    dialog.ShowDates(opened, opened, opened);
    // New notes start at importance 2.
    dialog.SetImportance(2);
    dialog.adjustSize();
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    auto note = std::make_unique<TNotes>();
    note->Name = dialog.ebxName->text();
    note->Contents = dialog.Contents();
    note->DateEntered = note->DateModified = note->DateRead = opened;
    note->Importance = dialog.Importance();
    note->UniqueID = NewUniqueID(m_notes.List());
    m_notes.Append(std::move(note));
    // The refresh re-sorts and clears the selection, so the new note is not selected afterwards.
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnEditNoteClick() {
    ShowThisPage();
    TNotes* selected = SelectedNote();
    if (!selected)
        return;
    // Held on to while the editor is open: the note is changed only if it is still there then.
    const StoredRecord<TNotes> record(m_notes, selected);
    TNotes* note = selected;
    TfrmNewNote dialog(Host().Window());
    dialog.setWindowTitle(QStringLiteral("Edit this note"));
    dialog.ebxName->setText(note->Name);
    dialog.SetContents(note->Contents);
    // Opening the editor counts as reading: the new Last read shows in the dialog and in the row
    // before the user decides.
    note->DateRead = Clock::Now();
    Model->RefreshRecord(note);
    dialog.ShowDates(note->DateEntered, note->DateModified, note->DateRead);
    dialog.SetImportance(note->Importance);
    dialog.adjustSize();
    Host().CentreOverPages(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return; // only the new "Last read" stays, in memory
    // Null when the note left the store while the dialog was open; the edits are then dropped.
    note = record.Get();
    if (!note)
        return;

    note->Name = dialog.ebxName->text();
    note->Contents = dialog.Contents();
    // Confirming stamps Last read and Last modified with one new time; the entry date stays.
    note->DateRead = note->DateModified = Clock::Now();
    note->Importance = dialog.Importance();
    // The store is told of the change, then the list re-sorts, because the edit can move the note.
    m_notes.NotifyChanged(note);
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnDeleteNoteClick() {
    ShowThisPage();
    TNotes* note = SelectedNote();
    if (!note)
        return;
    const StoredRecord<TNotes> record(m_notes, note);
    // Any answer other than Delete cancels.
    if (Host().AskDeleteConfirmation(PageHost::KindNote, note->Name) != PageHost::Delete)
        return;
    // The record itself, not the first note with its identifier: a hand-edited file may hold
    // an identifier twice.
    m_notes.Remove(record.Get());
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnEMailNoteClick() {
    ShowThisPage();
    const TNotes* note = SelectedNote();
    if (!note)
        return;
    const QString recipients = TfrmChooseEMail::Ask(Host().Window());
    // An empty answer cancels the mail.
    if (recipients.isEmpty())
        return;
    // The job is addressed from the user's mail settings and frees itself when it is done; a
    // failure shows in a message box.
    auto* job = new TSendMailThread;
    job->SendTo = recipients;
    job->Subject = NoteMailSubject(*note);
    // No attachment: the note's text goes as the body.
    job->Attachment.clear();
    job->ShowProgress = true;
    job->Body = note->Contents;
    job->Caption = NoteMailCaption(*note);
    job->NoteID = note->UniqueID;
    job->Start();
}

void TNotesPage::printNote(bool preview) {
    ShowThisPage();
    const TNotes* note = SelectedNote();
    if (!note)
        return;
    // A copy: the preview lets events run, and the note may be changed or deleted meanwhile.
    const TNotes copy = *note;
    // The callback captures copy by reference, so it may run only while printNote has not yet
    // returned.
    PagePrint::Show(
        Host(), preview ? QStringLiteral("Preview a note") : QStringLiteral("Print a note"),
        [&copy](PrintDocument& doc) { AddNote(doc, copy, true, false, true); },
        preview ? PagePrint::Preview : PagePrint::Print);
}

void TNotesPage::btnPrintNoteClick() {
    printNote(false);
}

void TNotesPage::btnPreviewNoteClick() {
    printNote(true);
}

void TNotesPage::PrintAllNotes(int column, const QString& columnCaption) {
    ShowThisPage();
    // No window opens for an empty list.
    if (Model->rowCount() == 0)
        return;
    // The print sorts the list itself, so Rows() in the callback sees the chosen order; the page's
    // own state is put back afterwards.
    const int remembered = m_sortColumn;
    m_sortColumn = column;
    // Both refreshes clear the selection, so no note is selected after printing.
    RefreshNoteList();
    PagePrint::Show(Host(), QStringLiteral("Print All Notes (sorted by ") + columnCaption + u')',
                    [this](PrintDocument& doc) {
                        const std::vector<TNotes*> rows = Rows();
                        // Example with three notes: the first starts the document, the second and
                        // third each start a new page, and the third finishes the document.
                        const std::size_t count = rows.size();
                        for (std::size_t i = 0; i < count; ++i)
                            AddNote(doc, *rows[i], i == 0, i != 0, i + 1 == count);
                    });
    m_sortColumn = remembered;
    RefreshNoteList();
}

// ------------------------------------------------------------------------------------------------
// View settings

int TNotesPage::listHeight() const {
    return ListLayout::ListHeight(spltNotes, m_listHeight);
}

void TNotesPage::LoadView() {
    // The stored sort state is applied before the column widths and the splitter are restored.
    m_sortColumn = Settings::Instance().SortColumn(Settings::NoteList);
    RefreshNoteList();
    ListLayout::Load(Settings::NoteList, lvNotes, NoteColumnCount, spltNotes, m_listHeight, 1000);
}

void TNotesPage::SaveView() {
    Settings::Instance().SetSortColumn(Settings::NoteList, m_sortColumn);
    ListLayout::Save(Settings::NoteList, lvNotes, NoteColumnCount, listHeight());
}

bool TNotesPage::SelectItem(const OrganizerItem& item) {
    const auto* found = std::get_if<const TNotes*>(&item);
    // Only a note pointer that the store still holds is accepted; any other kind of item is
    // refused.
    if (!found || !m_notes.Contains(*found))
        return false;
    SelectNote(*found);
    // Checked again after selecting: when the note has no row in the list, SelectNote only cleared
    // the selection.
    if (SelectedNote() != *found)
        return false;
    lvNotes->scrollTo(lvNotes->currentIndex());
    lvNotes->setFocus();
    return true;
}
