#pragma once

#include <QFile>
#include <QList>
#include <QLockFile>
#include <QPoint>
#include <QString>

#include <memory>

namespace glimmet {

// The note windows open on this desktop, so that a note opened while others are open can stand
// where it hides none of them. Every note is a process of its own, so the record lives in the
// user's runtime folder: one small file per window holding the place it claimed, kept locked by
// its process for as long as the window is open. The lock goes with the process, however it
// ends, so a file nobody holds belongs to a reader that is gone. Every failure is ignored: at
// worst a note opens on top of another one.
class NoteWindowRecord {
public:
    explicit NoteWindowRecord(const QString& folder = DefaultFolder());
    ~NoteWindowRecord(); // the window is closed: its place is free again
    NoteWindowRecord(const NoteWindowRecord&) = delete;
    NoteWindowRecord& operator=(const NoteWindowRecord&) = delete;

    // <runtime folder>/Glimmet
    static QString DefaultFolder();

    // Held while a window chooses its place and claims it, so that notes opened at the same
    // moment see each other's claims. Null when it cannot be had in a moment.
    std::unique_ptr<QLockFile> Lock() const;

    // The places claimed by the other windows still open. The files of readers that are gone
    // are removed on the way, but only by the holder of the lock, who alone may be sure that a
    // file nobody holds is not one being made.
    QList<QPoint> OtherPlaces(bool holdingTheLock) const;

    // Claims the place for this window, or moves its claim there.
    void Claim(QPoint place);

private:
    QString m_folder;
    QFile m_entry;       // open and locked while the window is open
    QString m_entryPath; // its name once it is complete
};

} // namespace glimmet
