/*
 * Asks whether a task, alarm, appointment or note may be deleted, and keeps a per-kind "do not ask
 * again" switch in the settings. AskDeleteConfirmation sets m_confirmKind for the length of one
 * question, so that ReadDoNotAsk and WriteDoNotAsk reach that kind's switch, and sets it back to 0
 * before returning. When the switch is already on, no dialog is shown and Delete comes back at
 * once. Yes stores the check box and answers Delete. No and Esc clear the switch and answer Keep.
 * FitToText keeps the fixed size at no less than 372 by 136 and makes it taller when a long name
 * wraps.
 */
#include "shell/ui/TfrmConfirmation.h"

#include "pages/ui/Artwork.h"
#include "shell/Settings.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kClientSize(372, 136);
constexpr int kPictureSize = 105;

// Joins a kind number to the word put into the question and to the picture index passed to
// Artwork::NavigationButtonPicture.
struct KindInfo {
    int kind;
    const char* word;
    int picture; // navigation button picture of the kind's page
};

// Kind 4 is not a deletable kind; the numbers are the ones the pages pass.
constexpr KindInfo kKinds[] = {
    {TfrmConfirmation::KindTask, "task", 2},
    {TfrmConfirmation::KindAlarm, "alarm", 3},
    {TfrmConfirmation::KindAppointment, "appointment/event", 4},
    {TfrmConfirmation::KindNote, "note", 5},
};

// A linear search of kKinds that returns null for any number not in the table, such as 0 or 4.
const KindInfo* findKind(int kind) {
    for (const KindInfo& info : kKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

} // namespace

// The widgets become children of the dialog once the grid layout is set on it, so the destructor
// deletes only this struct.
struct TfrmConfirmation::Controls {
    QLabel* imgIcon = nullptr;
    QLabel* lblConfirmationText = nullptr;
    QLabel* lblDesc = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QCheckBox* cbDoNotAskAgain = nullptr;
};

TfrmConfirmation::TfrmConfirmation(QWidget* mainWindow)
    : QDialog(mainWindow), m_controls(new Controls) {
    Controls& c = *m_controls;
    setObjectName(QStringLiteral("frmConfirmation"));
    setWindowTitle(tr("Confirmation"));
    setProperty("helpContext", 300);

    c.imgIcon = new QLabel;
    c.imgIcon->setObjectName(QStringLiteral("imgIcon"));
    c.imgIcon->setFixedSize(kPictureSize, kPictureSize);
    c.imgIcon->setAlignment(Qt::AlignCenter);
    c.lblConfirmationText = new QLabel;
    c.lblConfirmationText->setObjectName(QStringLiteral("lblConfirmationText"));
    c.lblDesc = new QLabel;
    c.lblDesc->setObjectName(QStringLiteral("lblDesc"));
    for (QLabel* label : {c.lblConfirmationText, c.lblDesc}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // A name is shown exactly as typed, and rich text in it is not interpreted.
        label->setTextFormat(Qt::PlainText);
    }
    QFont descFont = c.lblDesc->font();
    descFont.setBold(true);
    c.lblDesc->setFont(descFont);

    c.btnYes = new QPushButton(tr("&Yes"));
    c.btnYes->setObjectName(QStringLiteral("btnYes"));
    // Enter answers Yes.
    c.btnYes->setDefault(true);
    c.btnNo = new QPushButton(tr("&No"));
    c.btnNo->setObjectName(QStringLiteral("btnNo"));
    c.cbDoNotAskAgain = new QCheckBox(tr("Do not ask me again"));
    c.cbDoNotAskAgain->setObjectName(QStringLiteral("cbDoNotAskAgain"));
    // Sends the check box's key presses to eventFilter as well.
    c.cbDoNotAskAgain->installEventFilter(this);
    connect(c.btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(c.btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    // clicked, not toggled: clearing the box for a new question must not write anything.
    connect(c.cbDoNotAskAgain, &QCheckBox::clicked, this, [this] { cbDoNotAskAgainClick(); });

    auto* text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(c.lblConfirmationText);
    text->addWidget(c.lblDesc);
    text->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.cbDoNotAskAgain);
    buttons->addStretch();
    buttons->addWidget(c.btnYes);
    buttons->addWidget(c.btnNo);
    auto* layout = new QGridLayout(this);
    layout->addWidget(c.imgIcon, 0, 0, Qt::AlignCenter);
    layout->addLayout(text, 0, 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    // Gives a size before any text is set. Each question sizes again after its texts are in place.
    FitToText();
}

// The design width, and as much height as a long name needs.
void TfrmConfirmation::FitToText() {
    // Recomputes the layout so that the sizes below reflect the texts just set.
    layout()->activate();
    const int width = qMax(kClientSize.width(), layout()->totalMinimumSize().width());
    // The wrapped labels give a height for a width. For example, at width 372 a name that wraps
    // onto several lines asks for more than 136, and that taller height becomes the fixed height.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalMinimumSize().height();
    setFixedSize(width, qMax(kClientSize.height(), height));
}

TfrmConfirmation::~TfrmConfirmation() {
    delete m_controls;
}

int TfrmConfirmation::AskDeleteConfirmation(int kind, const QString& name) {
    Controls& c = *m_controls;
    m_confirmKind = kind;

    const KindInfo* info = findKind(kind);
    // The answer stays Keep unless a known kind either has its switch on or gets a Yes.
    int answer = Keep;
    if (!info) {
        // No page deletes anything of another kind; refusing keeps the item.
        qWarning("Deletion confirmation asked for unknown kind %d", kind);
    } else if (ReadDoNotAsk()) {
        // The switch is on, so the item is deleted without the dialog being shown.
        answer = Delete;
    } else {
        // The dialog is reused between questions. setChecked emits no clicked signal, so clearing
        // the box here stores nothing.
        c.cbDoNotAskAgain->setChecked(false);
        const QString question =
            tr("Are you sure you want to delete this ") + QLatin1String(info->word);
        c.lblDesc->setText(name);
        // For example, "Are you sure you want to delete this task :" with the name in bold below
        // it. An empty name ends the question with " ?" instead.
        c.lblConfirmationText->setText(
            question + (name.isEmpty() ? QStringLiteral(" ?") : QStringLiteral(" :")));
        // Shown at its own size in the middle of the picture box, as on the navigation button.
        c.imgIcon->setPixmap(Artwork::NavigationButtonPicture(info->picture));
        c.btnYes->setFocus();
        FitToText();
        if (QWidget* owner = parentWidget()) {
            const QRect area = owner->frameGeometry();
            // Centres the dialog on the owner's frame, using the size FitToText just fixed.
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        answer = DialogSeam::Exec(*this);
    }

    // Between questions ConfirmKind reads 0, so the switch accessors only have meaning while a
    // question is open.
    m_confirmKind = 0;
    return answer;
}

bool TfrmConfirmation::ReadDoNotAsk() const {
    return Settings::Instance().DoNotAskBeforeDeleting(m_confirmKind);
}

void TfrmConfirmation::WriteDoNotAsk(bool doNotAsk) {
    Settings::Instance().SetDoNotAskBeforeDeleting(m_confirmKind, doNotAsk);
}

void TfrmConfirmation::cbDoNotAskAgainClick() {
    WriteDoNotAsk(m_controls->cbDoNotAskAgain->isChecked());
}

void TfrmConfirmation::btnYesClick() {
    WriteDoNotAsk(m_controls->cbDoNotAskAgain->isChecked());
    done(Delete);
}

void TfrmConfirmation::btnNoClick() {
    // Answering No also turns asking back on for this kind, whatever the box showed before.
    m_controls->cbDoNotAskAgain->setChecked(false);
    WriteDoNotAsk(false);
    done(Keep);
}

// Esc is the No button.
void TfrmConfirmation::reject() {
    btnNoClick();
}

// The window's close box refuses too, but leaves the stored choice as the check box last wrote it.
void TfrmConfirmation::closeEvent(QCloseEvent* event) {
    done(Keep);
    event->accept();
}

bool TfrmConfirmation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_controls->cbDoNotAskAgain && event->type() == QEvent::KeyPress)
        cbDoNotAskAgainClick();
    return QDialog::eventFilter(watched, event);
}
