#pragma once

#include "appointments/AppointmentRows.h"
#include "pages/ui/ItemListModel.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QPixmap>
#include <QSet>

// The Appointments page's rows: the appointments of one date at their times that day, or with the
// all view every appointment at its next occurrence. Unlike the other lists a row is an
// occurrence, not a record, so the page fills it again (Refill) whenever the appointments, the
// date or the view change; an ItemSortProxy in front of it gives the page's sort order.
class AppointmentRowModel : public ItemListModelBase {
    Q_OBJECT
public:
    explicit AppointmentRowModel(QObject* parent = nullptr);

    // The rows anew, texts made once per row. reminderIds: the identifiers (upper case) of the
    // appointments that have a reminder, whose rows show the alarm picture.
    void Refill(std::vector<AppointmentRow> rows, bool allView,
                const QSet<QString>& reminderIds = {});
    bool AllView() const { return m_allView; }

    TAppointment* Record(int row) const;
    TDateTime Occurrence(int row) const;
    // The first row of a record, or -1.
    int RowOf(const TAppointment* record) const;
    // Forgets the rows of a record that is about to be freed.
    void DropRecord(const TAppointment* record);

    void SetReminderPicture(const QPixmap& picture);
    // The reminders changed (an alarm came or went): only the pictures are drawn again.
    void UpdateReminders(const QSet<QString>& reminderIds);

    bool RowLessThan(int left, int right, int column) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row {
        AppointmentRow row;
        QString texts[6];
        bool reminder = false;
    };
    // The texts of times and dates, each made once per refill: thousands of rows share a few
    // hundred dates and at most 1440 times of day.
    struct Formats {
        QLocale locale;
        QString time;
        QString date;
        std::vector<QString> times = std::vector<QString>(1440);
        QHash<qint64, QString> dates;
        const QString& timeText(TDateTime moment);
        const QString& dateText(TDateTime moment);
    };
    void makeTexts(Row& row, Formats& formats) const;

    std::vector<Row> m_rows;
    bool m_allView = false;
    QPixmap m_reminderPicture;
};
