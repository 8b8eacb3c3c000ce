#include "notes/ui/TNotesPage.h"

#include "mail/TSendMailThread.h"
#include "mail/ui/TfrmChooseEMail.h"
#include "notes/CompareNotes.h"
#include "notes/NoteDiskFile.h"
#include "notes/NotePrintLayout.h"
#include "notes/NoteTexts.h"
#include "notes/ui/NoteToolbarArtwork.h"
#include "notes/ui/TNoteListModel.h"
#include "notes/ui/TNoteListView.h"
#include "notes/ui/TfrmNewNote.h"
#include "printing/ui/TfrmPrint.h"
#include "shell/SingleInstance.h"
#include "shell/ui/HelpContext.h"
#include "shell/ui/TDorvanePage.h"
#include "shell/ui/TfrmConfirmation.h"
#include "shell/ui/TfrmDorvane.h"
#include "storage/Clock.h"
#include "storage/DataFileError.h"
#include "storage/DataFolder.h"
#include "storage/PreferenceStore.h"
#include "storage/SharedHelpers.h"
#include "storage/UniqueId.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QIcon& icon = {}) {
    QAction* action = menu->addAction(icon, caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The print-all choices: the column they sort by and its caption in the window's caption.
struct PrintAllChoice {
    const char* menuItem;
    const char* dropDownItem;
    const char* caption;
    const char* dropDownCaption;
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

TNotesPage::TNotesPage(TfrmDorvane& frm) : QObject(&frm), m_frm(frm) {
    setObjectName(QStringLiteral("NotesPage"));
    createContents();
    createCommands();

    m_frm.SetNewItemCommand(SingleInstance::NewNote, [this] { btnNewNoteClick(); });
    connect(&m_frm, &TfrmDorvane::ListImagesRebuilt, this, [this] {
        Model->SetImages(m_frm.ListImages(TfrmDorvane::NoteImages));
        applyListColours();
    });
    Model->SetImages(m_frm.ListImages(TfrmDorvane::NoteImages));
    applyListColours();

    TDorvanePage* page = m_frm.PageWidget(TfrmDorvane::Notes);
    page->LoadView = [this](PreferenceStore& store) { loadView(store); };
    page->SaveView = [this](PreferenceStore& store) { saveView(store); };
    RefreshNoteList();
}

// The main window lets its page go first, while its widgets and the note list still stand:
// nothing may reach the page or the records through them afterwards.
TNotesPage::~TNotesPage() {
    lvNotes->OnStartDrag = nullptr;
    lvNotes->setModel(nullptr);
    TDorvanePage* page = m_frm.PageWidget(TfrmDorvane::Notes);
    page->LoadView = nullptr;
    page->SaveView = nullptr;
    m_frm.SetNewItemCommand(SingleInstance::NewNote, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Building the page

void TNotesPage::createContents() {
    TDorvanePage* page = m_frm.PageWidget(TfrmDorvane::Notes);
    spltNotes = new QSplitter(Qt::Vertical, page->ContentArea());
    spltNotes->setObjectName(QStringLiteral("spltNotes"));
    spltNotes->setChildrenCollapsible(false);

    lvNotes = new TNoteListView(spltNotes);
    lvNotes->setObjectName(QStringLiteral("lvNotes"));
    Model = new TNoteListModel(this);
    lvNotes->setModel(Model);
    for (int column = 0; column < NoteColumnCount; ++column)
        lvNotes->setColumnWidth(column, NoteColumnInitialWidth(column));
    lvNotes->setContextMenuPolicy(Qt::CustomContextMenu);

    mmoNotes = new QTextBrowser(spltNotes);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    mmoNotes->setOpenLinks(false);
    mmoNotes->setOpenExternalLinks(false);
    mmoNotes->setUndoRedoEnabled(false);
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
    connect(lvNotes, &QAbstractItemView::clicked, this, &TNotesPage::lvNotesClick);
    connect(lvNotes, &QAbstractItemView::doubleClicked, this, &TNotesPage::lvNotesDblClick);
    connect(lvNotes, &TNoteListView::KeyUp, this, &TNotesPage::lvNotesKeyUp);
    lvNotes->OnStartDrag = [this] { lvNotesMouseMove(); };
}

void TNotesPage::createCommands() {
    using Art = NoteToolbarArtwork::Picture;
    const auto icon = [](Art picture) { return NoteToolbarArtwork::Icon(picture); };

    // Toolbar.
    tb97Notes = m_frm.PageWidget(TfrmDorvane::Notes)->ToolBar(0);
    const auto button = [this](const char* name, const QString& caption, const QString& hint,
                               const QIcon& picture) {
        QAction* action = tb97Notes->addAction(picture, caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        if (QWidget* widget = tb97Notes->widgetForAction(action))
            widget->setObjectName(QString::fromLatin1(name));
        return action;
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
    popPrintAllNotes = new QMenu(tb97Notes);
    popPrintAllNotes->setObjectName(QStringLiteral("popPrintAllNotes"));
    btnPrintAllNotes->setMenu(popPrintAllNotes);
    if (auto* printAll = qobject_cast<QToolButton*>(tb97Notes->widgetForAction(btnPrintAllNotes)))
        printAll->setPopupMode(QToolButton::MenuButtonPopup);

    // The Notes menu, before Help.
    mnuNotes = new QMenu(QStringLiteral("&Notes"), &m_frm);
    mnuNotes->setObjectName(QStringLiteral("mnuNotes"));
    HelpContext::Set(mnuNotes, 240);
    QAction* itmAddNewNote =
        addItem(mnuNotes, "itmAddNewNote", QStringLiteral("Add new note"), icon(Art::New));
    QAction* itmEditNote =
        addItem(mnuNotes, "itmEditNote", QStringLiteral("Edit note"), icon(Art::Edit));
    QAction* itmDeleteNote =
        addItem(mnuNotes, "itmDeleteNote", QStringLiteral("Delete Note"), icon(Art::Delete));
    mnuNotes->addSeparator();
    QAction* itmEMailNote =
        addItem(mnuNotes, "itmEMailNote", QStringLiteral("E-Mail note"), icon(Art::EMail));
    mnuNotes->addSeparator();
    QAction* itmPrintNote =
        addItem(mnuNotes, "itmPrintNote", QStringLiteral("Print note"), icon(Art::Print));
    QAction* itmPreviewNote =
        addItem(mnuNotes, "itmPreviewNote", QStringLiteral("Preview note"), icon(Art::Preview));
    QMenu* itmPrintAllNotes =
        mnuNotes->addMenu(icon(Art::PrintAll), QStringLiteral("Print all notes"));
    itmPrintAllNotes->setObjectName(QStringLiteral("itmPrintAllNotes"));
    QMenuBar* bar = m_frm.menuBar();
    QMenu* help = m_frm.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    if (help)
        bar->insertMenu(help->menuAction(), mnuNotes);
    else
        bar->addMenu(mnuNotes);

    for (const PrintAllChoice& choice : PrintAllChoices) {
        const int column = choice.column;
        const auto run = [this, column] { PrintAllNotes(column, NoteColumnCaption(column - 1)); };
        connect(addItem(itmPrintAllNotes, choice.menuItem, QString::fromLatin1(choice.caption)),
                &QAction::triggered, this, run);
        QAction* dropDown = addItem(popPrintAllNotes, choice.dropDownItem,
                                    QString::fromLatin1(choice.dropDownCaption));
        connect(dropDown, &QAction::triggered, this, run);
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
        addItem(ctxNotes, "ctxNewNote", QStringLiteral("&New note"), icon(Art::New));
    QAction* ctxEditNote =
        addItem(ctxNotes, "ctxEditNote", QStringLiteral("&Edit note"), icon(Art::Edit));
    QAction* ctxDeleteNote =
        addItem(ctxNotes, "ctxDeleteNote", QStringLiteral("&Delete note"), icon(Art::Delete));
    ctxNotes->addSeparator();
    QAction* ctxEMailNote =
        addItem(ctxNotes, "ctxEMailNote", QStringLiteral("E-&Mail note"), icon(Art::EMail));
    ctxNotes->addSeparator();
    QAction* ctxPrintNote =
        addItem(ctxNotes, "ctxPrintNote", QStringLiteral("&Print note"), icon(Art::Print));
    QAction* ctxPreviewNote =
        addItem(ctxNotes, "ctxPreviewNote", QStringLiteral("Pre&view note"), icon(Art::Preview));
    connect(lvNotes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ctxNotes->popup(lvNotes->viewport()->mapToGlobal(at)); });

    for (QAction* action : {btnNewNote, itmAddNewNote, ctxNewNote})
        connect(action, &QAction::triggered, this, [this] { m_frm.btnNewNoteClick(); });
    m_noteCommands[Edit] = {btnEditNote, itmEditNote, ctxEditNote};
    m_noteCommands[Delete] = {btnDeleteNote, itmDeleteNote, ctxDeleteNote};
    m_noteCommands[EMail] = {btnEMailNote, itmEMailNote, ctxEMailNote};
    m_noteCommands[Print] = {btnPrintNote, itmPrintNote, ctxPrintNote};
    m_noteCommands[Preview] = {btnPreviewNote, itmPreviewNote, ctxPreviewNote};
    void (TNotesPage::*handlers[CommandCount])() = {
        &TNotesPage::btnEditNoteClick, &TNotesPage::btnDeleteNoteClick,
        &TNotesPage::btnEMailNoteClick, &TNotesPage::btnPrintNoteClick,
        &TNotesPage::btnPreviewNoteClick};
    for (int command = 0; command < CommandCount; ++command)
        for (QAction* action : m_noteCommands[std::size_t(command)])
            connect(action, &QAction::triggered, this, handlers[command]);
}

void TNotesPage::applyListColours() {
    QPalette palette = lvNotes->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, m_frm.ListBackground);
        palette.setColor(group, QPalette::Text, m_frm.ListText);
    }
    lvNotes->setPalette(palette);
}

// ------------------------------------------------------------------------------------------------
// The list

void TNotesPage::RefreshNoteList() {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_frm.SetStatusMessage(QStringLiteral("Sorting..."));
    mmoNotes->clear();

    TNoteList& list = m_frm.Data().NoteList;
    std::vector<TNotes*> rows;
    rows.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(list.ptrAt(i));
    SortNotes(rows, m_frm.NoteSortColumn);
    Model->SetRows(std::move(rows));

    const int column = std::abs(m_frm.NoteSortColumn);
    QHeaderView* header = lvNotes->header();
    header->setSortIndicatorShown(column >= 1 && column <= NoteColumnCount);
    if (column >= 1 && column <= NoteColumnCount)
        header->setSortIndicator(column - 1, m_frm.NoteSortColumn > 0 ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);

    m_frm.SetStatusMessage(QString());
    QApplication::restoreOverrideCursor();
    lvNotes->clearSelection();
    lvNotes->setCurrentIndex(QModelIndex());
    lvNotesClick();
}

TNotes* TNotesPage::SelectedNote() const {
    const QModelIndexList rows = lvNotes->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : Model->Record(rows.first().row());
}

void TNotesPage::SelectNote(const TNotes* note) {
    const int row = Model->RowOf(note);
    if (row < 0 || !note) {
        lvNotes->clearSelection();
        return;
    }
    lvNotes->setCurrentIndex(Model->index(row, 0));
    lvNotes->selectionModel()->select(Model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
}

void TNotesPage::lvNotesClick() {
    TNotes* note = SelectedNote();
    for (const auto& command : m_noteCommands)
        for (QAction* action : command)
            action->setEnabled(note != nullptr);
    if (!note) {
        mmoNotes->clear();
        return;
    }
    ShowNoteText(note->Contents);
    // Reading a note is remembered in memory; Notes.dat takes it with the next save.
    note->DateRead = Clock::Now();
    Model->RecordChanged(Model->RowOf(note));
}

void TNotesPage::ShowNoteText(const QString& text) {
    mmoNotes->clear();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    QTextCharFormat style;
    style.setFont(font);
    style.setForeground(Qt::black);
    QTextCursor cursor(mmoNotes->document());
    const QStringList lines = NoteTextLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i], style);
    }
    mmoNotes->moveCursor(QTextCursor::Start);
}

void TNotesPage::lvNotesColumnClick(int column) {
    m_frm.NoteSortColumn = NextNoteSortColumn(m_frm.NoteSortColumn, column);
    RefreshNoteList();
}

void TNotesPage::lvNotesDblClick() {
    if (SelectedNote())
        btnEditNoteClick();
}

void TNotesPage::lvNotesKeyUp(int key) {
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
        path = WriteNoteFile(*note, TemporaryFolder());
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
        return;
    }
    // The drag object goes when the drag is over.
    auto* drag = new QDrag(lvNotes);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    drag->setMimeData(data);
    const QList<QPixmap>& images = m_frm.ListImages(TfrmDorvane::NoteImages);
    const int image = NoteImageIndex(note->Importance);
    if (image >= 0 && image < images.size())
        drag->setPixmap(images[image]);
    // Dropped, the file manager moves the file; cancelled, it stays in the temporary folder,
    // which the next start empties.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

// ------------------------------------------------------------------------------------------------
// Commands

void TNotesPage::showNotesPage() {
    if (m_frm.CurrentPage() != TfrmDorvane::Notes)
        m_frm.ShowPage(TfrmDorvane::Notes);
}

void TNotesPage::saveNotes() {
    try {
        m_frm.Data().SaveNotes();
    } catch (const DataFileError& error) {
        ShowInfoBox(ApplicationTitle(), error.text());
    }
}

void TNotesPage::centreOnMainWindow(QWidget* window) const {
    // Over the client panel, where the pages are.
    const QWidget* panel = m_frm.centralWidget() ? m_frm.centralWidget() : &m_frm;
    const QPoint centre = panel->mapToGlobal(panel->rect().center());
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
}

void TNotesPage::btnNewNoteClick() {
    showNotesPage();
    TfrmNewNote dialog(&m_frm);
    dialog.setWindowTitle(QStringLiteral("Add a new note"));
    // The note is entered when the editor opens, whenever it is confirmed.
    const TDateTime opened = Clock::Now();
    dialog.ShowDates(opened, opened, opened);
    dialog.SetImportance(2);
    dialog.adjustSize();
    centreOnMainWindow(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;

    auto note = std::make_unique<TNotes>();
    note->Name = dialog.ebxName->text();
    note->Contents = dialog.Contents();
    note->DateEntered = note->DateModified = note->DateRead = opened;
    note->Importance = dialog.Importance();
    TNoteList& list = m_frm.Data().NoteList;
    note->UniqueID = NewUniqueID(list);
    list.append(note->UniqueID, std::move(note));
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnEditNoteClick() {
    showNotesPage();
    TNotes* note = SelectedNote();
    if (!note)
        return;
    TfrmNewNote dialog(&m_frm);
    dialog.setWindowTitle(QStringLiteral("Edit this note"));
    dialog.ebxName->setText(note->Name);
    dialog.SetContents(note->Contents);
    note->DateRead = Clock::Now();
    Model->RecordChanged(Model->RowOf(note));
    dialog.ShowDates(note->DateEntered, note->DateModified, note->DateRead);
    dialog.SetImportance(note->Importance);
    dialog.adjustSize();
    centreOnMainWindow(&dialog);
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return; // only the new "Last read" stays, in memory

    note->Name = dialog.ebxName->text();
    note->Contents = dialog.Contents();
    note->DateRead = note->DateModified = Clock::Now();
    note->Importance = dialog.Importance();
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnDeleteNoteClick() {
    showNotesPage();
    TNotes* note = SelectedNote();
    if (!note)
        return;
    if (m_frm.AskDeleteConfirmation(TfrmConfirmation::KindNote, note->Name) !=
        TfrmConfirmation::Delete)
        return;
    // The record itself, not the first note with its identifier: a hand-edited file may hold
    // an identifier twice.
    TNoteList& list = m_frm.Data().NoteList;
    const int index = list.indexOfRecord(note);
    Model->SetRows({});
    if (index >= 0)
        list.removeAt(index);
    RefreshNoteList();
    saveNotes();
}

void TNotesPage::btnEMailNoteClick() {
    showNotesPage();
    const TNotes* note = SelectedNote();
    if (!note)
        return;
    const QString recipients = TfrmChooseEMail::Ask(&m_frm);
    if (recipients.isEmpty())
        return;
    // The job frees itself when it is done; a failure shows in a message box.
    auto* job = new TSendMailThread;
    job->Host = m_frm.SMTPServer;
    job->SenderName = m_frm.EMailName;
    job->SenderAddress = m_frm.EMailAddr;
    job->SendTo = recipients;
    job->Subject = NoteMailSubject(*note);
    job->Attachment.clear();
    job->ShowProgress = true;
    job->Body = note->Contents;
    job->Caption = NoteMailCaption(*note);
    job->NoteID = note->UniqueID;
    job->Start();
}

void TNotesPage::printNote(bool preview) {
    showNotesPage();
    const TNotes* note = SelectedNote();
    if (!note)
        return;
    TfrmPrint frm(&m_frm);
    frm.setWindowTitle(preview ? QStringLiteral("Preview a note") : QStringLiteral("Print a note"));
    centreOnMainWindow(&frm);
    PrintDocument& doc = frm.Document();
    doc.OnBuildDocument = [&doc, note] { AddNote(doc, *note, true, false, true); };
    doc.Rebuild();
    if (preview)
        DialogSeam::Exec(frm);
    else
        frm.btnPrintClick();
}

void TNotesPage::btnPrintNoteClick() {
    printNote(false);
}

void TNotesPage::btnPreviewNoteClick() {
    printNote(true);
}

void TNotesPage::PrintAllNotes(int column, const QString& columnCaption) {
    showNotesPage();
    if (Model->rowCount() == 0)
        return;
    const int remembered = m_frm.NoteSortColumn;
    m_frm.NoteSortColumn = column;
    RefreshNoteList();
    {
        TfrmPrint frm(&m_frm);
        frm.setWindowTitle(QStringLiteral("Print All Notes (sorted by ") + columnCaption + u')');
        centreOnMainWindow(&frm);
        PrintDocument& doc = frm.Document();
        doc.OnBuildDocument = [this, &doc] {
            const std::vector<TNotes*> rows = Model->Rows();
            const std::size_t count = rows.size();
            for (std::size_t i = 0; i < count; ++i)
                AddNote(doc, *rows[i], i == 0, i != 0, i + 1 == count);
        };
        doc.Rebuild();
        DialogSeam::Exec(frm);
    }
    m_frm.NoteSortColumn = remembered;
    RefreshNoteList();
}

// ------------------------------------------------------------------------------------------------
// View settings (under "Notes\")

int TNotesPage::listHeight() const {
    return spltNotes->isVisible() ? spltNotes->sizes().value(0, m_listHeight) : m_listHeight;
}

void TNotesPage::loadView(PreferenceStore& store) {
    RefreshNoteList();
    for (int column = 0; column < NoteColumnCount; ++column)
        lvNotes->setColumnWidth(
            column, store.ReadValue(QStringLiteral("ColWidth") + QString::number(column),
                                    lvNotes->columnWidth(column)));
    const int height = store.ReadValue(QStringLiteral("Split"), listHeight());
    if (height > 0) {
        m_listHeight = height;
        const int total = spltNotes->isVisible() ? spltNotes->height() : height + 1000;
        spltNotes->setSizes({height, qMax(1, total - height - spltNotes->handleWidth())});
    }
}

void TNotesPage::saveView(PreferenceStore& store) {
    for (int column = 0; column < NoteColumnCount; ++column)
        store.WriteValue(QStringLiteral("ColWidth") + QString::number(column),
                         lvNotes->columnWidth(column));
    store.WriteValue(QStringLiteral("Split"), listHeight());
}
