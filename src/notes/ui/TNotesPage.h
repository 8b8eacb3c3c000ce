#pragma once

#include "notes/Note.h"

#include <QObject>

#include <array>

class PreferenceStore;
class QAction;
class QDrag;
class QMenu;
class QSplitter;
class QTextBrowser;
class QToolBar;
class QToolButton;
class TNoteListModel;
class TNoteListView;
class TfrmDorvane;

// The Notes page of the main window: the list of notes with the selected note's text below it,
// the note commands on the page's toolbar, in the "Notes" menu and in the list's context menu,
// the note editor, mail and print commands, and the drag of a note out to a folder as a note
// file. It works on the main window's note list and saves Notes.dat after every change.
class TNotesPage : public QObject {
    Q_OBJECT
public:
    explicit TNotesPage(TfrmDorvane& frm);
    ~TNotesPage() override;

    // Rebuilds the list from the note list in the order of the page's sort column, with no row
    // selected.
    void RefreshNoteList();
    // Fills the detail view with a note's text: each line as it is, TABs as seven spaces.
    void ShowNoteText(const QString& text);
    // The record of the selected row, or nullptr.
    TNotes* SelectedNote() const;
    // Selects the row of a record (nothing selected for nullptr or a record not listed).
    void SelectNote(const TNotes* note);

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

    TNoteListView* lvNotes = nullptr;
    TNoteListModel* Model = nullptr;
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
    void applyListColours();
    void showNotesPage();
    void saveNotes();
    void printNote(bool preview);
    void centreOnMainWindow(QWidget* window) const;
    void loadView(PreferenceStore& store);
    void saveView(PreferenceStore& store);
    int listHeight() const;

    TfrmDorvane& m_frm;
    // Each command needing a note: its toolbar button, menu item and context item.
    std::array<std::array<QAction*, 3>, CommandCount> m_noteCommands{};
    int m_listHeight = 180;
};
