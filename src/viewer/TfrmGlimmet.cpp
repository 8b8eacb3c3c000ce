#include "TfrmGlimmet.h"

#include "ExpandLongPath.h"
#include "GlimmetArtwork.h"
#include "NoteFileText.h"
#include "WallpaperPanel.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

namespace glimmet {

namespace {
constexpr QSize kWindowSize(215, 196);
constexpr int kBannerHeight = 27;
constexpr int kMargin = 5;

QWidget* marginPanel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    return panel;
}
} // namespace

TfrmGlimmet::TfrmGlimmet(const QString& argument)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmGlimmet"));
    // Qt leaves tool windows out of "last window closed"; closing this one ends the program.
    setAttribute(Qt::WA_QuitOnClose);
    CreateControls();
    resize(kWindowSize);
    PlaceOnScreen();

    m_path = ExpandLongPath(argument);
    setWindowTitle(NoteCaption(m_path));
    m_kind = NoteKindOfPath(m_path);
    ApplyAppearance();
}

void TfrmGlimmet::CreateControls() {
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);

    wppTop = new WallpaperPanel(this);
    wppTop->setObjectName(QStringLiteral("wppTop"));
    wppTop->setFixedHeight(kBannerHeight);
    wppTop->setColour(NoteColour(NoteKind::Normal));

    pnlLeft = marginPanel("pnlLeft", this);
    pnlLeft->setFixedWidth(kMargin);
    pnlRight = marginPanel("pnlRight", this);
    pnlRight->setFixedWidth(kMargin);
    pnlBottom = marginPanel("pnlBottom", this);
    pnlBottom->setFixedHeight(kMargin);

    mmoNote = new QPlainTextEdit(this);
    mmoNote->setObjectName(QStringLiteral("mmoNote"));
    mmoNote->setReadOnly(true);
    mmoNote->setFrameShape(QFrame::NoFrame);
    mmoNote->setFocusPolicy(Qt::ClickFocus); // not a tab stop; still selectable for copying
    mmoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoNote->setTabStopDistance(mmoNote->fontMetrics().averageCharWidth() * 8);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(pnlLeft);
    middle->addWidget(mmoNote, 1);
    middle->addWidget(pnlRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(wppTop);
    layout->addLayout(middle, 1);
    layout->addWidget(pnlBottom);
}

void TfrmGlimmet::ApplyAppearance() {
    // The note's colour fills the window, the margins and the memo; the text stays black
    // whatever the desktop's colour scheme, as on paper.
    const QColor colour = NoteColour(m_kind);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    // The scroll bar keeps the desktop's look.
    mmoNote->verticalScrollBar()->setPalette(QApplication::palette());
    wppTop->setPicture(NoteBanner(m_kind));
}

bool TfrmGlimmet::LoadNote(QString* error) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot read file \"%1\". %2").arg(m_path, file.errorString());
        return false;
    }
    mmoNote->setPlainText(WithUnixLineBreaks(DecodeNoteBytes(bytes)));
    return true;
}

void TfrmGlimmet::PlaceOnScreen() {
    m_cursor = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(m_cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_screenArea = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kWindowSize);
    m_waitingForFrame = FrameMargins().isNull();
    move(PlaceOnCursor(m_cursor, frameGeometry().size(), m_screenArea));
}

QMargins TfrmGlimmet::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Before the window is shown its frame is unknown; when the window manager adds it, the window
// is placed once more from the same cursor position with its real outer size, so that a note
// opened near the bottom right corner does not end up with its lower edge under the screen's
// edge. Later moves and resizes belong to the user.
void TfrmGlimmet::KeepFrameOnScreen() {
    if (!m_waitingForFrame || FrameMargins().isNull())
        return;
    m_waitingForFrame = false;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    move(PlaceOnCursor(m_cursor, frameGeometry().size(), m_screenArea));
}

void TfrmGlimmet::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    KeepFrameOnScreen();
}

void TfrmGlimmet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    KeepFrameOnScreen();
}

} // namespace glimmet
