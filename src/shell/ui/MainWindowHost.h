/*
 * Declares the page host that the main window gives its pages, so page code reaches the window
 * only through the PageHost interface.
 */
#pragma once

#include "pages/ui/PageHost.h"

// A forward declaration is enough here because the class holds only a reference; the .cpp includes
// the full window.
class TfrmDorvane;

// The main window as its pages see it: every call goes to the window's own operations.
class MainWindowHost final : public PageHost {
    Q_OBJECT
public:
    explicit MainWindowHost(TfrmDorvane& window);

    OrganizerData& Data() override;
    AlarmScheduler& Scheduler() override;
    TDorvanePage* Frame(Page page) override;
    void ShowPage(Page page) override;
    Page CurrentPage() const override;
    const QList<QPixmap>& ListImages(ListImageSet set) const override;
    QColor ListBackground() const override;
    QColor ListText() const override;
    void SetStatusMessage(const QString& text) override;
    int AskDeleteConfirmation(DeleteKind kind, const QString& name) override;
    void SetNewItemCommand(NewItem item, std::function<void()> command) override;
    void RunNewItemCommand(NewItem item) override;
    void PlaceMenu(Page page, QMenu* menu, int helpContext) override;
    QWidget* Window() override;
    void CentreOverPages(QWidget* dialog) override;

private:
    // A reference that is never null and never reseated; the host neither owns nor deletes the
    // window.
    TfrmDorvane& m_window;
};
