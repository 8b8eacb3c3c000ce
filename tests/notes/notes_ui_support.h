#pragma once

#include "TestEnvironment.h"
#include "TestOrganizer.h"

#include "notes/Note.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class TNotesPage;

// A note as the tests write it into Notes.dat.
TNotes MakeNote(const QString& name, qint32 importance = 2, const QString& contents = QString(),
                TDateTime entered = 45000, TDateTime modified = 45000, TDateTime read = 45000,
                const QString& id = QString());

// A date as the program shows it: the system's short date format.
QString ShortDate(TDateTime value);

// The Notes page with a small host of its own (the shared TestOrganizer) over a data folder and
// settings file of its own, whose Notes.dat holds the given notes; the host's window is shown on
// the Notes page.
class NotesFixture {
public:
    explicit NotesFixture(const QList<TNotes>& notes = {});
    ~NotesFixture();

    // Ends the host as the program's end does (saving its files) and opens a new one.
    void Restart();

    // The window the page sits in, and its host.
    QMainWindow& frm() { return m_host->window(); }
    TestOrganizer& host() { return *m_host; }
    TNotesPage& page() { return *m_page; }
    const TNoteList& notes();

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

    std::unique_ptr<TestOrganizer> m_host;
    TNotesPage* m_page = nullptr;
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
