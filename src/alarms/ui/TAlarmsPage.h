#pragma once

#include "alarms/Alarm.h"
#include "alarms/ui/AlarmColumns.h"
#include "pages/ui/PageHost.h"
#include "shell/OrganizerData.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTreeView;
class QWidget;
class ItemSortProxy;

// The Alarms page: the sorted list of every alarm with its check box, the detail panel of the
// selected one, New, Edit and Delete on the toolbar, the Alarms menu and the list's context menu.
// It only shows and edits: the alarm scheduler fires the alarms, and the list follows the alarm
// store, whoever changes it.
class TAlarmsPage : public HostedPage {
    Q_OBJECT
public:
    explicit TAlarmsPage(PageHost& host);
    ~TAlarmsPage() override;

    // Puts the rows in the order of the sort column again; no row stays selected.
    void RefreshAlarmList();
    // The detail panel and the Edit and Delete commands, for the selected row.
    void lvAlarmsClick();
    // A click on a column header: sorts by it, or turns the sort round.
    void lvAlarmsColumnClick(int column);
    void btnNewAlarmClick();
    void btnEditAlarmClick();
    void btnDeleteAlarmClick();
    // Switches the alarm of the row on or off, as a click on its check box does. The change is
    // kept in memory and reaches the file with the next save.
    void ToggleActive(int row);

    // The sort state (signed 1-based column, 0 the list's order), as "AlarmsSortCol" keeps it.
    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);

    // The selected row (-1 for none) and its record; a row's record.
    int SelectedRow() const;
    TAlarm* SelectedAlarm() const;
    TAlarm* RecordAt(int row) const;
    AlarmListModel* Model() const { return m_model; }
    const AlarmColumns& Columns() const { return *m_columns; }
    ItemSortProxy* SortedRows() const { return m_sorted; }

    // Shows the record selected, as a click on its row would.
    bool SelectItem(const OrganizerItem& item) override;
    void PageShown() override;
    void LoadView() override;
    void SaveView() override;

    QTreeView* lvAlarms = nullptr;
    QSplitter* splAlarms = nullptr;
    QWidget* pnlAlarm = nullptr;
    QLabel* lblAlarmName = nullptr;
    QLabel* lblAlarmType = nullptr;
    QLabel* lblAlarmWhen = nullptr;
    QLabel* lblAlarmNext = nullptr;
    QLabel* lblAlarmLast = nullptr;
    QPlainTextEdit* mmoAlarmDesc = nullptr;
    QLabel* lblAlarmAction[4] = {};
    QAction* btnNewAlarm = nullptr;
    QAction* btnEditAlarm = nullptr;
    QAction* btnDeleteAlarm = nullptr;
    QMenu* mnuAlarms = nullptr;
    QAction* itmAddAlarm = nullptr;
    QAction* itmEditAlarm = nullptr;
    QAction* itmDeleteAlarm = nullptr;
    QMenu* ctxAlarms = nullptr;
    QAction* ctxAlarmNew = nullptr;
    QAction* ctxAlarmEdit = nullptr;
    QAction* ctxAlarmDelete = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createList();
    void createDetailPanel();
    void createCommands();
    void showDetails(const TAlarm& alarm);
    void setDetailsVisible(bool visible);
    void applyListLook();
    void recordChanged(int index);
    void saveAlarms();
    void applySplit();
    void fitColumnsOnce();
    // Whether a mouse press at pos (in the list's viewport) is on a row's check box.
    int checkBoxRowAt(const QPoint& pos) const;

    AlarmStore& m_alarms;
    AlarmColumns* m_columns = nullptr; // owned by the model
    AlarmListModel* m_model = nullptr;
    ItemSortProxy* m_sorted = nullptr;
    int m_sortColumn = 1;
    int m_split = 150; // the detail panel's height, as the view settings keep it
    bool m_fitColumns = true;
    bool m_splitKnown = false; // applied once the page has its height
};
