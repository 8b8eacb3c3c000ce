#pragma once

#include "alarms/AlarmScheduler.h"
#include "alarms/ui/DesktopAlarmFrontEnd.h"
#include "pages/ui/PageHost.h"
#include "shell/AutoSave.h"
#include "shell/OrganizerData.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class TfrmConfirmation;

// The organizer without its main window, for the tests of a page, an editor or the alarms: the
// data files of the test's data folder loaded (with the quiet start written into its settings
// file), the alarm scheduler over them with the desktop's popups and sound windows (not started:
// a test runs its passes), and a small window that hosts the pages' frames with a menu bar and a
// status line. The deletion question is the real dialog, answered through DialogSeam. Going, it
// saves every data file as the end of the run does.
class TestOrganizer : public PageHost {
public:
    TestOrganizer();
    ~TestOrganizer() override;

    // Makes a page with this host, as the main window's page list does.
    template <class PageClass>
    PageClass& AddPage() {
        auto page = std::make_unique<PageClass>(*this);
        PageClass& made = *page;
        m_contents[made.Page()] = std::move(page);
        return made;
    }

    QMainWindow& window() { return m_window; }
    QString StatusText() const;
    // Reads the list colours from the settings and draws the list pictures again, as the main
    // window does each time it is shown.
    void ApplyListLook();
    // The new-item commands run so far, oldest first.
    const QList<NewItem>& NewItemCommandsRun() const { return m_newItemsRun; }

    // PageHost
    OrganizerData& Data() override { return *m_data; }
    AlarmScheduler& Scheduler() override { return *m_scheduler; }
    TDorvanePage* Frame(Page page) override;
    void ShowPage(Page page) override;
    Page CurrentPage() const override;
    const QList<QPixmap>& ListImages(ListImageSet set) const override;
    QColor ListBackground() const override { return m_background; }
    QColor ListText() const override { return m_text; }
    void SetStatusMessage(const QString& text) override;
    int AskDeleteConfirmation(DeleteKind kind, const QString& name) override;
    void SetNewItemCommand(NewItem item, std::function<void()> command) override;
    void RunNewItemCommand(NewItem item) override;
    void PlaceMenu(Page page, QMenu* menu, int helpContext) override;
    QWidget* Window() override { return &m_window; }
    void CentreOverPages(QWidget* dialog) override;

private:
    QMainWindow m_window;
    QStackedWidget* m_book = nullptr;
    QLabel* m_status = nullptr;
    std::array<TDorvanePage*, PageCount> m_frames{};
    QColor m_background;
    QColor m_text;
    QList<QPixmap> m_images[5];
    std::array<std::function<void()>, 4> m_newItemCommands;
    QList<NewItem> m_newItemsRun;
    TfrmConfirmation* m_confirmation = nullptr;
    // The data first and the pages last, so that the pages go first.
    std::unique_ptr<OrganizerData> m_data;
    DesktopAlarmFrontEnd m_frontEnd;
    std::unique_ptr<AlarmScheduler> m_scheduler;
    std::unique_ptr<AutoSave> m_autoSave;
    std::array<std::unique_ptr<HostedPage>, PageCount> m_contents;
};
