#pragma once

#include "alarms/Alarm.h"
#include "alarms/ui/TScheduleDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The alarm editor: its name and message, whether it is enabled, its schedule and its actions.
// It accepts every input as it is; what cannot be done shows when the alarm fires.
class TfrmNewAlarm : public TScheduleDialog {
    Q_OBJECT
public:
    explicit TfrmNewAlarm(QWidget* parent = nullptr);

    // Shows an alarm: its texts, its kind with that kind's fields, its options and actions. The
    // other kinds' pages keep their defaults.
    void FillFrom(const TAlarm& alarm);
    // Writes the dialog into the record: name, description, enabled, the kind and the fields the
    // kind uses (the others keep what the record holds), the option texts, the progress switch
    // and the actions. PopupOption is emptied. Bookkeeping fields are left to the caller.
    void ApplyTo(TAlarm& alarm) const;

    // The browse buttons and the recipients button.
    void sbtnSoundFileClick();
    void sbtnEXEFilenameClick();
    void sbtnEMailAttachClick();
    void sbtnSelectEMailClick();

    // Description
    QLineEdit* ebxName = nullptr;
    QPlainTextEdit* mmoDescription = nullptr;
    QCheckBox* cbActiveAlarm = nullptr;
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
