#pragma once

#include "TestEnvironment.h"

#include "notes/Note.h"
#include "storage/PreferenceStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class TNotesPage;
class TfrmDorvane;

// A note as the tests write it into Notes.dat.
TNotes MakeNote(const QString& name, qint32 importance = 2, const QString& contents = QString(),
                TDateTime entered = 45000, TDateTime modified = 45000, TDateTime read = 45000,
                const QString& id = QString());

// A date as the program shows it: the system's short date format.
QString ShortDate(TDateTime value);

// The organizer's main window over a data folder and settings file of its own, whose Notes.dat
// holds the given notes, shown on the Notes page. The tip of the day and the wizard stay away.
class NotesFixture {
public:
    explicit NotesFixture(const QList<TNotes>& notes = {});
    ~NotesFixture();

    // Ends the window as the program's end does (saving its files) and opens a new one.
    void Restart();

    TfrmDorvane& frm() { return *m_frm; }
    TNotesPage& page();
    TNoteList& notes();

    // The names in the list's rows, top to bottom.
    QStringList rowNames();
    // The text of one cell of the row holding the named note.
    QString cell(const QString& name, int column);
    // The first note of that name in the note list.
    TNotes* note(const QString& name);
    // Selects the row of the named note as a click would.
    void select(const QString& name);
    QByteArray notesFile() const;
    QString notesFilePath() const;

    TestEnvironment env;

private:
    void open();

    PreferenceStore m_store;
    std::unique_ptr<TfrmDorvane> m_frm;
};

// Queues an answer for a dialog that must not open: it records that it was reached. The test
// checks Reached() afterwards, and a leftover answer is cleared by the fixture's cleanup.
class UnexpectedDialog {
public:
    UnexpectedDialog();
    bool Reached() const { return *m_reached; }

private:
    std::shared_ptr<bool> m_reached;
};
