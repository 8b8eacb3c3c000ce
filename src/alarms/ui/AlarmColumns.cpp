#include "alarms/ui/AlarmColumns.h"

#include "alarms/AlarmTexts.h"

#include <QPainter>

#include <algorithm>

void AlarmColumns::SetPictures(const QList<QPixmap>& statePictures,
                               const QList<QPixmap>& smallPictures) {
    m_statePictures = statePictures;
    m_smallPictures = smallPictures;
    m_decorations.clear();
}

int AlarmColumns::ImageOf(const TAlarm& alarm) const {
    switch (alarm.SourceType) {
    case SourceTask:
        return 5;
    case SourceAppointment:
        return 1;
    case SourceNote: {
        // A note's alarm shows the note's importance; one whose note is gone, a normal note.
        const int note = m_notes.indexOf(alarm.SourceID);
        return note >= 0 ? m_notes.at(note).Importance + 1 : 3;
    }
    default:
        return -1;
    }
}

QString AlarmColumns::Caption(int column) const {
    static const char* const titles[] = {"Name", "Type", "When", "How"};
    return QString::fromLatin1(titles[column]);
}

QString AlarmColumns::Text(const TAlarm& alarm, int column) const {
    switch (column) {
    case ColName:
        return alarm.Name;
    case ColType:
        return AlarmTypeWord(alarm.Type);
    case ColWhen:
        return AlarmWhenColumnText(alarm);
    case ColHow:
        return AlarmHowText(alarm.Methods);
    default:
        return {};
    }
}

QVariant AlarmColumns::Data(const TAlarm& alarm, int column, int role) const {
    if (column != ColName)
        return {};
    if (role == Qt::DecorationRole)
        return decoration(alarm.Active, ImageOf(alarm));
    // Screen readers hear the state the check box picture shows.
    if (role == Qt::AccessibleDescriptionRole)
        return alarm.Active ? QStringLiteral("enabled") : QStringLiteral("disabled");
    return {};
}

namespace {

// textA.toUpper() < textB.toUpper(), without making the two upper-case texts while the names
// are ASCII or the same letter for letter: a sort of many names compares each many times. Case
// mapping goes letter by letter, so equal beginnings map to equal beginnings.
bool upperLess(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80) {
            // The rest as Unicode upper-cases it, some letters into two; a pair of surrogates
            // stays whole.
            if (i > 0 && QChar::isHighSurrogate(a[i - 1].unicode()))
                --i;
            return a.sliced(i).toString().toUpper() < b.sliced(i).toString().toUpper();
        }
        if (x >= u'a' && x <= u'z')
            x -= 0x20;
        if (y >= u'a' && y <= u'z')
            y -= 0x20;
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

bool AlarmColumns::LessThan(const TAlarm&, const QString& textA, const TAlarm&,
                            const QString& textB, int column) const {
    if (column == ColName)
        return upperLess(textA, textB);
    return textA < textB;
}

QPixmap AlarmColumns::decoration(bool active, int image) const {
    const int key = (active ? 100 : 0) + image + 1;
    auto found = m_decorations.constFind(key);
    if (found != m_decorations.constEnd())
        return found.value();
    QPixmap picture(DecorationSize());
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const int state = active ? 1 : 0;
    if (state < m_statePictures.size())
        p.drawPixmap(QRect(0, 0, StateWidth, StateWidth), m_statePictures[state]);
    if (image >= 0 && image < m_smallPictures.size())
        p.drawPixmap(QRect(StateWidth + PictureGap, 0, StateWidth, StateWidth),
                     m_smallPictures[image]);
    p.end();
    m_decorations.insert(key, picture);
    return picture;
}
