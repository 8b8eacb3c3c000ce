/*
 * Gives page, editor and alarm tests the host that pages expect, with no real main window. The
 * constructor builds one frame per page in a stacked widget, loads the data files, wires a
 * scheduler that is never started and turns on saving after each change. The destructor drops the
 * pages, stops the scheduler and saves. Pages join later through AddPage, and ShowPage only
 * notifies pages that were added this way.
 */
#include "TestOrganizer.h"

#include "QuietStart.h"

#include "pages/ui/Artwork.h"
#include "shell/Settings.h"
#include "shell/ui/HelpContext.h"
#include "shell/ui/TfrmConfirmation.h"

#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QtTest>

// m_data is built in the initialiser list so that the data exists before the settings are read
// into it.
TestOrganizer::TestOrganizer() : m_data(std::make_unique<OrganizerData>()) {
    // Runs before Settings::Instance() is first read below, so the quiet start is in the settings
    // the data and scheduler see.
    PrepareQuietStart();
    m_window.setObjectName(QStringLiteral("frmTestHost"));
    m_book = new QStackedWidget;
    // Frames go into the stack in Page order, so a stack index equals its Page value; CurrentPage
    // depends on this.
    for (int page = 0; page < PageCount; ++page) {
        m_frames[std::size_t(page)] = MakePageFrame(Page(page), m_book);
        m_book->addWidget(m_frames[std::size_t(page)]);
    }
    m_window.setCentralWidget(m_book);
    m_status = new QLabel;
    // Stretch 1 lets the label take the whole status bar width.
    m_window.statusBar()->addWidget(m_status, 1);
    m_confirmation = new TfrmConfirmation(&m_window);

    m_data->ReadSettings(Settings::Instance());
    // A failed load only warns, so a test still runs on whatever data did load.
    const QStringList errors = m_data->LoadAll();
    if (!errors.isEmpty())
        qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
    // Built after LoadAll so that it works over the loaded alarms; it is never started here.
    m_scheduler = std::make_unique<AlarmScheduler>(m_data->AlarmItems, Settings::Instance());
    m_scheduler->SetFrontEnd(&m_frontEnd);
    // As in the program: every change is saved at once.
    m_autoSave = std::make_unique<AutoSave>(*m_data);
    ApplyListLook();
}

// Pages are dropped before the scheduler stops and the data are saved, so no page touches data
// that is being saved.
TestOrganizer::~TestOrganizer() {
    for (auto& page : m_contents)
        page.reset();
    m_scheduler->Stop();
    const QStringList errors = m_data->SaveAll();
    if (!errors.isEmpty())
        qWarning("%s", qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestOrganizer::ApplyListLook() {
    const Settings& settings = Settings::Instance();
    m_background = settings.ListBackground();
    m_text = settings.ListText();
    // Five sets, matching the size of m_images; ListImages indexes this array with the set.
    for (int set = 0; set < 5; ++set)
        m_images[set] = Artwork::ListPictureSet(set, m_background);
    // Emitted after every set is rebuilt, so listeners never see a mix of old and new pictures.
    emit ListImagesRebuilt();
}

QString TestOrganizer::StatusText() const {
    return m_status->text();
}

TDorvanePage* TestOrganizer::Frame(Page page) {
    return m_frames[std::size_t(page)];
}

void TestOrganizer::ShowPage(Page page) {
    m_book->setCurrentWidget(m_frames[std::size_t(page)]);
    // Frames with no page added through AddPage only change the visible frame.
    if (HostedPage* contents = m_contents[std::size_t(page)].get())
        contents->PageShown();
}

PageHost::Page TestOrganizer::CurrentPage() const {
    return Page(m_book->currentIndex());
}

const QList<QPixmap>& TestOrganizer::ListImages(ListImageSet set) const {
    return m_images[set];
}

void TestOrganizer::SetStatusMessage(const QString& text) {
    m_status->setText(text);
}

int TestOrganizer::AskDeleteConfirmation(DeleteKind kind, const QString& name) {
    return m_confirmation->AskDeleteConfirmation(kind, name);
}

void TestOrganizer::SetNewItemCommand(NewItem item, std::function<void()> command) {
    m_newItemCommands[std::size_t(item)] = std::move(command);
}

void TestOrganizer::RunNewItemCommand(NewItem item) {
    // Recorded even when no command is set, so a test can check that a page asked for it.
    m_newItemsRun << item;
    // Copied before the call, so a command that replaces itself through SetNewItemCommand does not
    // destroy the function while it runs.
    const std::function<void()> command = m_newItemCommands[std::size_t(item)];
    if (command)
        command();
}

void TestOrganizer::PlaceMenu(Page, QMenu* menu, int helpContext) {
    // Passing the menu's own window flags keeps it a popup; the window then owns the menu.
    menu->setParent(&m_window, menu->windowFlags());
    HelpContext::Set(menu, helpContext);
    m_window.menuBar()->addMenu(menu);
}

void TestOrganizer::CentreOverPages(QWidget* dialog) {
    // Example: window centre at global (500, 400) and a 200×100 dialog gives a top-left of (400,
    // 350).
    const QPoint centre = m_window.mapToGlobal(m_window.rect().center());
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}
