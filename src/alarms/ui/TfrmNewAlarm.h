#pragma once

#include "alarms/Alarm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;

// The alarm editor: its name and message, whether it is enabled, its schedule and its actions.
// It accepts every input as it is; what cannot be done shows when the alarm fires.
class TfrmNewAlarm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewAlarm(QWidget* parent = nullptr);

    // The kind whose radio button is checked.
    AlarmKind SelectedType() const;
    // Shows an alarm: its texts, its kind with that kind's fields, its options and actions. The
    // other kinds' pages keep their defaults.
    void FillFrom(const TAlarm& alarm);
    // Writes the dialog into the record: name, description, enabled, the kind and the fields the
    // kind uses (the others keep what the record holds), the option texts, the progress switch
    // and the actions. PopupOption is emptied. Bookkeeping fields are left to the caller.
    void ApplyTo(TAlarm& alarm) const;

    // Switches the " When " pages to the checked kind.
    void ChangeAlarmType();
    // The browse buttons and the recipients button.
    void sbtnSoundFileClick();
    void sbtnEXEFilenameClick();
    void sbtnEMailAttachClick();
    void sbtnSelectEMailClick();

    QTabWidget* pcMain = nullptr;
    // Description
    QLineEdit* ebxName = nullptr;
    QPlainTextEdit* mmoDescription = nullptr;
    QCheckBox* cbActiveAlarm = nullptr;
    // Schedule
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
    // Actions
    QCheckBox* cbPopup = nullptr;
    QCheckBox* cbSound = nullptr;
    QLineEdit* ebxSoundFilename = nullptr;
    QToolButton* sbtnSoundFile = nullptr;
    QCheckBox* cbEMail = nullptr;
    QLineEdit* ebxEMailRecipients = nullptr;
    QToolButton* sbtnSelectEMail = nullptr;
    QLineEdit* ebxEMailAttach = nullptr;
    QToolButton* sbtnEMailAttach = nullptr;
    QCheckBox* cbShowMailWindow = nullptr;
    QCheckBox* cbEXE = nullptr;
    QLineEdit* ebxEXEFilename = nullptr;
    QToolButton* sbtnEXEFilename = nullptr;

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createDescriptionTab();
    QWidget* createScheduleTab();
    QWidget* createActionsTab();
    void FormCreate();
    void cbSoundClick();
    void cbEMailClick();
    void cbEXEClick();
    // Runs a file dialog through the dialog seam; the chosen file replaces edit's text.
    void browse(QLineEdit* edit, const QString& title, const QStringList& filters,
                const QString& defaultSuffix, bool executablesOnly);
};
