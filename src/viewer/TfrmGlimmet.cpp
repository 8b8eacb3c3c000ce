#include "TfrmGlimmet.h"

#include "ExpandLongPath.h"
#include "GlimmetArtwork.h"
#include "NoteFileText.h"
#include "NoteWindowRecord.h"
#include "WallpaperPanel.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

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
    // A window being dragged moves many times a second; its record follows once it rests.
    m_recordTimer = new QTimer(this);
    m_recordTimer->setSingleShot(true);
    m_recordTimer->setInterval(200);
    connect(m_recordTimer, &QTimer::timeout, this, &TfrmGlimmet::RecordPlace);
    CreateControls();
    resize(kWindowSize);
    PlaceOnScreen();

    m_path = ExpandLongPath(argument);
    setWindowTitle(NoteCaption(m_path));
    m_kind = NoteKindOfPath(m_path);
    ApplyAppearance();
}

TfrmGlimmet::~TfrmGlimmet() = default;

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
    m_waitingForFrame = !FrameKnown();
    const QSize size = frameGeometry().size();
    const QPoint first = PlaceOnCursor(m_cursor, size, m_screenArea);

    // Notes opened at the same moment take their places one after the other.
    m_record = std::make_unique<NoteWindowRecord>();
    const auto lock = m_record->Lock();
    m_cascadeSteps =
        CascadeSteps(first, size, m_record->OtherPlaces(lock != nullptr), m_screenArea);
    m_claimedPlace = first + QPoint(m_cascadeSteps, m_cascadeSteps) * kCascadeStep;
    move(m_claimedPlace);
    m_record->Claim(m_claimedPlace);
}

void TfrmGlimmet::RecordPlace() {
    m_record->Claim(pos() - m_frameShift);
}

QMargins TfrmGlimmet::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// While the window manager takes the window over, Qt may for a moment report a frame smaller than
// the window itself (seen under Openbox: the frame 1 x 1 at the screen's corner); that is no
// frame yet, and placing the window by it would throw it across the screen.
bool TfrmGlimmet::FrameKnown() const {
    const QMargins margins = FrameMargins();
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

// Before the window is shown its frame is unknown; when the window manager adds it, the window
// is placed once more from the same cursor position with its real outer size, the same steps
// along, so that a note opened near the bottom right corner does not end up with its lower edge
// under the screen's edge. Later moves and resizes belong to the user.
void TfrmGlimmet::KeepFrameOnScreen() {
    if (!m_waitingForFrame || !FrameKnown())
        return;
    m_waitingForFrame = false;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize size = frameGeometry().size();
    const QPoint place = KeepOnScreen(PlaceOnCursor(m_cursor, size, m_screenArea) +
                                          QPoint(m_cascadeSteps, m_cascadeSteps) * kCascadeStep,
                                      size, m_screenArea);
    m_frameShift = place - m_claimedPlace;
    m_placedAt = place;
    m_placingMoves = 3;
    move(place);
}

// While the window manager takes the window over, two kinds of news may come after the window
// was placed: late news of where it stood before (its claimed place), and, when Qt's idea of
// the frame was off for a moment, a frame that landed one caption bar up and one border left of
// the place. Either is put right; any other move is the user's.
void TfrmGlimmet::KeepPlace() {
    const QPoint at = pos();
    if (m_placingMoves <= 0 || at == m_placedAt || !FrameKnown())
        return;
    const QMargins frame = FrameMargins();
    if (at != m_claimedPlace && at != m_placedAt - QPoint(frame.left(), frame.top()))
        return;
    --m_placingMoves;
    move(m_placedAt);
}

void TfrmGlimmet::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    KeepPlace();
    KeepFrameOnScreen();
    // Until the frame is known the claim stands as made; a window without a window manager
    // never moves.
    if (!m_waitingForFrame)
        m_recordTimer->start();
}

void TfrmGlimmet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    KeepFrameOnScreen();
}

} // namespace glimmet
