#pragma once

#include <QList>
#include <QString>

// The pictures a day's schedule shows: one per group (their order is the order of the group
// picture list) and the bullet in front of every item.
enum class ScheduleImage : int { Tasks = 0, Alarms = 1, Appointments = 2, Notes = 3, Bullet = 4 };

// One styled piece of a line: a text in one of the schedule's styles, or a picture.
struct SchedulePiece {
    QString Text;
    int Style = 0;
    int Picture = -1; // a ScheduleImage, or -1 for a text

    bool IsPicture() const { return Picture >= 0; }
    bool operator==(const SchedulePiece&) const = default;
};

struct ScheduleLine {
    QList<SchedulePiece> Pieces;

    // The line's texts one after the other, pictures left out.
    QString Text() const;
};

// A day's schedule as styled lines, built the way a rich-text view is filled: a text that starts
// a new line, a text that continues the current one, a picture on a new line or the current one.
// The Home and Calendar views draw it (ScheduleDocument), the agenda prints it (PlainText).
class DaySchedule {
public:
    // One new line per part between line breaks of text.
    void AddLine(const QString& text, int style);
    void AddText(const QString& text, int style);
    void AddPicture(ScheduleImage picture, bool newLine);

    const QList<ScheduleLine>& Lines() const { return m_lines; }

    // The schedule for a terminal: a group picture becomes the group's name ("Tasks",
    // "Appointments", "Alarms", "Notes") on a line of its own, an item line starts with "  - ",
    // blanks at the ends of lines go and a run of empty lines becomes one.
    QString PlainText() const;

private:
    ScheduleLine& current();

    QList<ScheduleLine> m_lines;
};

// "Tasks", "Alarms", "Appointments", "Notes"; empty for the bullet.
QString ScheduleImageName(ScheduleImage picture);
