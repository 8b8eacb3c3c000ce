#pragma once

#include "pages/ui/TDorvanePage.h"
#include "search/OrganizerItem.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>

class AlarmScheduler;
class OrganizerData;
class QMenu;

// What a page of the organizer may ask of the window around it, and all it may ask: the
// organizer's data, the pictures and colours of the item lists, the status line, the other
// pages, the deletion question, the new-item commands, and a place for the page's menu. The main
// window is one host; a test builds a page with a small one of its own. A page never sees the
// window behind it.
//
// A page is a HostedPage (below), made by the main window's page list (src/shell/ui/PageList.cpp).
// It gets its frame (header, toolbar dock, content area) from Frame(), puts its list and detail
// view into the frame's content area and its buttons on the frame's toolbar, hands its menu to
// PlaceMenu, keeps its view (sort column, column widths, split) through Settings, listens to the
// item stores of Data() and shows its records with an ItemListModel.
class PageHost : public QObject {
    Q_OBJECT
public:
    // The pages in book order; PageName() is what "StartPage" stores.
    enum Page { Home, Tasks, Alarms, Appointments, Calendar, Notes, News, PageCount };
    // The item lists' picture sets, in the order of their resources.
    enum ListImageSet { NoteImages, AlarmImages, TaskImages, AlarmStateImages, TaskTreeImages };
    // The new-item commands that the tray and the launchers run too.
    enum NewItem { NewNote, NewAppointment, NewTask, NewAlarm };
    // The deletion question: the kinds it is asked for, and its answers.
    enum DeleteKind { KindTask = 1, KindAlarm = 2, KindAppointment = 3, KindNote = 5 };
    enum DeleteAnswer { Delete = 1, Keep = 2 };

    using QObject::QObject;

    static QString PageName(Page page);

    // The item lists and their stores, the news sites, the data files.
    virtual OrganizerData& Data() = 0;
    // The once-a-minute alarm check.
    virtual AlarmScheduler& Scheduler() = 0;

    // The page's frame: header, toolbar dock (with the page's toolbars), content area.
    virtual TDorvanePage* Frame(Page page) = 0;
    // Shows the page as its navigation button does.
    virtual void ShowPage(Page page) = 0;
    virtual Page CurrentPage() const = 0;

    // The pictures of the item lists, drawn on the lists' background, and the lists' colours.
    // ListImagesRebuilt() says when they change.
    virtual const QList<QPixmap>& ListImages(ListImageSet set) const = 0;
    virtual QColor ListBackground() const = 0;
    virtual QColor ListText() const = 0;

    // The status line's message panel, for short texts such as "Sorting...".
    virtual void SetStatusMessage(const QString& text) = 0;

    // The one deletion question of the program: Delete or Keep.
    virtual int AskDeleteConfirmation(DeleteKind kind, const QString& name) = 0;

    // The page's editor for a new item; the host runs it for the tray and the launchers too.
    virtual void SetNewItemCommand(NewItem item, std::function<void()> command) = 0;
    // The page's New buttons come here, so that the host sees every new-item command.
    virtual void RunNewItemCommand(NewItem item) = 0;

    // Takes the page's menu into the menu bar, where the host puts it (the pages' menus stand
    // in page order, before Help).
    virtual void PlaceMenu(Page page, QMenu* menu, int helpContext) = 0;

    // The window the page's dialogs belong to, and a dialog put over the middle of the pages.
    virtual QWidget* Window() = 0;
    virtual void CentreOverPages(QWidget* dialog) = 0;

signals:
    void ListImagesRebuilt();
};

// A page's own part: its list, detail view and commands, made with its host once the data files
// are loaded and kept as long as the host.
class HostedPage : public QObject {
    Q_OBJECT
public:
    HostedPage(PageHost& host, PageHost::Page page);

    PageHost& Host() const { return m_host; }
    PageHost::Page Page() const { return m_page; }
    TDorvanePage* Frame() const { return m_host.Frame(m_page); }

    // The view settings: read each time the window is shown, written when it closes.
    virtual void LoadView() {}
    virtual void SaveView() {}
    // The page was brought to the front by a page command.
    virtual void PageShown() {}
    // Shows the record selected in the page's list, with its details, as a click on its row
    // would (a search result chosen). False when the page does not list records of its kind or
    // the record is not in its store.
    virtual bool SelectItem(const OrganizerItem& item) {
        Q_UNUSED(item);
        return false;
    }

protected:
    // Every command of a page first brings its page to the front.
    void ShowThisPage();
    // The page is the one in front of the book.
    bool IsShowing() const { return m_host.CurrentPage() == m_page; }
    // For a page's list refresh: true when it is to be done now; false, with the refresh noted
    // as due, while the page is in the back. Building every page's list at start took most of
    // the start, so a page in the back fills its list when it is next shown (PageShown).
    bool RefreshNowOrWhenShown() {
        m_refreshDue = !IsShowing();
        return !m_refreshDue;
    }
    bool RefreshDue() const { return m_refreshDue; }
    void PlaceMenu(QMenu* menu, int helpContext) { m_host.PlaceMenu(m_page, menu, helpContext); }

private:
    PageHost& m_host;
    PageHost::Page m_page;
    bool m_refreshDue = false;
};

// A page's frame as the main window has it: its header title, its dock and toolbars.
TDorvanePage* MakePageFrame(PageHost::Page page, QWidget* parent);
