#pragma once

#include "notes/Note.h"
#include "notes/ui/NoteColumns.h"
#include "pages/ui/PageHost.h"
#include "shell/OrganizerData.h"

#include <array>
#include <vector>

class ItemSortProxy;
class QAction;
class QMenu;
class QSplitter;
class QTextBrowser;
class QToolBar;
class TNoteListView;

// The Notes page: the list of notes with the selected note's text below it, the note commands on
// the page's toolbar, in the "Notes" menu and in the list's context menu, the note editor, mail
// and print commands, and the drag of a note out to a folder as a note file. It works on the
// note store and saves Notes.dat after every change.
class TNotesPage : public HostedPage {
    Q_OBJECT
public:
    explicit TNotesPage(PageHost& host);
    ~TNotesPage() override;

    // Puts the rows in the order of the page's sort column again, with no row selected.
    void RefreshNoteList();
    // Fills the detail view with a note's text: each line as it is, TABs as seven spaces.
    void ShowNoteText(const QString& text);
    // The record of the selected row, or nullptr.
    TNotes* SelectedNote() const;
    // Selects the row of a record (nothing selected for nullptr or a record not listed).
    void SelectNote(const TNotes* note);
    // The notes in the order the list shows them.
    std::vector<TNotes*> Rows() const;

    // The sort state (signed 1-based column, 0 the list's order), as "NotesSortCol" keeps it.
    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);

    // The list's events.
    void lvNotesClick();
    void lvNotesColumnClick(int column); // 1-based
    void lvNotesDblClick();
    void lvNotesKeyUp(int key);
    // Writes the selected note's file into the temporary folder and drags it out.
    void lvNotesMouseMove();

    // The commands.
    void btnNewNoteClick();
    void btnEditNoteClick();
    void btnDeleteNoteClick();
    void btnEMailNoteClick();
    void btnPrintNoteClick();
    void btnPreviewNoteClick();
    // Previews every note in the order of the 1-based column; columnCaption names it in the
    // window's caption.
    void PrintAllNotes(int column, const QString& columnCaption);

    // Shows the record selected, as a click on its row would.
    bool SelectItem(const OrganizerItem& item) override;
    void PageShown() override;
    void LoadView() override;
    void SaveView() override;

    TNoteListView* lvNotes = nullptr;
    NoteListModel* Model = nullptr;
    ItemSortProxy* SortedRows = nullptr;
    QTextBrowser* mmoNotes = nullptr;
    QSplitter* spltNotes = nullptr;
    QToolBar* tb97Notes = nullptr;
    QMenu* mnuNotes = nullptr;
    QMenu* ctxNotes = nullptr;
    QMenu* popPrintAllNotes = nullptr;

private:
    enum Command { Edit, Delete, EMail, Print, Preview, CommandCount };

    void createContents();
    void createCommands();
    void applyListLook();
    void saveNotes();
    void printNote(bool preview);
    int listHeight() const;

    NoteStore& m_notes;
    NoteColumns* m_columns = nullptr; // owned by the model
    int m_sortColumn = 1;
    // Each command needing a note: its toolbar button, menu item and context item.
    std::array<std::array<QAction*, 3>, CommandCount> m_noteCommands{};
    int m_listHeight = 180;
};
