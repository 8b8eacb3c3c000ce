/*
 * Builds a five-page, non-modal wizard on a stack of pages, where Previous and Next move the stack
 * by index and the last page has Finish instead. On construction it fills the fields from Settings
 * through FormCreate, marks the wizard as seen, shows itself and moves to the main window's
 * bottom-right corner. Changing the picture combo calls ShowNavBarPicture on the OptionsTarget
 * straight away. Nothing is written to Settings until Finish, which saves the mail sender, day
 * times and picture index, then closes the dialog, which deletes itself.
 */
#include "shell/ui/TfrmConfigWizard.h"

#include "pages/ui/Artwork.h"
#include "shell/Settings.h"
#include "shell/ui/OptionsTarget.h"
#include "storage/SharedHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The smallest client size; the constructor grows it to whatever the layout needs.
constexpr QSize kClientSize(315, 294);
constexpr int kBackground = 14024703; // light yellow, 0xBBGGRR

// Plain text keeps the strings from being read as markup, and word wrap lets long sentences break
// to the dialog's fixed width.
QLabel* textLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* heading(const QString& text) {
    QLabel* label = textLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Holds the widgets that FormCreate and cbtnFinishClick read after construction. The widgets
// belong to the dialog's layout tree; only this struct is deleted by hand.
struct TfrmConfigWizard::Controls {
    QStackedWidget* nbkMain = nullptr;
    QLabel* lblVersion = nullptr;
    QLineEdit* ebxSMTPServer = nullptr;
    QLineEdit* ebxEMailAddr = nullptr;
    QLineEdit* ebxName = nullptr;
    QTimeEdit* dtpWakeUp = nullptr;
    QTimeEdit* dtpGoSleep = nullptr;
    QComboBox* cb97ToolbarBackground = nullptr;
};

namespace {

// A flat button that lifts under the mouse, with its arrow on the side it leads to.
QToolButton* coolButton(const QString& name, const QString& text, const QIcon& icon,
                        const QString& hint, bool pictureOnRight) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right-to-left puts the icon after the text, so the forward arrow sits on the outer right
    // side.
    if (pictureOnRight)
        button->setLayoutDirection(Qt::RightToLeft);
    return button;
}

} // namespace

TfrmConfigWizard::TfrmConfigWizard(OptionsTarget& target, QWidget* mainWindow)
    : QDialog(mainWindow), m_controls(new Controls), m_target(target) {
    Controls& c = *m_controls;
    setObjectName(QStringLiteral("frmConfigWizard"));
    setWindowTitle(tr("First Time Here !"));
    setProperty("helpContext", 290);
    // Closing, including the close at the end of cbtnFinishClick, deletes the dialog, so no
    // pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    // The constant keeps red in its low byte and blue in its high byte, so the channels are taken
    // from bits 0, 8 and 16 in that order.
    palette.setColor(QPalette::Window,
                     QColor(kBackground & 0xFF, (kBackground >> 8) & 0xFF, kBackground >> 16));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* imgWizard = new QLabel;
    imgWizard->setObjectName(QStringLiteral("imgWizard"));
    imgWizard->setPixmap(Artwork::ProgramIcon().pixmap(48, 48));
    imgWizard->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    c.nbkMain = new QStackedWidget;
    c.nbkMain->setObjectName(QStringLiteral("nbkMain"));

    const QIcon next = style()->standardIcon(QStyle::SP_ArrowForward);
    const QIcon previous = style()->standardIcon(QStyle::SP_ArrowBack);
    // Page numbers run from 1 to 5 while stack indexes start at 0. Page n therefore sits at index
    // n - 1, Previous goes to index n - 2 and Next to index n. For page 3, Previous shows index 1
    // (page 2) and Next shows index 3 (page 4).
    auto addPage = [&](int number, QWidget* body) {
        auto* page = new QWidget;
        page->setObjectName(QString::number(number));
        auto* buttons = new QHBoxLayout;
        if (number > 1) {
            QToolButton* back =
                coolButton(QStringLiteral("cbtnPrevious%1").arg(number), tr("Previous"), previous,
                           tr("Previous Page (p. %1)").arg(number - 1), false);
            connect(back, &QToolButton::clicked, this,
                    [this, number] { m_controls->nbkMain->setCurrentIndex(number - 2); });
            buttons->addWidget(back);
        }
        buttons->addStretch();
        // Only page 5 gets Finish instead of Next, and only page 1 has no Previous.
        if (number < 5) {
            QToolButton* forward = coolButton(QStringLiteral("cbtnNext%1").arg(number), tr("Next"),
                                              next, tr("Next Page (p. %1)").arg(number + 1), true);
            connect(forward, &QToolButton::clicked, this,
                    [this, number] { m_controls->nbkMain->setCurrentIndex(number); });
            buttons->addWidget(forward);
        } else {
            QToolButton* finish = coolButton(QStringLiteral("cbtnFinish"), tr("Finish and Save   "),
                                             style()->standardIcon(QStyle::SP_DialogSaveButton),
                                             tr("Save changes"), true);
            connect(finish, &QToolButton::clicked, this, [this] { cbtnFinishClick(); });
            buttons->addWidget(finish);
        }
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(body, 1);
        layout->addLayout(buttons);
        c.nbkMain->addWidget(page);
    };

    // Page 1: welcome.
    {
        auto* body = new QWidget;
        auto* company = textLabel(tr("Corvath Software"));
        auto* product = textLabel(tr("Dorvane 98"));
        QFont productFont(QStringLiteral("Verdana"), 13);
        productFont.setBold(true);
        product->setFont(productFont);
        QPalette blue = product->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        product->setPalette(blue);
        // Left empty here and filled in by FormCreate.
        c.lblVersion = textLabel(QString());
        c.lblVersion->setObjectName(QStringLiteral("lblVersion"));
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(company);
        layout->addWidget(product);
        layout->addWidget(c.lblVersion);
        layout->addSpacing(8);
        layout->addWidget(
            textLabel(tr("Hi ! and welcome to Dorvane 98. I have detected it is the first time "
                         "you run Dorvane 98. Please let me walk you through these several "
                         "steps, which will configure Dorvane 98 to your system settings. It "
                         "shouldn't take more than a minute!")));
        layout->addStretch();
        addPage(1, body);
    }
    // Page 2: mail server and sender.
    {
        auto* body = new QWidget;
        c.ebxSMTPServer = new QLineEdit;
        c.ebxSMTPServer->setObjectName(QStringLiteral("ebxSMTPServer"));
        c.ebxSMTPServer->setToolTip(tr("Your SMTP server."));
        c.ebxEMailAddr = new QLineEdit;
        c.ebxEMailAddr->setObjectName(QStringLiteral("ebxEMailAddr"));
        c.ebxEMailAddr->setToolTip(tr("Your E-Mail address"));
        c.ebxName = new QLineEdit;
        c.ebxName->setObjectName(QStringLiteral("ebxName"));
        c.ebxName->setToolTip(tr("Your name"));
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        layout->addWidget(heading(tr("E-Mail Server and Address")));
        layout->addWidget(
            textLabel(tr("One of Dorvane 98's features is to send e-mails (tasks, appointments, "
                         "notes, alarms). To do so, I will need your SMTP server and your e-mail "
                         "address. You can enter them in the Options screen.")));
        layout->addWidget(textLabel(tr("Your SMTP server is the machine your mail is sent to, "
                                       "for example mail.example.com or smtp.example.net :")));
        layout->addWidget(c.ebxSMTPServer);
        layout->addWidget(textLabel(tr("Your e-mail address (e.g. john.smith@example.com) :")));
        layout->addWidget(c.ebxEMailAddr);
        layout->addWidget(textLabel(tr("Your name (e.g. John Smith) :")));
        layout->addWidget(c.ebxName);
        layout->addStretch();
        addPage(2, body);
    }
    // Page 3: the working day.
    {
        auto* body = new QWidget;
        c.dtpWakeUp = new QTimeEdit;
        c.dtpWakeUp->setObjectName(QStringLiteral("dtpWakeUp"));
        c.dtpGoSleep = new QTimeEdit;
        c.dtpGoSleep->setObjectName(QStringLiteral("dtpGoSleep"));
        for (QTimeEdit* picker : {c.dtpWakeUp, c.dtpGoSleep})
            picker->setDisplayFormat(QStringLiteral("HH:mm"));
        auto* times = new QGridLayout;
        times->addWidget(new QLabel(tr("I wake up at :")), 0, 0);
        times->addWidget(c.dtpWakeUp, 0, 1);
        times->addWidget(new QLabel(tr("I go to sleep at :")), 1, 0);
        times->addWidget(c.dtpGoSleep, 1, 1);
        times->setColumnStretch(2, 1);
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(heading(tr("A typical work day...")));
        layout->addWidget(textLabel(
            tr("When printing your appointments for a day, Dorvane 98 uses your usual work "
               "hours. Please enter the time of day at which you usually wake up, and the time of "
               "day you usually go to sleep:")));
        layout->addLayout(times);
        layout->addStretch();
        addPage(3, body);
    }
    // Page 4: the navigation bar picture.
    {
        auto* body = new QWidget;
        c.cb97ToolbarBackground = new QComboBox;
        c.cb97ToolbarBackground->setObjectName(QStringLiteral("cb97ToolbarBackground"));
        const QStringList names = Artwork::NavBarBackgroundNames();
        // Combo position i is picture index i, the same number that ShowNavBarPicture and
        // SetToolbarBackground receive. A null picture leaves its entry without an icon.
        for (int i = 0; i < names.size(); ++i) {
            const QPixmap picture = Artwork::NavBarBackground(i);
            c.cb97ToolbarBackground->addItem(
                picture.isNull() ? QIcon() : QIcon(picture.scaled(16, 16)), names[i]);
        }
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(heading(tr("Last one! Let's get Fancy !")));
        layout->addWidget(
            textLabel(tr("Dorvane 98 lets you configure some of its user interface appearance. "
                         "For example, you can now change the NavBar background picture...")));
        layout->addWidget(c.cb97ToolbarBackground);
        layout->addStretch();
        addPage(4, body);
    }
    // Page 5: done.
    {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(heading(tr("Finished !")));
        layout->addWidget(textLabel(tr("See... I told you it wasn't long! ")));
        layout->addWidget(textLabel(
            tr("If you ever wish to change these settings, you can either launch Dorvane 98, and "
               "select Help | Configuration Wizard  -  or View | Options.")));
        layout->addWidget(textLabel(tr("Click Finish to save your configuration.")));
        layout->addStretch();
        addPage(5, body);
    }

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(imgWizard, 0, Qt::AlignTop);
    layout->addWidget(c.nbkMain, 1);
    // The design width; the wrapped texts decide how much height that takes.
    layout->activate();
    // The width is at least 315, or the layout's minimum width if that is larger. The height is
    // then asked of the layout for that width, because wrapped labels grow taller as the width
    // shrinks, and it is at least 294. A layout minimum of 280 wide, for instance, still gives a
    // 315-wide dialog.
    const int width = qMax(kClientSize.width(), layout->totalMinimumSize().width());
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    setFixedSize(width, qMax(kClientSize.height(), height));

    // Fills the fields before the combo's change signal is connected, so setting the stored
    // picture index does not call ShowNavBarPicture.
    FormCreate();
    // Picking a picture shows it on the navigation bar at once; the value is stored on Finish.
    connect(c.cb97ToolbarBackground, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_target.ShowNavBarPicture(index); });

    // Opening it is what counts: it comes by itself only once, finished or not.
    Settings::Instance().SetConfigWizardSeen();

    c.nbkMain->setCurrentIndex(0);
    // Shown before it is placed, so the frameGeometry used below describes the window as it is
    // actually shown.
    show();
    if (mainWindow) {
        const QRect owner = mainWindow->frameGeometry();
        const QSize frame = frameGeometry().size();
        // QRect's right and bottom are one less than left plus width, hence the + 1. With the
        // owner's right edge at 1000 and a 300-wide frame, x is 701, and the wizard's right edge
        // also lands at 1000.
        move(owner.right() - frame.width() + 1, owner.bottom() - frame.height() + 1);
    }
}

// Controls is a plain struct owned only through this pointer, so it is freed here; its widgets go
// with the dialog.
TfrmConfigWizard::~TfrmConfigWizard() {
    delete m_controls;
}

// Only reads the Settings flag; opening the wizard is left to the caller.
bool TfrmConfigWizard::IsDue() {
    return Settings::Instance().ConfigWizardDue();
}

// Loads the version and every field from the current Settings, taking the combo's index as stored.
void TfrmConfigWizard::FormCreate() {
    Controls& c = *m_controls;
    c.lblVersion->setText(tr("Version ") +
                          GetFileVersionText(QCoreApplication::applicationFilePath()));
    const Settings& settings = Settings::Instance();
    const MailSettings mail = settings.Mail();
    c.ebxSMTPServer->setText(mail.SMTPServer);
    c.ebxEMailAddr->setText(mail.EMailAddr);
    c.ebxName->setText(mail.EMailName);
    c.dtpWakeUp->setTime(QTime(settings.StartTimeHour(), settings.StartTimeMinute()));
    c.dtpGoSleep->setTime(QTime(settings.EndTimeHour(), settings.EndTimeMinute()));
    c.cb97ToolbarBackground->setCurrentIndex(settings.ToolbarBackground());
}

void TfrmConfigWizard::cbtnFinishClick() {
    Controls& c = *m_controls;
    Settings& settings = Settings::Instance();
    // The batch stays alive until the method ends, so it spans all three setters below.
    const PreferenceBatch batch;
    settings.SetMailSender(c.ebxSMTPServer->text(), c.ebxName->text(), c.ebxEMailAddr->text());
    const QTime start = c.dtpWakeUp->time();
    const QTime end = c.dtpGoSleep->time();
    settings.SetDayTimes(start.hour(), start.minute(), end.hour(), end.minute());
    // currentIndex is -1 when the combo has no entries, and that case is stored as 0.
    settings.SetToolbarBackground(qMax(0, c.cb97ToolbarBackground->currentIndex()));
    close();
}
