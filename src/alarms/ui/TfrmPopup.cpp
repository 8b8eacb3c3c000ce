#include "alarms/ui/TfrmPopup.h"

#include "pages/ui/Artwork.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmPopup::TfrmPopup(const QString& name, const QString& text, bool late)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_text(text), m_late(late) {
    setObjectName(QStringLiteral("frmPopup"));
    setWindowTitle(QStringLiteral("Alarm Popup"));
    setAttribute(Qt::WA_DeleteOnClose);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // The Alarms page's navigation picture; the popup is just as good without it.
    const QPixmap icon = Artwork::NavigationButtonPicture(3);
    if (!icon.isNull())
        imgIcon->setPixmap(icon.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgIcon->setAlignment(Qt::AlignTop);

    lblAlarmName = new QLabel(this);
    lblAlarmName->setObjectName(QStringLiteral("lblAlarmName"));
    lblAlarmName->setTextFormat(Qt::PlainText);
    lblAlarmName->setText(name);
    lblAlarmName->setAlignment(Qt::AlignCenter);
    lblAlarmName->setWordWrap(true);
    QFont bold = lblAlarmName->font();
    bold.setBold(true);
    bold.setPixelSize(19);
    lblAlarmName->setFont(bold);
    if (late) {
        QPalette red = lblAlarmName->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        lblAlarmName->setPalette(red);
    }

    mmoAlarmDesc = new QPlainTextEdit(this);
    mmoAlarmDesc->setObjectName(QStringLiteral("mmoAlarmDesc"));
    mmoAlarmDesc->setReadOnly(true);
    mmoAlarmDesc->setFrameShape(QFrame::NoFrame);
    mmoAlarmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette face = mmoAlarmDesc->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    mmoAlarmDesc->setPalette(face);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mmoAlarmDesc->setPlainText(shown);

    // Without a window manager there is no title bar to close it from.
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QWidget::close);

    auto* top = new QHBoxLayout;
    top->addWidget(imgIcon);
    top->addWidget(lblAlarmName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mmoAlarmDesc, 1);
    layout->addLayout(buttons);
    resize(380, 240);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
