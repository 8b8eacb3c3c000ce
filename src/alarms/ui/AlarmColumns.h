#pragma once

#include "alarms/Alarm.h"
#include "notes/Note.h"
#include "pages/ui/ItemListModel.h"

#include <QHash>
#include <QList>
#include <QPixmap>

// The Alarms page's columns: Name, Type, When and How, with the alarm's check box and its
// picture in front of the name. Names sort without regard to letter case, the other columns by
// their texts as they read.
class AlarmColumns : public ItemColumns<TAlarm> {
public:
    enum Column { ColName, ColType, ColWhen, ColHow, AlarmColumnCount };

    // The notes are read for the picture of a note's alarm.
    explicit AlarmColumns(const TNoteList& notes) : m_notes(notes) {}

    // The state pictures (unchecked, checked) and the small pictures, as the host has them on
    // the list's background.
    void SetPictures(const QList<QPixmap>& statePictures, const QList<QPixmap>& smallPictures);
    // Where the check box lies inside the picture at the start of a name cell.
    static constexpr int StateWidth = 16;
    static constexpr int PictureGap = 2;
    static QSize DecorationSize() { return QSize(2 * StateWidth + PictureGap, StateWidth); }
    // The small picture of an alarm's row: what it belongs to; -1 for none.
    int ImageOf(const TAlarm& alarm) const;

    int ColumnCount() const override { return AlarmColumnCount; }
    QString Caption(int column) const override;
    QString Text(const TAlarm& alarm, int column) const override;
    QVariant Data(const TAlarm& alarm, int column, int role) const override;
    bool LessThan(const TAlarm& a, const QString& textA, const TAlarm& b, const QString& textB,
                  int column) const override;

private:
    QPixmap decoration(bool active, int image) const;

    const TNoteList& m_notes;
    QList<QPixmap> m_statePictures;
    QList<QPixmap> m_smallPictures;
    mutable QHash<int, QPixmap> m_decorations; // by active * 100 + image + 1
};

using AlarmListModel = ItemListModel<TAlarm>;
