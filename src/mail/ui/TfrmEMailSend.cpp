/*
 * Shows the progress window of one TSendMailThread. The window shows the job's caption, follows
 * its StatusChanged updates in a label and a bar, and deletes itself on MailDone. m_job is a
 * QPointer, so Cancel does nothing once the job object is gone. ShowBesideOthers places each new
 * window offset from the visible ones, so they do not stack exactly on top of each other.
 */
#include "mail/ui/TfrmEMailSend.h"

#include "mail/TSendMailThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kCascadeStep = 24;
}

TfrmEMailSend::TfrmEMailSend(TSendMailThread& job)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_job(&job) {
    setObjectName(QStringLiteral("frmEMailSend"));
    setWindowTitle(QStringLiteral("Sending E-Mail ..."));
    // show() leaves the focus where it is, so a background send does not interrupt typing.
    setAttribute(Qt::WA_ShowWithoutActivating);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setTextFormat(Qt::PlainText);
    lblDesc->setWordWrap(true);
    QFont bold = lblDesc->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    lblDesc->setFont(bold);
    lblDesc->setText(job.Caption);

    lblAction = new QLabel(this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setTextFormat(Qt::PlainText);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);

    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmEMailSend::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDesc);
    layout->addWidget(lblAction);
    layout->addWidget(pbProgress);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(349, 126);

    connect(&job, &TSendMailThread::StatusChanged, this, &TfrmEMailSend::UpdateStatus);
    // The window frees itself when the job ends, even if the user only hid it.
    connect(&job, &TSendMailThread::MailDone, this, &QObject::deleteLater);
}

void TfrmEMailSend::ShowBesideOthers() {
    int others = 0;
    // Counts the other progress windows that are visible; hidden ones do not push the new window
    // aside.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && qobject_cast<TfrmEMailSend*>(widget) && widget->isVisible())
            ++others;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, three others give an offset of 72 pixels right and down. With eight others
        // it wraps back to the centre.
        const int offset = (others % 8) * kCascadeStep;
        move(area.center() - QPoint(width() / 2, height() / 2) + QPoint(offset, offset));
    }
    show();
    raise();
}

void TfrmEMailSend::UpdateStatus(const QString& status, int minimum, int maximum, int position) {
    lblAction->setText(status);
    // A range of 0..0 would turn the bar into a busy indicator: keep it at 0..100 until the
    // job gives one.
    if (maximum > minimum)
        pbProgress->setRange(minimum, maximum);
    // The position is kept inside the bar's range, so 150 on 0..100 shows 100.
    pbProgress->setValue(std::clamp(position, pbProgress->minimum(), pbProgress->maximum()));
}

void TfrmEMailSend::btnCancelClick() {
    // Disabling the button stops repeat Cancel calls. The window stays open until the job emits
    // MailDone.
    btnCancel->setEnabled(false);
    if (m_job)
        m_job->Cancel();
}

void TfrmEMailSend::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the widget alive and the job running; it is only hidden.
    event->ignore();
    hide();
}
