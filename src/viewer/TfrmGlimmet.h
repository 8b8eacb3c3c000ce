#pragma once

#include "NoteAppearance.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace glimmet {

class WallpaperPanel;

// The reader window: one note file, shown read-only in a small stay-on-top window coloured by
// the note's importance.
class TfrmGlimmet : public QWidget {
    Q_OBJECT
public:
    // Builds the window for the note file named on the command line, centred on the mouse
    // cursor, with the note's name as caption and the colour and banner of its extension.
    explicit TfrmGlimmet(const QString& argument);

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
    QMargins FrameMargins() const;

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
};

} // namespace glimmet
