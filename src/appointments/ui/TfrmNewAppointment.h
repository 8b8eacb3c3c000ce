#pragma once

#include "alarms/ui/TScheduleDialog.h"
#include "appointments/Appointment.h"
#include "appointments/AppointmentFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The appointment editor: name, people, place, length and notes; the schedule kind with its day
// and time; and whether a reminder alarm goes off some minutes before. OK keeps the "With" and
// "Where" texts at the top of the recently used names.
class TfrmNewAppointment : public TScheduleDialog {
    Q_OBJECT
public:
    // names: the recently used "With" and "Where" names, offered in the drop-down lists and
    // updated on OK.
    explicit TfrmNewAppointment(AppointmentNames& names, QWidget* parent = nullptr);

    // Shows an appointment: its texts, its kind with that kind's fields (the other kinds' pages
    // keep today and now), its length and reminder.
    void FillFrom(const TAppointment& appointment, bool hasReminder);
    // Writes the dialog into the record: texts, the kind and the fields the kind uses (the
    // others keep what the record holds), Length and MinBefore. StartFrom and UniqueID are the
    // caller's.
    void ApplyTo(TAppointment& appointment) const;
    bool ReminderWanted() const;
    int MinutesBefore() const;

    void cbSetAnAlarmClick();
    // Refuses an hourly appointment of an hour or more; otherwise keeps the names and closes.
    void btnOkClick() override;

    QLineEdit* ebxName = nullptr;
    QComboBox* cbWithWho = nullptr;
    QComboBox* cbWhere = nullptr;
    QSpinBox* sedtLenHour = nullptr;
    QSpinBox* sedtLenMin = nullptr;
    QPlainTextEdit* mmoDescription = nullptr;
    QCheckBox* cbSetAnAlarm = nullptr;
    QSpinBox* sedtMinBefore = nullptr;
    QLabel* lblMinBefore = nullptr;

private:
    QWidget* createDescriptionTab();
    QWidget* createScheduleTab();
    void FormCreate();

    AppointmentNames& m_names;
};

// The recently used names after text was used: an entry equal to it (letter case ignored)
// moves to the top, otherwise it is put there; at most 50 are kept.
QStringList KeepRecentName(QStringList names, const QString& text);
