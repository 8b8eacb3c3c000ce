#pragma once

#include "alarms/AlarmFrontEnd.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Alarm Popup": one alarm's message, in a window of its own that stays on top and shows even
// while the main window is hidden. One per firing; it frees itself when closed. Snooze puts the
// firing off by the chosen time (the choice is remembered for the next popup).
class TfrmPopup : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPopup(const AlarmPopup& popup);

    // The snooze choices, in the list's order.
    enum SnoozeChoice { Minutes5, Minutes10, Minutes15, Minutes30, Hour1, TomorrowSameTime };
    // When a snooze chosen at moment comes back.
    static TDateTime SnoozeUntil(int choice, TDateTime moment);

    // The text as the alarm gave it (lines separated by CR LF).
    const QString& Text() const { return m_popup.Text; }
    bool Late() const { return m_popup.Late; }
    bool Snoozed() const { return m_popup.Snoozed; }
    const TAlarm& Alarm() const { return m_popup.Alarm; }

    // Puts the firing off by the choice, remembered for the next popup, and closes.
    void SnoozeFor(int choice);
    // Puts the firing off until the moment and closes.
    void Snooze(TDateTime until);

    QLabel* imgIcon = nullptr;
    QLabel* lblAlarmName = nullptr;
    QLabel* lblSnoozed = nullptr;
    QPlainTextEdit* mmoAlarmDesc = nullptr;
    QComboBox* cmbSnooze = nullptr;
    QPushButton* btnSnooze = nullptr;
    QPushButton* btnDismissAll = nullptr;
    QPushButton* btnOk = nullptr;

signals:
    // The user snoozed this firing until the moment.
    void SnoozeRequested(const TAlarm& alarm, TDateTime until);
    // "Dismiss all": every popup on screen closes.
    void DismissAllRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AlarmPopup m_popup;
};
