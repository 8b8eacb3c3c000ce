#include "pages/ui/TDorvanePage.h"

#include "pages/ui/Artwork.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The header strip: the header picture stretched across, the page title on it, a line below.
class HeaderStrip : public QWidget {
public:
    explicit HeaderStrip(QWidget* parent) : QWidget(parent) {
        setFixedHeight(31);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QPixmap picture = Artwork::PageHeaderPicture(0);
        QPainter p(this);
        p.drawPixmap(rect(), picture);
    }
};

} // namespace

TDorvanePage::TDorvanePage(const QString& pageName, const QString& title, const QString& dockName,
                           int helpContext, QWidget* parent)
    : QMainWindow(parent), m_pageName(pageName) {
    setObjectName(dockName);
    setWindowFlags(Qt::Widget);
    setProperty("helpContext", helpContext);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* header = new HeaderStrip(this);
    header->setObjectName(QStringLiteral("hdr") + pageName);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 0, 6, 1);
    m_title = new QLabel(title, header);
    m_title->setObjectName(QStringLiteral("lbl") + pageName + QStringLiteral("Title"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(19 * 4 / 3);
    font.setBold(true);
    m_title->setFont(font);
    QPalette blue = m_title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_title->setPalette(blue);
    headerLayout->addWidget(m_title);
    headerLayout->addStretch();
    // The header sits above the toolbar dock: a main window's menu widget is placed there.
    setMenuWidget(header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("pnl") + pageName);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_content);
}

QToolBar* TDorvanePage::AddToolBar(const QString& objectName, const QString& caption) {
    auto* toolBar = new QToolBar(caption, this);
    toolBar->setObjectName(objectName);
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar);
    // The toolbar's close entry hides it; visibilityChanged also reports the page being shown or
    // hidden, so only a change of the toolbar's own hidden state counts.
    connect(toolBar->toggleViewAction(), &QAction::toggled, this,
            [this, toolBar](bool visible) { emit ToolBarVisibilityChanged(toolBar, visible); });
    m_toolBars.append(toolBar);
    return toolBar;
}

QToolBar* TDorvanePage::ToolBar(int index) const {
    return index >= 0 && index < m_toolBars.size() ? m_toolBars[index] : nullptr;
}

QMenu* TDorvanePage::createPopupMenu() {
    return nullptr;
}

void TDorvanePage::contextMenuEvent(QContextMenuEvent* event) {
    // Over a toolbar or the free dock area: the toolbars' pop-up menu (display modes, close).
    QWidget* child = childAt(event->pos());
    for (QWidget* w = child; w && w != this; w = w->parentWidget()) {
        if (auto* toolBar = qobject_cast<QToolBar*>(w)) {
            emit ToolBarMenuRequested(toolBar, event->globalPos());
            return;
        }
    }
    if (!m_content->geometry().contains(event->pos()) && menuWidget() &&
        !menuWidget()->geometry().contains(event->pos())) {
        emit ToolBarMenuRequested(nullptr, event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}
