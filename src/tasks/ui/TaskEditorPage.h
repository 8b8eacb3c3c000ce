#pragma once

#include "storage/DateTimeValue.h"

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimeEdit;

// What one page of the task editor holds: the main task's or one sub-task's fields.
struct TaskEditorFields {
    QString Name;
    qint32 Priority = 2; // 0: no choice made (a value outside 1 to 3 was loaded)
    QDate DueDate;
    QTime DueTime;
    QString Category;
    QString InCharge;
    QString Description; // lines separated by CR LF
    int Completed = 0;
    qint32 EstDays = 0;
    QTime EstTime;
    bool Alarm = false;
    QString HiddenID; // the sub-task's UniqueID; empty for the main page and new sub-tasks
};

// One page of the task editor: name, priority, due date and time, department, in charge,
// description, the estimate in days and time, completion and the alarm box.
class TaskEditorPage : public QWidget {
    Q_OBJECT
public:
    TaskEditorPage(const QStringList& categories, const QStringList& inCharge,
                   QWidget* parent = nullptr);

    TaskEditorFields Fields() const;
    void SetFields(const TaskEditorFields& fields);
    // The priority choice; 0 clears every button.
    void SetPriority(qint32 priority);
    qint32 Priority() const;

    QLineEdit* ebxName = nullptr;
    QRadioButton* rbImportantPriority = nullptr;
    QRadioButton* rbNormalPriority = nullptr;
    QRadioButton* rbLowPriority = nullptr;
    QDateEdit* dtpDueDate = nullptr;
    QTimeEdit* dtpDueTime = nullptr;
    QComboBox* cbCategory = nullptr;
    QComboBox* cbInCharge = nullptr;
    QPlainTextEdit* mmoDescription = nullptr;
    QSpinBox* sedtEstDays = nullptr;
    QTimeEdit* dtpEstTime = nullptr;
    QSlider* tbCompletion = nullptr;
    QLabel* lblCompletion = nullptr;
    QCheckBox* cbSetAnAlarm = nullptr;
    QString HiddenID;

private:
    void tbCompletionChange();

    QButtonGroup* m_priority = nullptr;
};
