/*
 * Implements the page host by forwarding each call to the main window it was built with, adding no
 * state and no checks of its own. The host keeps only a reference, so the window must outlive it.
 * Every result, failure and side effect is therefore the window's own.
 */
#include "shell/ui/MainWindowHost.h"

#include "shell/ui/TfrmDorvane.h"

MainWindowHost::MainWindowHost(TfrmDorvane& window) : m_window(window) {}

OrganizerData& MainWindowHost::Data() {
    return m_window.Data();
}

AlarmScheduler& MainWindowHost::Scheduler() {
    return m_window.Scheduler();
}

TDorvanePage* MainWindowHost::Frame(Page page) {
    return m_window.PageWidget(page);
}

void MainWindowHost::ShowPage(Page page) {
    m_window.ShowPage(page);
}

PageHost::Page MainWindowHost::CurrentPage() const {
    return m_window.CurrentPage();
}

const QList<QPixmap>& MainWindowHost::ListImages(ListImageSet set) const {
    return m_window.ListImages(set);
}

QColor MainWindowHost::ListBackground() const {
    return m_window.ListBackground();
}

QColor MainWindowHost::ListText() const {
    return m_window.ListText();
}

void MainWindowHost::SetStatusMessage(const QString& text) {
    m_window.SetStatusMessage(text);
}

int MainWindowHost::AskDeleteConfirmation(DeleteKind kind, const QString& name) {
    return m_window.AskDeleteConfirmation(kind, name);
}

void MainWindowHost::SetNewItemCommand(NewItem item, std::function<void()> command) {
    // std::move hands the command on without copying whatever it captured.
    m_window.SetNewItemCommand(item, std::move(command));
}

// The window's own commands, which the tray and the launchers run too.
void MainWindowHost::RunNewItemCommand(NewItem item) {
    // Calls the button handlers directly, so an item made this way goes through the same steps as
    // one made from the window's buttons. A value outside these four cases does nothing.
    switch (item) {
    case NewNote:
        m_window.btnNewNoteClick();
        break;
    case NewAppointment:
        m_window.btnNewAppointmentClick();
        break;
    case NewTask:
        m_window.btnNewTaskClick();
        break;
    case NewAlarm:
        m_window.btnNewAlarmClick();
        break;
    }
}

void MainWindowHost::PlaceMenu(Page page, QMenu* menu, int helpContext) {
    m_window.PlaceMenu(page, menu, helpContext);
}

QWidget* MainWindowHost::Window() {
    // Gives pages the window as a plain QWidget; it is the same object every other call forwards
    // to.
    return &m_window;
}

void MainWindowHost::CentreOverPages(QWidget* dialog) {
    m_window.CentreOverPages(dialog);
}
