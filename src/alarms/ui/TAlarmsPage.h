#pragma once

#include "alarms/Alarm.h"
#include "alarms/AlarmActionRunner.h"

#include <QObject>

class PreferenceStore;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTreeView;
class QWidget;
class TAlarmListModel;
class TDorvanePage;
class TfrmDorvane;

// The Alarms page of the main window: the sorted list of every alarm with its check box, the
// detail panel of the selected one, New, Edit and Delete on the toolbar, the Alarms menu and the
// list's context menu. It also runs the once-a-minute pass over the alarms, and the actions of
// those that fire. The main window owns it and lets it go before the alarm list; its widgets
// stay with the page.
class TAlarmsPage : public QObject {
    Q_OBJECT
public:
    explicit TAlarmsPage(TfrmDorvane& window);

    // Refills the list from the alarm list in sorted order; no row stays selected.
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

    // One pass of the alarm check: every alarm due now fires; the detail panel follows.
    void AlarmPass();
    // What the actions of a firing reach: the popup, the sound window, the mail settings.
    AlarmActionDesk ActionDesk();

    // The selected row (-1 for none) and its record, when the record is still in the list.
    int SelectedRow() const;
    TAlarm* SelectedAlarm() const;
    TAlarmListModel* Model() const { return m_model; }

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
    void applyListColours();
    void showAlarmsPage();
    // The record a row stands for, while it is still in the list.
    TAlarm* recordOf(int row) const;
    int imageOf(const TAlarm& alarm) const;
    void fire(TAlarm& alarm, bool late, TDateTime scheduled);
    void mailFailed(const QString& alarmId, const QString& error);
    void saveAlarms();
    void loadView(PreferenceStore& store);
    void saveView(PreferenceStore& store);
    void applySplit();
    // Whether a mouse press at pos (in the list's viewport) is on a row's check box.
    int checkBoxRowAt(const QPoint& pos) const;

    TfrmDorvane& m_window;
    TDorvanePage* m_page = nullptr;
    TAlarmListModel* m_model = nullptr;
    int m_split = 150;         // the detail panel's height, as the view settings keep it
    bool m_splitKnown = false; // applied once the page has its height
    bool m_inPass = false;
};
