#pragma once

#include "NoteAppearance.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QTimer;

namespace glimmet {

class NoteWindowRecord;
class WallpaperPanel;

// The reader window: one note file, shown read-only in a small stay-on-top window coloured by
// the note's importance.
class TfrmGlimmet : public QWidget {
    Q_OBJECT
public:
    // Builds the window for the note file named on the command line, centred on the mouse
    // cursor, with the note's name as caption and the colour and banner of its extension. When
    // other notes are open there, it stands a step further along, so that it hides none of them.
    explicit TfrmGlimmet(const QString& argument);
    ~TfrmGlimmet() override;

    // Reads the whole note file into the memo. False, with the reason in error, when the file
    // cannot be read.
    bool LoadNote(QString* error);

    QString NotePath() const { return m_path; }
    NoteKind Kind() const { return m_kind; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ApplyAppearance();
    void PlaceOnScreen();
    void KeepFrameOnScreen();
    void KeepPlace();
    QMargins FrameMargins() const;
    bool FrameKnown() const;
    void RecordPlace();

    QString m_path;
    NoteKind m_kind = NoteKind::Normal;
    WallpaperPanel* wppTop = nullptr;
    QWidget* pnlLeft = nullptr;
    QWidget* pnlRight = nullptr;
    QWidget* pnlBottom = nullptr;
    QPlainTextEdit* mmoNote = nullptr;

    // Where the window was placed from, so that it can be placed again once the window manager
    // has put its frame around it and the outer size is known.
    QPoint m_cursor;
    QRect m_screenArea;
    bool m_waitingForFrame = false;
    // Where it was placed then, and how often it may still be put back there.
    QPoint m_placedAt;
    int m_placingMoves = 0;

    // The other note windows open, and this one's place among them: the steps it stands from
    // its first place, the place it claimed before its frame was known (the others claim theirs
    // the same way, so claims compare like with like) and how far the frame then moved it.
    std::unique_ptr<NoteWindowRecord> m_record;
    int m_cascadeSteps = 0;
    QPoint m_claimedPlace;
    QPoint m_frameShift;
    QTimer* m_recordTimer = nullptr;
};

} // namespace glimmet
