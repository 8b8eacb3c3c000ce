/*
 * Builds the tabbed Options dialog, fills its controls from the stored option values and the
 * target window, and turns what the user set back into option values. The Controls struct owns
 * pointers to every widget; its Build functions create one tab page each and wire the live
 * previews (list colours, nav bar picture, border lines, font captions, header and footer
 * enabling). The constructor builds every page, then calls LoadOptions, which shows the values
 * from Settings and the OptionsTarget. Afterwards the caller chooses between SaveOptions, which
 * writes Settings and the mail login, and ApplyOptions, which pushes the same values to the
 * target; both read the widgets through Controls::Values.
 */
#include "shell/ui/TfrmOptions.h"

#include "mail/MailSettings.h"
#include "mail/ui/MailLoginPanel.h"

#include "pages/ui/Artwork.h"
#include "shell/OptionValues.h"
#include "shell/Settings.h"
#include "shell/ui/OptionsColorSelector.h"
#include "shell/ui/OptionsTabControl.h"
#include "shell/ui/OptionsTarget.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Design size of the dialog's client area; the layout may ask for more where the desktop's fonts
// are larger than the old ones.
constexpr QSize kClientSize(475, 396);
// The border preview panel and the inset of its lines.
constexpr QSize kBorderPreviewSize(81, 89);
constexpr int kBorderInset = 5;

// Unpacks a colour kept as one int with red in the lowest byte, green in the next and blue in the
// third; the top byte is ignored. For example, 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor fromColorRef(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of fromColorRef. The alpha channel is dropped, so a round trip keeps only red, green
// and blue.
int toColorRef(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// A positive Size wins and is taken as points. Otherwise a negative Height is a pixel size, so -16
// gives 16 px. With neither, the font keeps its default size. Only Pitch 2 marks the font as fixed
// pitch.
QFont toQFont(const StoredFont& stored) {
    QFont font(stored.Name);
    if (stored.Size > 0)
        font.setPointSize(stored.Size);
    else if (stored.Height < 0)
        font.setPixelSize(-stored.Height);
    font.setBold(stored.Style & FontBold);
    font.setItalic(stored.Style & FontItalic);
    font.setUnderline(stored.Style & FontUnderline);
    font.setStrikeOut(stored.Style & FontStrikeOut);
    if (stored.Pitch == 2)
        font.setFixedPitch(true);
    return font;
}

// Uses the primary screen's logical vertical DPI, falling back to 96 when there is no screen, so
// the point/pixel conversions below never divide by zero.
double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The font dialog has no colour or character set: those two stay as they were.
void takeChosenFont(StoredFont& stored, const QFont& chosen) {
    // Size always ends up in points. A pixel-sized choice is converted and kept at least 1: 16 px
    // at 96 DPI gives round(16 * 72 / 96) = 12 pt. Height is then derived from Size, so 12 pt at
    // 96 DPI stores -16. Pitch comes from the font actually matched (QFontInfo), not from the
    // request.
    stored.Name = chosen.family();
    if (chosen.pointSize() > 0)
        stored.Size = chosen.pointSize();
    else if (chosen.pixelSize() > 0)
        stored.Size = qMax(1, qRound(chosen.pixelSize() * 72.0 / screenDpi()));
    stored.Height = -qRound(stored.Size * screenDpi() / 72.0);
    stored.Pitch = QFontInfo(chosen).fixedPitch() ? 2 : 1;
    stored.Style = (chosen.bold() ? FontBold : 0) | (chosen.italic() ? FontItalic : 0) |
                   (chosen.underline() ? FontUnderline : 0) |
                   (chosen.strikeOut() ? FontStrikeOut : 0);
}

// Sets the object name and hands back the same pointer with its own type, so creation, naming and
// assignment fit in one expression.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Plain text keeps a translated sentence from being read as rich text if it happens to contain
// markup-like characters.
QLabel* wrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The page carries its help context as a dynamic property; the constructor's followTab copies it
// onto the tab control whenever the page comes to the front.
QWidget* tabPage(const char* name, int helpContext) {
    auto* page = named(new QWidget, name);
    page->setProperty("helpContext", helpContext);
    return page;
}

// Radio buttons of one group cannot be all unticked while they are exclusive; the stored values
// are independent switches, so set them with the exclusivity off. Ticking the second one last
// unticks the first, as the old radio buttons did.
void setRadioPair(QRadioButton* first, bool firstOn, QRadioButton* second, bool secondOn) {
    first->setAutoExclusive(false);
    second->setAutoExclusive(false);
    first->setChecked(firstOn && !secondOn);
    second->setChecked(secondOn);
    first->setAutoExclusive(true);
    second->setAutoExclusive(true);
}

// The controls of one "Header" or "Footer" group, built twice by BuildHeaderFooterGroup. The font
// is kept here as a value, because the font dialog edits it and no widget holds it.
struct HeaderFooterControls {
    QGroupBox* group = nullptr;
    QCheckBox* cbPrint = nullptr;
    QRadioButton* rbPredefined = nullptr;
    QRadioButton* rbCustom = nullptr;
    QCheckBox* cbName = nullptr;
    QCheckBox* cbDate = nullptr;
    QCheckBox* cbTitle = nullptr;
    QCheckBox* cbPageNb = nullptr;
    QLineEdit* ebxCustom = nullptr;
    QLabel* lblFont = nullptr;
    QPushButton* btnFont = nullptr;
    QString fontCaption;
    StoredFont font;

    // Only fills the widgets and the font copy. The font caption and the enabling are refreshed by
    // the caller (ShowValues), after this returns.
    void ShowSettings(const HeaderFooterSettings& s) {
        cbPrint->setChecked(s.Print);
        setRadioPair(rbPredefined, s.Predefined, rbCustom, s.Custom);
        cbName->setChecked(s.Name);
        cbDate->setChecked(s.Date);
        cbTitle->setChecked(s.Title);
        cbPageNb->setChecked(s.PageNb);
        ebxCustom->setText(s.CustomText);
        font = s.Font;
    }

    // Predefined and Custom are read from the radios. Both can be false when neither was set on
    // load and the user never picked one.
    HeaderFooterSettings Settings() const {
        HeaderFooterSettings s;
        s.Print = cbPrint->isChecked();
        s.Predefined = rbPredefined->isChecked();
        s.Custom = rbCustom->isChecked();
        s.Name = cbName->isChecked();
        s.Date = cbDate->isChecked();
        s.Title = cbTitle->isChecked();
        s.PageNb = cbPageNb->isChecked();
        s.CustomText = ebxCustom->text();
        s.Font = font;
        return s;
    }

    // "Print header" switches the whole group; within it the standard and the custom header
    // exclude each other.
    void UpdateEnabling() {
        // cbPrint itself is never disabled. Example: with Print on and Custom picked, the four
        // include boxes are disabled and the custom text is enabled; with Print off, everything
        // but cbPrint is disabled.
        const bool on = cbPrint->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(rbPredefined), static_cast<QWidget*>(rbCustom),
                           static_cast<QWidget*>(lblFont), static_cast<QWidget*>(btnFont)})
            w->setEnabled(on);
        const bool standard = on && rbPredefined->isChecked();
        for (QCheckBox* box : {cbName, cbDate, cbTitle, cbPageNb})
            box->setEnabled(standard);
        ebxCustom->setEnabled(on && rbCustom->isChecked());
    }
};

} // namespace

// Owned by the dialog through m_controls and deleted in its destructor. The widgets themselves
// belong to their Qt parents once laid out. `dialog` must be set before any Build function runs,
// because the connections use it as their context object and the previews read its palette and
// font.
struct TfrmOptions::Controls {
    TfrmOptions* dialog = nullptr;
    OptionsTabControl* pcOptions = nullptr;
    // General
    QCheckBox* cbAutoDeleteOnceAlarms = nullptr;
    QCheckBox* cbDesktopNotifications = nullptr;
    QTimeEdit* dtpStartTime = nullptr;
    QTimeEdit* dtpEndTime = nullptr;
    QCheckBox* cbAutoDeleteOnceAppointments = nullptr;
    // Start Up
    QRadioButton* rbStartHome = nullptr;
    QRadioButton* rbStartLast = nullptr;
    // Confirmations
    QCheckBox* cbDeleteTask = nullptr;
    QCheckBox* cbDeleteAlarm = nullptr;
    QCheckBox* cbDeleteAppointment = nullptr;
    QCheckBox* cbDeleteNote = nullptr;
    // Colors
    QTreeWidget* lvSample = nullptr;
    OptionsColorSelector* gpColorSelector = nullptr;
    // Nav Bar
    QCheckBox* cbViewToolbar = nullptr;
    QLabel* lblPreview = nullptr;
    QFrame* wppPreview = nullptr;
    QLabel* lblSelectBackground = nullptr;
    QComboBox* cb97ToolbarBackground = nullptr;
    // E-Mail
    QLineEdit* ebxSMTPServer = nullptr;
    QLineEdit* ebxEMailName = nullptr;
    QLineEdit* ebxEMailAddress = nullptr;
    QWidget* pnlMailLogin = nullptr;
    MailLoginPanel* mailLogin = nullptr;
    // Printing
    QComboBox* cbLineSpacing = nullptr;
    QLabel* lblDocumentFont = nullptr;
    QPushButton* btnDocumentFont = nullptr;
    StoredFont documentFont;
    QCheckBox* cbTopBorder = nullptr;
    QCheckBox* cbBottomBorder = nullptr;
    QCheckBox* cbLeftBorder = nullptr;
    QCheckBox* cbRightBorder = nullptr;
    QFrame* pnlBorderPreview = nullptr;
    QFrame* shpTopBorder = nullptr;
    QFrame* shpBottomBorder = nullptr;
    QFrame* shpLeftBorder = nullptr;
    QFrame* shpRightBorder = nullptr;
    // Headers & Footers
    HeaderFooterControls header;
    HeaderFooterControls footer;
    // Advanced
    QCheckBox* cbUseSoundThreads = nullptr;

    QWidget* BuildGeneral();
    QWidget* BuildStartUp();
    QWidget* BuildConfirmations();
    QWidget* BuildColors();
    QWidget* BuildNavBar();
    QWidget* BuildEMail();
    QWidget* BuildPrinting();
    QWidget* BuildHeadersFooters();
    QWidget* BuildAdvanced();
    QGroupBox* BuildHeaderFooterGroup(HeaderFooterControls& c, const QString& part,
                                      const QString& title);
    QFrame* BorderLine(const char* name, const QRect& geometry);

    void ShowNavBarChooser(bool visible);
    void ShowPreviewPicture(int index);
    void RecolorSample();
    void ShowFontLabel(QLabel* label, const QString& caption, const StoredFont& font);
    void ChangeFont(StoredFont& font, QLabel* label, const QString& caption);

    void ShowValues(const OptionValues& v);
    OptionValues Values() const;
};

// The appointment checkbox is created and filled like the others, so its stored value still goes
// through Values() unchanged while it stays hidden.
QWidget* TfrmOptions::Controls::BuildGeneral() {
    QWidget* page = tabPage("tsGeneral", 400);
    auto* alarms = new QGroupBox(tr(" Alarms "));
    cbAutoDeleteOnceAlarms =
        named(new QCheckBox(tr("Automatically delete 'Once' alarms when they have been triggered")),
              "cbAutoDeleteOnceAlarms");
    cbDesktopNotifications =
        named(new QCheckBox(tr("Also show each alarm popup as a desktop notification")),
              "cbDesktopNotifications");
    auto* alarmsLayout = new QVBoxLayout(alarms);
    alarmsLayout->addWidget(cbAutoDeleteOnceAlarms);
    alarmsLayout->addWidget(cbDesktopNotifications);

    auto* appointments = new QGroupBox(tr(" Appointments "));
    dtpStartTime = named(new QTimeEdit, "dtpStartTime");
    dtpEndTime = named(new QTimeEdit, "dtpEndTime");
    // HH:mm shows a 24-hour clock whatever the locale's time format.
    for (QTimeEdit* picker : {dtpStartTime, dtpEndTime})
        picker->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* startLabel = new QLabel(tr("For me, a day starts at :"));
    auto* endLabel = new QLabel(tr("and ends at :"));
    // Buddies give each time picker the keyboard focus of its label's mnemonic.
    startLabel->setBuddy(dtpStartTime);
    endLabel->setBuddy(dtpEndTime);
    // Kept in the settings, never offered: past appointments are not deleted by themselves.
    cbAutoDeleteOnceAppointments =
        named(new QCheckBox(tr("Automatically delete 'Once' appointments when they are past")),
              "cbAutoDeleteOnceAppointments");
    cbAutoDeleteOnceAppointments->setVisible(false);
    auto* times = new QHBoxLayout;
    times->addWidget(startLabel);
    times->addWidget(dtpStartTime);
    times->addSpacing(12);
    times->addWidget(endLabel);
    times->addWidget(dtpEndTime);
    times->addStretch();
    auto* appointmentsLayout = new QVBoxLayout(appointments);
    appointmentsLayout->addLayout(times);
    appointmentsLayout->addWidget(cbAutoDeleteOnceAppointments);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(alarms);
    layout->addWidget(appointments);
    layout->addStretch();
    return page;
}

// Which radio starts ticked is decided in LoadOptions from the target's start page choice, not
// from Settings.
QWidget* TfrmOptions::Controls::BuildStartUp() {
    QWidget* page = tabPage("tsStartUp", 410);
    auto* group = new QGroupBox(tr(" Start Page "));
    rbStartHome =
        named(new QRadioButton(tr("Start on the \"Dorvane 98 Home\" page")), "rbStartHome");
    rbStartLast = named(new QRadioButton(tr("Start on the last used page")), "rbStartLast");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbStartHome);
    groupLayout->addWidget(rbStartLast);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// The boxes are shown inverted from the stored Delete* values; see ShowValues and Values.
QWidget* TfrmOptions::Controls::BuildConfirmations() {
    QWidget* page = tabPage("tsConfirmations", 420);
    auto* group = new QGroupBox(tr(" Confirmations (default: all on) "));
    cbDeleteTask = named(new QCheckBox(tr("Task deletion")), "cbDeleteTask");
    cbDeleteAlarm = named(new QCheckBox(tr("Alarm deletion")), "cbDeleteAlarm");
    cbDeleteAppointment =
        named(new QCheckBox(tr("Appointment/event deletion")), "cbDeleteAppointment");
    cbDeleteNote = named(new QCheckBox(tr("Note deletion")), "cbDeleteNote");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(wrappedLabel(
        tr("A check near a confirmation indicates that the confirmation dialog will be shown :")));
    for (QCheckBox* box : {cbDeleteTask, cbDeleteAlarm, cbDeleteAppointment, cbDeleteNote})
        groupLayout->addWidget(box);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// The two fixed rows give RecolorSample something to paint. Only the first three columns are sized
// to their contents; the fourth, empty one is left as filler.
QWidget* TfrmOptions::Controls::BuildColors() {
    QWidget* page = tabPage("tsColors", 440);
    auto* group = new QGroupBox(tr(" Colors "));
    lvSample = named(new QTreeWidget, "lvSample");
    lvSample->setHeaderLabels({tr("Name"), tr("Priority"), tr("Date entered"), tr("And so on...")});
    lvSample->setRootIsDecorated(false);
    lvSample->setSelectionMode(QAbstractItemView::NoSelection);
    lvSample->setFocusPolicy(Qt::NoFocus);
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    lvSample->addTopLevelItem(
        new QTreeWidgetItem(QStringList{tr("Sample item"), tr("High"), today, QString()}));
    lvSample->addTopLevelItem(new QTreeWidgetItem(
        QStringList{tr("Another sample item"), tr("Normal"), today, QString()}));
    for (int column = 0; column < 3; ++column)
        lvSample->resizeColumnToContents(column);
    lvSample->setMinimumHeight(90);
    gpColorSelector = named(new OptionsColorSelector, "gpColorSelector");
    // The dialog is the connection's context, so the lambda (which uses this Controls) is
    // disconnected when the dialog is destroyed.
    QObject::connect(gpColorSelector, &OptionsColorSelector::ColorsChanged, dialog,
                     [this] { RecolorSample(); });

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(wrappedLabel(tr("Please choose color for the Tasks list, Alarms list, "
                                           "Appointments list and Notes list.")));
    groupLayout->addWidget(lvSample, 1);
    groupLayout->addWidget(gpColorSelector);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

QWidget* TfrmOptions::Controls::BuildNavBar() {
    QWidget* page = tabPage("tsNavBar", 450);
    cbViewToolbar = named(new QCheckBox(tr("View NavBar")), "cbViewToolbar");
    lblPreview = named(new QLabel(tr("Preview:")), "lblPreview");
    // Shaped like the navigation bar itself; the picture tiles as it does there.
    wppPreview = named(new QFrame, "wppPreview");
    wppPreview->setFrameShape(QFrame::Box);
    wppPreview->setFixedSize(58, 160);
    wppPreview->setAutoFillBackground(true);
    lblSelectBackground = named(new QLabel(tr("Select background:")), "lblSelectBackground");
    cb97ToolbarBackground = named(new QComboBox, "cb97ToolbarBackground");
    // The combo's indexes are the indexes of Artwork's background list; Values() stores the chosen
    // index as ToolbarBackground. A background with no picture still gets an entry, just without
    // an icon.
    const QStringList names = Artwork::NavBarBackgroundNames();
    for (int i = 0; i < names.size(); ++i) {
        const QPixmap picture = Artwork::NavBarBackground(i);
        cb97ToolbarBackground->addItem(
            picture.isNull() ? QIcon() : QIcon(picture.scaled(16, 16, Qt::IgnoreAspectRatio)),
            names[i]);
    }
    lblSelectBackground->setBuddy(cb97ToolbarBackground);
    // Both connections fire only on a change. LoadOptions therefore calls ShowNavBarChooser and
    // ShowPreviewPicture itself after setting the values, for the case where the loaded value
    // equals the current one.
    QObject::connect(cbViewToolbar, &QCheckBox::toggled, dialog,
                     [this](bool on) { ShowNavBarChooser(on); });
    QObject::connect(cb97ToolbarBackground, &QComboBox::currentIndexChanged, dialog,
                     [this](int index) { ShowPreviewPicture(index); });

    auto* grid = new QGridLayout;
    grid->addWidget(lblPreview, 0, 0);
    grid->addWidget(lblSelectBackground, 0, 1);
    grid->addWidget(wppPreview, 1, 0, Qt::AlignTop);
    grid->addWidget(cb97ToolbarBackground, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(cbViewToolbar);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// The three server and sender fields are filled and read by ShowValues and Values; the login panel
// loads and saves its own part (see LoadOptions and SaveOptions).
QWidget* TfrmOptions::Controls::BuildEMail() {
    QWidget* page = tabPage("tsEMail", 370);
    auto* group = new QGroupBox(tr(" E-Mail Server "));
    ebxSMTPServer = named(new QLineEdit, "ebxSMTPServer");
    ebxEMailName = named(new QLineEdit, "ebxEMailName");
    ebxEMailAddress = named(new QLineEdit, "ebxEMailAddress");
    ebxSMTPServer->setToolTip(tr("For example: mail.example.com"));
    ebxEMailName->setToolTip(tr("For example: John Smith"));
    ebxEMailAddress->setToolTip(tr("For example: john.smith@example.com"));
    auto* form = new QFormLayout;
    form->addRow(tr("SMTP Server (outgoing) :"), ebxSMTPServer);
    form->addRow(tr("Your name : "), ebxEMailName);
    form->addRow(tr("Your E-Mail address :"), ebxEMailAddress);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(wrappedLabel(
        tr("To be able to send mail, Dorvane 98 needs to know the following information :")));
    groupLayout->addLayout(form);

    // The mail login panel (user name, password kept in the keyring, test mail) goes in here,
    // below the server and sender.
    pnlMailLogin = named(new QWidget, "pnlMailLogin");
    auto* loginLayout = new QVBoxLayout(pnlMailLogin);
    loginLayout->setContentsMargins(0, 0, 0, 0);
    mailLogin = new MailLoginPanel(pnlMailLogin);
    // The lambda reads the fields when the panel calls it, so the panel always sees what is typed
    // right now, unsaved edits included.
    mailLogin->CurrentSettings = [this] {
        return MailSettings{ebxSMTPServer->text(), ebxEMailName->text(), ebxEMailAddress->text(),
                            mailLogin->ebxSMTPUser->text()};
    };
    loginLayout->addWidget(mailLogin);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(pnlMailLogin);
    layout->addStretch();
    return page;
}

// Creates a 1-pixel-thick black line as a child of pnlBorderPreview at an absolute position. The
// panel must therefore exist before this is called.
QFrame* TfrmOptions::Controls::BorderLine(const char* name, const QRect& geometry) {
    auto* line = named(new QFrame(pnlBorderPreview), name);
    line->setGeometry(geometry);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    return line;
}

QWidget* TfrmOptions::Controls::BuildPrinting() {
    QWidget* page = tabPage("tsPrinting", 390);

    auto* document = new QGroupBox(tr(" Document "));
    cbLineSpacing = named(new QComboBox, "cbLineSpacing");
    cbLineSpacing->addItems({tr("Half"), tr("Single"), tr("Single and a half"), tr("Double")});
    auto* spacingLabel = new QLabel(tr("Line Spacing:"));
    spacingLabel->setBuddy(cbLineSpacing);
    lblDocumentFont = named(new QLabel, "lblDocumentFont");
    lblDocumentFont->setTextFormat(Qt::PlainText);
    btnDocumentFont = named(new QPushButton(tr("Change font")), "btnDocumentFont");
    QObject::connect(btnDocumentFont, &QPushButton::clicked, dialog,
                     [this] { ChangeFont(documentFont, lblDocumentFont, tr("Default Font : ")); });
    auto* documentLayout = new QGridLayout(document);
    documentLayout->addWidget(spacingLabel, 0, 0);
    documentLayout->addWidget(cbLineSpacing, 0, 1, Qt::AlignLeft);
    documentLayout->addWidget(lblDocumentFont, 1, 0, 1, 2);
    documentLayout->addWidget(btnDocumentFont, 1, 2);
    documentLayout->setColumnStretch(1, 1);

    auto* borders = new QGroupBox(tr(" Borders "));
    cbTopBorder = named(new QCheckBox(tr("Top")), "cbTopBorder");
    cbBottomBorder = named(new QCheckBox(tr("Bottom")), "cbBottomBorder");
    cbLeftBorder = named(new QCheckBox(tr("Left")), "cbLeftBorder");
    cbRightBorder = named(new QCheckBox(tr("Right")), "cbRightBorder");
    // A white page with a line where each border will be printed.
    pnlBorderPreview = named(new QFrame, "pnlBorderPreview");
    pnlBorderPreview->setFixedSize(kBorderPreviewSize);
    pnlBorderPreview->setFrameShape(QFrame::Box);
    pnlBorderPreview->setAutoFillBackground(true);
    QPalette paper = pnlBorderPreview->palette();
    paper.setColor(QPalette::Window, Qt::white);
    pnlBorderPreview->setPalette(paper);
    // With the 81x89 panel and an inset of 5, the top line is at (5,5) and 71 px wide, the bottom
    // one at y = 89 - 5 - 1 = 83, the left one 79 px tall at x = 5, and the right one at x = 81 -
    // 5 - 1 = 75.
    const int w = kBorderPreviewSize.width();
    const int h = kBorderPreviewSize.height();
    const int i = kBorderInset;
    shpTopBorder = BorderLine("shpTopBorder", QRect(i, i, w - 2 * i, 1));
    shpBottomBorder = BorderLine("shpBottomBorder", QRect(i, h - i - 1, w - 2 * i, 1));
    shpLeftBorder = BorderLine("shpLeftBorder", QRect(i, i, 1, h - 2 * i));
    shpRightBorder = BorderLine("shpRightBorder", QRect(w - i - 1, i, 1, h - 2 * i));
    // toggled covers the mouse, the space bar and LoadOptions alike.
    const std::pair<QCheckBox*, QFrame*> pairs[] = {{cbTopBorder, shpTopBorder},
                                                    {cbBottomBorder, shpBottomBorder},
                                                    {cbLeftBorder, shpLeftBorder},
                                                    {cbRightBorder, shpRightBorder}};
    // The initial visibility follows the box's state at build time; after that, the toggled
    // connection keeps each line in step.
    for (const auto& [box, line] : pairs) {
        line->setVisible(box->isChecked());
        QObject::connect(box, &QCheckBox::toggled, line, &QWidget::setVisible);
    }
    // The four boxes sit around the preview in a 3x3 grid, each on the side its border belongs to.
    auto* bordersLayout = new QGridLayout(borders);
    bordersLayout->addWidget(cbTopBorder, 0, 1, Qt::AlignHCenter);
    bordersLayout->addWidget(cbLeftBorder, 1, 0, Qt::AlignRight);
    bordersLayout->addWidget(pnlBorderPreview, 1, 1, Qt::AlignCenter);
    bordersLayout->addWidget(cbRightBorder, 1, 2, Qt::AlignLeft);
    bordersLayout->addWidget(cbBottomBorder, 2, 1, Qt::AlignHCenter);
    bordersLayout->setColumnStretch(0, 1);
    bordersLayout->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(document);
    layout->addWidget(borders);
    layout->addStretch();
    return page;
}

QGroupBox* TfrmOptions::Controls::BuildHeaderFooterGroup(HeaderFooterControls& c,
                                                         const QString& part,
                                                         const QString& title) {
    // Any part other than "Header" gets the footer texts.
    const bool isHeader = part == QLatin1String("Header");
    // Object names are built from prefix + part + suffix. With part "Footer", name("cbPrint",
    // "Date") gives "cbPrintFooterDate" and name("lbl", "Font") gives "lblFooterFont".
    auto name = [&part](const char* prefix, const char* suffix = "") {
        return QLatin1String(prefix) + part + QLatin1String(suffix);
    };
    c.group = new QGroupBox(title);
    c.group->setObjectName(name("gb"));
    c.cbPrint = new QCheckBox(isHeader ? tr("Print header, and show this information:")
                                       : tr("Print footer, and show this information:"));
    c.cbPrint->setObjectName(name("cbPrint"));
    c.rbPredefined = new QRadioButton(isHeader ? tr("Standard header, include :")
                                               : tr("Standard footer, include :"));
    c.rbPredefined->setObjectName(name("rbPredefined"));
    c.cbName = new QCheckBox(tr("Your name"));
    c.cbName->setObjectName(name("cbPrint", "Name"));
    c.cbDate = new QCheckBox(tr("Date and time"));
    c.cbDate->setObjectName(name("cbPrint", "Date"));
    c.cbTitle = new QCheckBox(tr("Document title"));
    c.cbTitle->setObjectName(name("cbPrint", "Title"));
    c.cbPageNb = new QCheckBox(tr("Current page"));
    c.cbPageNb->setObjectName(name("cbPrint", "PageNb"));
    c.rbCustom = new QRadioButton(isHeader ? tr("Custom header, see help file for details")
                                           : tr("Custom footer, see help file for details"));
    c.rbCustom->setObjectName(name("rbCustom"));
    c.ebxCustom = new QLineEdit;
    c.ebxCustom->setObjectName(name("ebxCustom"));
    c.lblFont = new QLabel;
    c.lblFont->setObjectName(name("lbl", "Font"));
    c.lblFont->setTextFormat(Qt::PlainText);
    c.btnFont = new QPushButton(tr("Change font"));
    c.btnFont->setObjectName(name("btn", "Font"));
    c.fontCaption = isHeader ? tr("Header Font : ") : tr("Footer Font : ");

    // c refers to the header or footer member of this Controls, which lives as long as the dialog,
    // so the lambdas can keep the reference.
    auto update = [&c] { c.UpdateEnabling(); };
    QObject::connect(c.cbPrint, &QCheckBox::toggled, dialog, update);
    QObject::connect(c.rbPredefined, &QRadioButton::toggled, dialog, update);
    QObject::connect(c.rbCustom, &QRadioButton::toggled, dialog, update);
    // The font button edits c.font in place; the new font reaches the stored options only through
    // Values(), when the caller saves or applies.
    QObject::connect(c.btnFont, &QPushButton::clicked, dialog,
                     [this, &c] { ChangeFont(c.font, c.lblFont, c.fontCaption); });

    auto* includes = new QHBoxLayout;
    includes->setContentsMargins(20, 0, 0, 0);
    for (QCheckBox* box : {c.cbName, c.cbDate, c.cbTitle, c.cbPageNb})
        includes->addWidget(box);
    includes->addStretch();
    auto* custom = new QHBoxLayout;
    custom->addWidget(c.rbCustom);
    custom->addWidget(c.ebxCustom, 1);
    auto* font = new QHBoxLayout;
    font->addWidget(c.lblFont, 1);
    font->addWidget(c.btnFont);
    auto* layout = new QVBoxLayout(c.group);
    layout->setSpacing(2);
    layout->addWidget(c.cbPrint);
    layout->addWidget(c.rbPredefined);
    layout->addLayout(includes);
    layout->addLayout(custom);
    layout->addLayout(font);
    return c.group;
}

// Both groups share one builder; only the part name and the title differ.
QWidget* TfrmOptions::Controls::BuildHeadersFooters() {
    QWidget* page = tabPage("tsHeadersFooters", 360);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(BuildHeaderFooterGroup(header, QStringLiteral("Header"), tr(" Header")));
    layout->addWidget(BuildHeaderFooterGroup(footer, QStringLiteral("Footer"), tr("Footer")));
    layout->addStretch();
    return page;
}

QWidget* TfrmOptions::Controls::BuildAdvanced() {
    QWidget* page = tabPage("tsAdvanced", 380);
    auto* group = new QGroupBox(tr(" Sounds "));
    cbUseSoundThreads =
        named(new QCheckBox(tr("Use distinct processes to play sounds (default : Off)")),
              "cbUseSoundThreads");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(cbUseSoundThreads);
    groupLayout->addWidget(wrappedLabel(
        tr("If checked, Dorvane 98 will create a new process for each played sound. While this "
           "has the advantage of not blocking the rest of the execution, Windows can not play "
           "several sounds at the same time, and some alarms might not be heard.")));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// Hides or shows the preview label, the preview and the background chooser together, following
// "View NavBar".
void TfrmOptions::Controls::ShowNavBarChooser(bool visible) {
    for (QWidget* w :
         {static_cast<QWidget*>(lblPreview), static_cast<QWidget*>(wppPreview),
          static_cast<QWidget*>(lblSelectBackground), static_cast<QWidget*>(cb97ToolbarBackground)})
        w->setVisible(visible);
}

// An index without a picture, for example -1 from an empty combo, falls back to the dialog's own
// window brush. A real picture becomes the brush, so it tiles across the 58x160 preview.
void TfrmOptions::Controls::ShowPreviewPicture(int index) {
    const QPixmap picture = Artwork::NavBarBackground(index);
    QPalette palette = wppPreview->palette();
    if (picture.isNull())
        palette.setBrush(QPalette::Window, dialog->palette().brush(QPalette::Window));
    else
        palette.setBrush(QPalette::Window, QBrush(picture));
    wppPreview->setPalette(palette);
}

// Base and AlternateBase get the same colour, so alternating rows cannot show a different
// background from the one chosen.
void TfrmOptions::Controls::RecolorSample() {
    QPalette palette = lvSample->palette();
    palette.setColor(QPalette::Base, gpColorSelector->FirstColor());
    palette.setColor(QPalette::AlternateBase, gpColorSelector->FirstColor());
    palette.setColor(QPalette::Text, gpColorSelector->SecondColor());
    lvSample->setPalette(palette);
}

// The caption is written in the font itself, at the label's own size, so the dialog keeps its
// shape whatever size is chosen.
void TfrmOptions::Controls::ShowFontLabel(QLabel* label, const QString& caption,
                                          const StoredFont& font) {
    // The caption reads, for example, "Default Font : Arial, size: 10". The colour comes from the
    // stored font, which the font dialog never changes.
    label->setText(caption + font.Name + tr(", size: ") + QString::number(font.Size));
    QFont shown = toQFont(font);
    const QFont own = dialog->font();
    // A point size is copied when the dialog font has one; otherwise its pixel size is used.
    if (own.pointSizeF() > 0)
        shown.setPointSizeF(own.pointSizeF());
    else
        shown.setPixelSize(own.pixelSize());
    label->setFont(shown);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fromColorRef(font.Color));
    label->setPalette(palette);
}

// The non-native dialog goes through DialogSeam::Exec. A cancelled dialog leaves both the stored
// font and its label untouched.
void TfrmOptions::Controls::ChangeFont(StoredFont& font, QLabel* label, const QString& caption) {
    QFontDialog fontDialog(toQFont(font), dialog);
    fontDialog.setOption(QFontDialog::DontUseNativeDialog);
    if (DialogSeam::Exec(fontDialog) != QDialog::Accepted)
        return;
    takeChosenFont(font, fontDialog.currentFont());
    ShowFontLabel(label, caption, font);
}

// This shows every option that lives in OptionValues. The nav bar, the start page, desktop
// notifications and the mail login are handled in LoadOptions.
void TfrmOptions::Controls::ShowValues(const OptionValues& v) {
    cbAutoDeleteOnceAlarms->setChecked(v.AutoDeleteOnceAlarms);
    cbAutoDeleteOnceAppointments->setChecked(v.AutoDeleteOnceAppointments);
    dtpStartTime->setTime(QTime(v.StartTimeHour, v.StartTimeMinute));
    dtpEndTime->setTime(QTime(v.EndTimeHour, v.EndTimeMinute));

    // The boxes say "ask", the settings say "do not ask".
    cbDeleteTask->setChecked(!v.DeleteTask);
    cbDeleteAlarm->setChecked(!v.DeleteAlarm);
    cbDeleteAppointment->setChecked(!v.DeleteAppointment);
    cbDeleteNote->setChecked(!v.DeleteNote);

    // The sample is recoloured directly, so it matches the loaded colours whether or not SetColors
    // emits ColorsChanged.
    gpColorSelector->SetColors(fromColorRef(v.LViewBG), fromColorRef(v.LViewFG));
    RecolorSample();

    ebxSMTPServer->setText(v.SMTPServer);
    ebxEMailName->setText(v.EMailName);
    ebxEMailAddress->setText(v.EMailAddr);

    const PrintSettings& p = v.Printing;
    documentFont = p.DocumentFont;
    ShowFontLabel(lblDocumentFont, tr("Default Font : "), documentFont);
    // A LineSpacing outside the combo's items falls back to PrintSettings' default: with the four
    // items, a stored 7 or -1 selects the default entry, and 2 selects "Single and a half".
    const bool spacingKnown = p.LineSpacing >= 0 && p.LineSpacing < cbLineSpacing->count();
    cbLineSpacing->setCurrentIndex(spacingKnown ? p.LineSpacing : PrintSettings().LineSpacing);
    cbTopBorder->setChecked(p.TopBorder);
    cbBottomBorder->setChecked(p.BottomBorder);
    cbLeftBorder->setChecked(p.LeftBorder);
    cbRightBorder->setChecked(p.RightBorder);

    // For each group: fill the widgets, then write the font caption from the font just taken, then
    // set the enabling that follows from the loaded Print and radio states.
    for (auto [c, s] : {std::pair{&header, &p.Header}, std::pair{&footer, &p.Footer}}) {
        c->ShowSettings(*s);
        ShowFontLabel(c->lblFont, c->fontCaption, c->font);
        c->UpdateEnabling();
    }

    cbUseSoundThreads->setChecked(v.UseSoundThreads);
}

// Starts from a default OptionValues and fills every field it owns from the widgets, whether or
// not the user touched them. The options kept outside OptionValues are handled by SaveOptions and
// ApplyOptions.
OptionValues TfrmOptions::Controls::Values() const {
    OptionValues v;
    // currentIndex() is -1 when the combo has no items; it is stored as 0 instead.
    v.ToolbarBackground = qMax(0, cb97ToolbarBackground->currentIndex());
    v.AutoDeleteOnceAlarms = cbAutoDeleteOnceAlarms->isChecked();
    v.AutoDeleteOnceAppointments = cbAutoDeleteOnceAppointments->isChecked();
    v.StartTimeHour = dtpStartTime->time().hour();
    v.StartTimeMinute = dtpStartTime->time().minute();
    v.EndTimeHour = dtpEndTime->time().hour();
    v.EndTimeMinute = dtpEndTime->time().minute();
    // This inverts the "ask" boxes back into the "do not ask" settings, the reverse of ShowValues.
    v.DeleteTask = !cbDeleteTask->isChecked();
    v.DeleteAlarm = !cbDeleteAlarm->isChecked();
    v.DeleteAppointment = !cbDeleteAppointment->isChecked();
    v.DeleteNote = !cbDeleteNote->isChecked();
    v.LViewBG = toColorRef(gpColorSelector->FirstColor());
    v.LViewFG = toColorRef(gpColorSelector->SecondColor());
    v.SMTPServer = ebxSMTPServer->text();
    v.EMailName = ebxEMailName->text();
    v.EMailAddr = ebxEMailAddress->text();
    v.Printing.DocumentFont = documentFont;
    v.Printing.LineSpacing = cbLineSpacing->currentIndex();
    v.Printing.TopBorder = cbTopBorder->isChecked();
    v.Printing.BottomBorder = cbBottomBorder->isChecked();
    v.Printing.LeftBorder = cbLeftBorder->isChecked();
    v.Printing.RightBorder = cbRightBorder->isChecked();
    v.Printing.Header = header.Settings();
    v.Printing.Footer = footer.Settings();
    v.UseSoundThreads = cbUseSoundThreads->isChecked();
    return v;
}

// m_controls is created in the initializer list and its back pointer set at once, before any Build
// function needs it.
TfrmOptions::TfrmOptions(OptionsTarget& target, QWidget* parent)
    : QDialog(parent), m_controls(new Controls), m_target(target) {
    Controls& c = *m_controls;
    c.dialog = this;
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setProperty("helpContext", 350);

    c.pcOptions = named(new OptionsTabControl, "pcOptions");
    // ShowTab uses a Tab value directly as the index, so the order of these addTab calls decides
    // which page each Tab value opens.
    const auto icon = [this](QStyle::StandardPixmap which) { return style()->standardIcon(which); };
    c.pcOptions->addTab(c.BuildGeneral(), icon(QStyle::SP_ComputerIcon), tr("General"));
    c.pcOptions->addTab(c.BuildStartUp(), icon(QStyle::SP_MediaPlay), tr("Start Up"));
    c.pcOptions->addTab(c.BuildConfirmations(), icon(QStyle::SP_MessageBoxQuestion),
                        tr(" Confirmations "));
    c.pcOptions->addTab(c.BuildColors(), icon(QStyle::SP_DesktopIcon), tr("Colors"));
    c.pcOptions->addTab(c.BuildNavBar(), icon(QStyle::SP_FileDialogListView), tr("Nav Bar"));
    c.pcOptions->addTab(c.BuildEMail(), icon(QStyle::SP_DriveNetIcon), tr("E-Mail"));
    c.pcOptions->addTab(c.BuildPrinting(), icon(QStyle::SP_FileIcon), tr("Printing"));
    c.pcOptions->addTab(c.BuildHeadersFooters(), icon(QStyle::SP_FileDialogContentsView),
                        tr(" Headers & Footers "));
    c.pcOptions->addTab(c.BuildAdvanced(), icon(QStyle::SP_MediaVolume), tr(" Advanced "));

    auto* btnOk = named(new QPushButton(tr("&Ok")), "btnOk");
    auto* btnCancel = named(new QPushButton(tr("&Cancel")), "btnCancel");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(c.pcOptions, 1);
    layout->addLayout(buttons);

    // A fixed dialog of the design size, larger only where the fonts need it.
    resize(kClientSize);
    // Example: if the layout asks for a minimum of 520x380, the dialog is fixed at 520x396. Each
    // side is the larger of the design size and what the fonts need.
    setFixedSize(kClientSize.expandedTo(minimumSizeHint()));

    // F1 on the tabs themselves opens the topic of the tab in front.
    const auto followTab = [&c](int index) {
        c.pcOptions->setProperty("helpContext",
                                 c.pcOptions->widget(index)->property("helpContext"));
    };
    connect(c.pcOptions, &OptionsTabControl::currentChanged, this, followTab);
    c.pcOptions->setCurrentIndex(General);
    followTab(General);
    // This comes last, because it needs every page built and every preview connection in place.
    LoadOptions();
}

TfrmOptions::~TfrmOptions() {
    delete m_controls;
}

// LoadOptions reads Settings and the target, and fills every page. The nav bar previews are
// refreshed by hand, because the setters emit nothing when the value is already the current one.
void TfrmOptions::LoadOptions() {
    Controls& c = *m_controls;
    const OptionValues values = Settings::Instance().Options();

    c.cbViewToolbar->setChecked(m_target.NavBarVisible());
    c.ShowNavBarChooser(c.cbViewToolbar->isChecked());
    c.cb97ToolbarBackground->setCurrentIndex(values.ToolbarBackground);
    c.ShowPreviewPicture(values.ToolbarBackground);

    // A start page choice other than 1 (home) or 2 (last page) is first written back to the target
    // as 1. A stored 0, for example, shows and keeps "Home".
    if (m_target.StartPageChoice() != 1 && m_target.StartPageChoice() != 2)
        m_target.SetStartPageChoice(1);
    (m_target.StartPageChoice() == 1 ? c.rbStartHome : c.rbStartLast)->setChecked(true);

    c.ShowValues(values);
    c.cbDesktopNotifications->setChecked(Settings::Instance().DesktopNotifications());
    c.mailLogin->Load();
}

// Writes the start page to the target only when one radio is ticked; the other values go to
// Settings and the login panel. Nothing is pushed to the target's display here; that is
// ApplyOptions.
void TfrmOptions::SaveOptions() {
    Controls& c = *m_controls;
    if (c.rbStartHome->isChecked())
        m_target.SetStartPageChoice(1);
    else if (c.rbStartLast->isChecked())
        m_target.SetStartPageChoice(2);
    Settings::Instance().SetOptions(c.Values());
    Settings::Instance().SetDesktopNotifications(c.cbDesktopNotifications->isChecked());
    c.mailLogin->Save();
}

// Gives the target the same values SaveOptions would store, plus the nav bar's visibility, which
// is kept in the target rather than in Settings.
void TfrmOptions::ApplyOptions() {
    m_target.ApplyOptionValues(m_controls->Values());
    m_target.SetNavBarVisible(m_controls->cbViewToolbar->isChecked());
}

// The value is cast straight to a tab index, relying on the addTab order in the constructor.
void TfrmOptions::ShowTab(Tab tab) {
    m_controls->pcOptions->setCurrentIndex(int(tab));
}
