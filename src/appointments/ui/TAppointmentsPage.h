#pragma once

#include "appointments/Appointment.h"
#include "pages/ui/PageHost.h"
#include "shell/OrganizerData.h"

#include <array>
#include <vector>

class AppointmentRowModel;
class ItemSortProxy;
class QAction;
class QCheckBox;
class QDateEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QTreeView;

// The Appointments page: the appointments of one date at their times that day, or with "View
// All appointments" every appointment at its next occurrence; the selected one's notes below the
// list; new, edit, delete, mail, print, preview, the printed schedule of a date range and the
// print of all appointments on the toolbar, in the "Appointments" menu and in the list's context
// menu. Every change is saved at once (Appointments.dat, then Alarms.dat for the reminder).
class TAppointmentsPage : public HostedPage {
    Q_OBJECT
public:
    explicit TAppointmentsPage(PageHost& host);
    ~TAppointmentsPage() override;

    // Fills the list anew for the picker's date, or for all when the all view is on (or when
    // asked for with allView), sorts it and clears the selection.
    void RefreshAppointmentList(bool allView = false);
    // The date the list shows (the picker's) and the all view switch.
    TDateTime ViewDate() const;
    void SetViewDate(TDateTime date);
    bool AllView() const;
    void SetAllView(bool all);

    // The sort state (signed 1-based column), as "AppointmentsSortCol" keeps it.
    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);

    // The record of the selected row, or nullptr; selecting the first row of a record.
    TAppointment* SelectedAppointment() const;
    void SelectAppointment(const TAppointment* appointment);
    // The rows in the order the list shows them.
    std::vector<TAppointment*> Rows() const;
    // A cell's text of a row as the list shows it.
    QString CellText(int row, int column) const;

    // The list's events.
    void lvAppointmentsClick();
    void lvAppointmentsColumnClick(int column); // 0-based, as the header gives it
    void lvAppointmentsDblClick();
    void lvAppointmentsKeyUp(int key);
    void cbAllAppointmentsClick();
    void dtpViewAppointmentsChange();

    // The commands.
    void btnNewAppointmentClick();
    void btnEditAppointmentClick();
    void btnDeleteAppointmentClick();
    void btnEMailAppointmentClick();
    void btnPrintAppointmentClick();
    void btnPreviewAppointmentClick();
    void btnPrintAppointmentsForDayClick();
    // Previews every appointment once, at its next occurrence, sorted by the 1-based column
    // (1 date/time, 3 name, 4 type, 5 people, 6 location).
    void PrintAllAppointments(int column);

    // Shows the record selected, as a click on its row would.
    bool SelectItem(const OrganizerItem& item) override;
    void PageShown() override;
    void LoadView() override;
    void SaveView() override;

    QDateEdit* dtpViewAppointments = nullptr;
    QCheckBox* cbAllAppointments = nullptr;
    QTreeView* lvAppointments = nullptr;
    AppointmentRowModel* Model = nullptr;
    ItemSortProxy* SortedRows = nullptr;
    QPlainTextEdit* mmoAppointDesc = nullptr;
    QSplitter* spltAppointments = nullptr;
    QToolBar* tb97Appointments = nullptr;
    QMenu* mnuAppointments = nullptr;
    QMenu* ctxAppointments = nullptr;
    QMenu* popPrintAllAppointments = nullptr;

    // The range of the last schedule print, for the preview's rebuilds (-1 when cancelled).
    TDateTime ScheduleRangeStart = -1.0;
    TDateTime ScheduleRangeEnd = -1.0;
    bool ScheduleIncludeNotes = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Command { Edit, Delete, EMail, Print, Preview, CommandCount };

    void createContents();
    void createCommands();
    void applyListLook();
    void updateReminders();
    void saveAppointments();
    void printAppointment(bool preview);
    int listHeight() const;

    AppointmentStore& m_appointments;
    AlarmStore& m_alarms;
    int m_sortColumn = 1;
    // Each command needing an appointment: its toolbar button, menu item and context item.
    std::array<std::array<QAction*, 3>, CommandCount> m_commands{};
    int m_listHeight = 220;
};
