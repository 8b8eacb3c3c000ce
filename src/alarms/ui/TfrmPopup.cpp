/*
 * Shows one fired alarm in its own top-level window: the name (red when late), a "Snoozed" marker
 * when it was snoozed, and the description text. Ok and Escape close it. The snooze button turns
 * the combo's index into a time through SnoozeUntil, stores the choice in Settings, emits
 * SnoozeRequested with the alarm and that time, and closes. The Dismiss all button starts hidden
 * and only forwards its click as DismissAllRequested. m_popup keeps the alarm for the snooze
 * signal.
 */
#include "alarms/ui/TfrmPopup.h"

#include "pages/ui/Artwork.h"
#include "shell/Settings.h"
#include "storage/Clock.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// A top-level window kept on top, with title, system menu and close button only. WA_DeleteOnClose
// frees it when it is closed.
TfrmPopup::TfrmPopup(const AlarmPopup& popup)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_popup(popup) {
    const QString& name = popup.Alarm.Name;
    const QString& text = popup.Text;
    const bool late = popup.Late;
    setObjectName(QStringLiteral("frmPopup"));
    setWindowTitle(QStringLiteral("Alarm Popup"));
    setAttribute(Qt::WA_DeleteOnClose);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // The Alarms page's navigation picture; the popup is just as good without it.
    const QPixmap icon = Artwork::NavigationButtonPicture(3);
    // A missing picture leaves the label empty; a found one is scaled into 40 by 40, keeping its
    // shape.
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
    // A late alarm shows its name in red through the label's palette.
    if (late) {
        QPalette red = lblAlarmName->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        lblAlarmName->setPalette(red);
    }

    lblSnoozed = new QLabel(QStringLiteral("Snoozed"), this);
    lblSnoozed->setObjectName(QStringLiteral("lblSnoozed"));
    lblSnoozed->setAlignment(Qt::AlignCenter);
    lblSnoozed->setVisible(popup.Snoozed);
    if (popup.Snoozed)
        setWindowTitle(QStringLiteral("Alarm Popup (snoozed)"));

    mmoAlarmDesc = new QPlainTextEdit(this);
    mmoAlarmDesc->setObjectName(QStringLiteral("mmoAlarmDesc"));
    mmoAlarmDesc->setReadOnly(true);
    mmoAlarmDesc->setFrameShape(QFrame::NoFrame);
    mmoAlarmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette face = mmoAlarmDesc->palette();
    // The description's background takes the window's button color, so the read-only text reads as
    // part of the window rather than as an edit box.
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    mmoAlarmDesc->setPalette(face);
    QString shown = text;
    // Records separate lines with CR LF; the editor wants LF.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mmoAlarmDesc->setPlainText(shown);

    // Without a window manager there is no title bar to close it from.
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QWidget::close);

    cmbSnooze = new QComboBox(this);
    cmbSnooze->setObjectName(QStringLiteral("cmbSnooze"));
    // The position of each item is the choice index that SnoozeUntil reads.
    cmbSnooze->addItems({QStringLiteral("5 minutes"), QStringLiteral("10 minutes"),
                         QStringLiteral("15 minutes"), QStringLiteral("30 minutes"),
                         QStringLiteral("1 hour"), QStringLiteral("Tomorrow at this time")});
    // The last choice made in any popup is preselected.
    cmbSnooze->setCurrentIndex(Settings::Instance().SnoozeChoice());
    btnSnooze = new QPushButton(QStringLiteral("&Snooze"), this);
    btnSnooze->setObjectName(QStringLiteral("btnSnooze"));
    connect(btnSnooze, &QPushButton::clicked, this,
            [this] { SnoozeFor(cmbSnooze->currentIndex()); });

    // Shown by the front end while more than one popup is on screen.
    btnDismissAll = new QPushButton(QStringLiteral("Dismiss &all"), this);
    btnDismissAll->setObjectName(QStringLiteral("btnDismissAll"));
    btnDismissAll->setVisible(false);
    connect(btnDismissAll, &QPushButton::clicked, this, &TfrmPopup::DismissAllRequested);

    auto* top = new QHBoxLayout;
    top->addWidget(imgIcon);
    top->addWidget(lblAlarmName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmbSnooze);
    buttons->addWidget(btnSnooze);
    buttons->addStretch();
    buttons->addWidget(btnDismissAll);
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblSnoozed);
    layout->addWidget(mmoAlarmDesc, 1);
    layout->addLayout(buttons);
    resize(420, 240);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Escape closes like Ok; every other key goes to the default handling.
void TfrmPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// moment is in days, so minutes are scaled by kOneMinute. Choice 2 picks 15, giving moment + 15 *
// kOneMinute. Any other choice is clamped into 0 to Hour1 of the table, so a negative one snoozes
// 5 minutes.
TDateTime TfrmPopup::SnoozeUntil(int choice, TDateTime moment) {
    static constexpr int minutes[] = {5, 10, 15, 30, 60};
    if (choice == TomorrowSameTime)
        return moment + 1.0; // the same time of day, whatever the clock change in between
    return moment + minutes[qBound(0, choice, int(Hour1))] * kOneMinute;
}

// Stores the choice before snoozing, so the next popup preselects it.
void TfrmPopup::SnoozeFor(int choice) {
    Settings::Instance().SetSnoozeChoice(choice);
    Snooze(SnoozeUntil(choice, Clock::Now()));
}

// Emits while m_popup is still held, then closes, which also frees the window.
void TfrmPopup::Snooze(TDateTime until) {
    emit SnoozeRequested(m_popup.Alarm, until);
    close();
}
