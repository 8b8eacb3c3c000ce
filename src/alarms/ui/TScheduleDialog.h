#pragma once

#include "alarms/AlarmKind.h"
#include "alarms/ScheduleRule.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;

// An editor of something that happens on a schedule (an alarm, an appointment): tabs over Ok and
// Cancel, and on one tab the seven kinds as radio buttons with, beside them, a page per kind with
// its day and time. The editors differ in their other tabs, their captions and in whether a time
// of day keeps its seconds.
class TScheduleDialog : public QDialog {
    Q_OBJECT
public:
    // The kind whose radio button is checked.
    AlarmKind SelectedType() const;
    // Turns the pages to the checked kind.
    void ChangeScheduleType();
    // Ok: closes the editor as accepted.
    virtual void btnOkClick();

    QTabWidget* pcMain = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QRadioButton* rbOnce = nullptr;
    QRadioButton* rbHourly = nullptr;
    QRadioButton* rbDaily = nullptr;
    QRadioButton* rbWorkDaily = nullptr;
    QRadioButton* rbWeekly = nullptr;
    QRadioButton* rbMonthly = nullptr;
    QRadioButton* rbYearly = nullptr;
    QStackedWidget* nbkWhen = nullptr;
    QDateEdit* dtpOnceDate = nullptr;
    QTimeEdit* dtpOnceTime = nullptr;
    QSpinBox* sedtHourlyMinute = nullptr;
    QTimeEdit* dtpDailyTime = nullptr;
    QTimeEdit* dtpWorkDailytime = nullptr;
    QComboBox* cbWeekday = nullptr;
    QTimeEdit* dtpWeeklyTime = nullptr;
    QComboBox* cbMonthlyDay = nullptr;
    QTimeEdit* dtpMonthlyTime = nullptr;
    QComboBox* cbYearlyDay = nullptr;
    QComboBox* cbYearlyMonth = nullptr;
    QTimeEdit* dtpYearlyTime = nullptr;

protected:
    enum class TimeOfDay { Minutes, Seconds };
    // timeFormat: how the time pickers show a time of day; precision: what of it is kept.
    TScheduleDialog(TimeOfDay precision, const QString& timeFormat, QWidget* parent);

    // The radio buttons and the pages, each in a group box with its caption.
    QGroupBox* createKindGroup(const QString& caption, QWidget* parent);
    QGroupBox* createWhenGroup(const QString& caption, QWidget* parent);

    // Once, today at this time; the other kinds' days from today; no minute past the hour.
    void ResetSchedule();
    // Checks the rule's kind and shows that kind's fields; the other kinds' pages keep what they
    // show. A hand-edited date that is no date keeps the one shown, and a kind out of range
    // changes nothing.
    void FillSchedule(const ScheduleRule& rule);
    // Writes the checked kind and the fields it uses; the rule keeps its other fields.
    void ApplySchedule(ScheduleRule& rule) const;

private:
    QTimeEdit* timePicker(const char* name);
    double fractionOf(const QTimeEdit* picker) const;

    TimeOfDay m_precision;
    QString m_timeFormat;
};
