/*
 * Builds one tab of the task editor as a grid of labelled inputs and moves its content to and from
 * a TaskEditorFields value. The priority radio buttons sit in a button group whose ids 1 to 3 are
 * the stored priority values, so Priority and SetPriority work through the group ids. SetFields
 * and Fields convert the description's line breaks between the stored and the edited form. The
 * completion label is refreshed by SetFields and by the slider's valueChanged connection.
 */
#include "tasks/ui/TaskEditorPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>

#include <limits>

namespace {

// An editable list that never adds typed text to its entries. Empty names are skipped, and the box
// starts with no entry chosen and empty text, so a new page shows no department or person until
// one is typed or loaded.
QComboBox* nameList(const char* name, const QStringList& names) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& entry : names)
        if (!entry.isEmpty())
            box->addItem(entry);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    // Typing fills in the rest of a matching entry in place, ignoring case.
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return box;
}

// Plain text format keeps a caption from being read as rich text.
QLabel* label(const char* text) {
    auto* shown = new QLabel(QString::fromLatin1(text));
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

} // namespace

TaskEditorPage::TaskEditorPage(const QStringList& categories, const QStringList& inCharge,
                               QWidget* parent)
    : QWidget(parent) {
    ebxName = new QLineEdit;
    ebxName->setObjectName(QStringLiteral("ebxName"));

    rbImportantPriority = new QRadioButton(QStringLiteral("Important"));
    rbImportantPriority->setObjectName(QStringLiteral("rbImportantPriority"));
    rbNormalPriority = new QRadioButton(QStringLiteral("Normal"));
    rbNormalPriority->setObjectName(QStringLiteral("rbNormalPriority"));
    rbLowPriority = new QRadioButton(QStringLiteral("Low"));
    rbLowPriority->setObjectName(QStringLiteral("rbLowPriority"));
    // The group ids are the stored priority values: 1 Important, 2 Normal, 3 Low.
    m_priority = new QButtonGroup(this);
    m_priority->addButton(rbImportantPriority, 1);
    m_priority->addButton(rbNormalPriority, 2);
    m_priority->addButton(rbLowPriority, 3);
    // A new page starts at Normal, the same as the TaskEditorFields default of 2.
    rbNormalPriority->setChecked(true);

    dtpDueDate = new QDateEdit;
    dtpDueDate->setObjectName(QStringLiteral("dtpDueDate"));
    dtpDueDate->setCalendarPopup(true);
    dtpDueTime = new QTimeEdit;
    dtpDueTime->setObjectName(QStringLiteral("dtpDueTime"));

    cbCategory = nameList("cbCategory", categories);
    cbInCharge = nameList("cbInCharge", inCharge);

    mmoDescription = new QPlainTextEdit;
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab inserts a tab character into the description instead of moving focus.
    mmoDescription->setTabChangesFocus(false);

    // No bounds, as the estimate has always taken any number of days.
    sedtEstDays = new QSpinBox;
    sedtEstDays->setObjectName(QStringLiteral("sedtEstDays"));
    sedtEstDays->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    dtpEstTime = new QTimeEdit;
    dtpEstTime->setObjectName(QStringLiteral("dtpEstTime"));
    dtpEstTime->setDisplayFormat(QStringLiteral("H:mm"));

    tbCompletion = new QSlider(Qt::Horizontal);
    tbCompletion->setObjectName(QStringLiteral("tbCompletion"));
    tbCompletion->setRange(0, 100);
    // Page Up, Page Down and clicks on the groove move the slider by 10 percent, and ticks mark
    // every 2 percent.
    tbCompletion->setPageStep(10);
    tbCompletion->setTickInterval(2);
    tbCompletion->setTickPosition(QSlider::TicksBelow);
    lblCompletion = new QLabel;
    lblCompletion->setObjectName(QStringLiteral("lblCompletion"));
    lblCompletion->setAlignment(Qt::AlignCenter);
    connect(tbCompletion, &QSlider::valueChanged, this, &TaskEditorPage::tbCompletionChange);

    cbSetAnAlarm = new QCheckBox(QStringLiteral("Set an alarm for this project's due date"));
    cbSetAnAlarm->setObjectName(QStringLiteral("cbSetAnAlarm"));

    auto* grid = new QGridLayout(this);
    // Each row++ moves to the next grid line after that line's last widget, so a new line only
    // needs its addWidget calls placed in order.
    int row = 0;
    grid->addWidget(label("Name:"), row, 0);
    grid->addWidget(ebxName, row++, 1, 1, 3);
    auto* priorities = new QHBoxLayout;
    priorities->addWidget(rbImportantPriority);
    priorities->addWidget(rbNormalPriority);
    priorities->addWidget(rbLowPriority);
    priorities->addStretch();
    grid->addWidget(label("Priority:"), row, 0);
    grid->addLayout(priorities, row++, 1, 1, 3);
    grid->addWidget(label("Due date:"), row, 0);
    grid->addWidget(dtpDueDate, row, 1);
    grid->addWidget(label("at:"), row, 2, Qt::AlignRight);
    grid->addWidget(dtpDueTime, row++, 3);
    grid->addWidget(label("Department:"), row, 0);
    grid->addWidget(cbCategory, row++, 1, 1, 3);
    grid->addWidget(label("In charge:"), row, 0);
    grid->addWidget(cbInCharge, row++, 1, 1, 3);
    grid->addWidget(label("Description:"), row, 0, Qt::AlignTop);
    grid->addWidget(mmoDescription, row++, 1, 1, 3);
    auto* estimate = new QHBoxLayout;
    estimate->addWidget(sedtEstDays);
    estimate->addWidget(label("days"));
    estimate->addWidget(dtpEstTime);
    estimate->addStretch();
    grid->addWidget(label("Est. Time:"), row, 0);
    grid->addLayout(estimate, row++, 1, 1, 3);
    grid->addWidget(label("Completion:"), row, 0);
    grid->addWidget(tbCompletion, row++, 1, 1, 3);
    grid->addWidget(lblCompletion, row++, 1, 1, 3);
    grid->addWidget(cbSetAnAlarm, row++, 0, 1, 4);
    // Columns 1 and 3 share the extra width, so the date and time editors split the due-date line
    // evenly.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The slider starts at 0 without emitting valueChanged, so the label is set here to "0 %".
    tbCompletionChange();
}

void TaskEditorPage::tbCompletionChange() {
    lblCompletion->setText(QString::number(tbCompletion->value()) + QStringLiteral(" %"));
}

// An id the group knows is checked directly. Any other value, such as 0, clears every button. An
// exclusive group will not uncheck its last button, so exclusivity is lifted while the buttons are
// cleared.
void TaskEditorPage::SetPriority(qint32 priority) {
    if (QAbstractButton* button = m_priority->button(priority)) {
        button->setChecked(true);
        return;
    }
    m_priority->setExclusive(false);
    for (QAbstractButton* button : m_priority->buttons())
        button->setChecked(false);
    m_priority->setExclusive(true);
}

qint32 TaskEditorPage::Priority() const {
    const int id = m_priority->checkedId();
    // checkedId gives -1 when nothing is checked; this becomes 0, the value TaskEditorFields
    // treats as no choice.
    return id < 0 ? 0 : id;
}

TaskEditorFields TaskEditorPage::Fields() const {
    TaskEditorFields fields;
    fields.Name = ebxName->text();
    fields.Priority = Priority();
    fields.DueDate = dtpDueDate->date();
    fields.DueTime = dtpDueTime->time();
    fields.Category = cbCategory->currentText();
    fields.InCharge = cbInCharge->currentText();
    QString description = mmoDescription->toPlainText();
    // The description is stored with CR LF line breaks, while the editor uses LF: "a\nb" becomes
    // "a\r\nb".
    description.replace(u'\n', QStringLiteral("\r\n"));
    fields.Description = description;
    fields.Completed = tbCompletion->value();
    fields.EstDays = sedtEstDays->value();
    fields.EstTime = dtpEstTime->time();
    fields.Alarm = cbSetAnAlarm->isChecked();
    // HiddenID is passed through unchanged; it ties a sub-task page to its stored record.
    fields.HiddenID = HiddenID;
    return fields;
}

void TaskEditorPage::SetFields(const TaskEditorFields& fields) {
    ebxName->setText(fields.Name);
    SetPriority(fields.Priority);
    dtpDueDate->setDate(fields.DueDate);
    dtpDueTime->setTime(fields.DueTime);
    cbCategory->setEditText(fields.Category);
    cbInCharge->setEditText(fields.InCharge);
    QString description = fields.Description;
    // This is the reverse of the conversion in Fields, so a stored text comes back with the same
    // line breaks.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mmoDescription->setPlainText(description);
    // QSlider::setValue keeps the value within 0 to 100, so a stored 150 shows as 100.
    tbCompletion->setValue(fields.Completed);
    sedtEstDays->setValue(fields.EstDays);
    dtpEstTime->setTime(fields.EstTime);
    cbSetAnAlarm->setChecked(fields.Alarm);
    HiddenID = fields.HiddenID;
    tbCompletionChange();
}
