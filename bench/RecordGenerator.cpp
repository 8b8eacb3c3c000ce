/*
 * Builds benchmark records of four kinds from one seeded Mersenne Twister, so the same seed yields
 * the same lists. Every field is drawn through number(), which makes the draw order part of the
 * output: adding, removing or reordering a draw in any fill shifts every value after it. Text
 * comes from a fixed word list, and dates and times are day numbers with day fractions.
 */
#include "RecordGenerator.h"

#include <QStringList>

namespace {

// Beside plain words, the list holds quotes, non-ASCII letters, '=', ';' and brackets, so
// generated text is not plain letters only.
const QStringList kWords{
    QStringLiteral("meeting"), QStringLiteral("report"),  QStringLiteral("call"),
    QStringLiteral("Zoë"),     QStringLiteral("budget"),  QStringLiteral("\"urgent\""),
    QStringLiteral("review"),  QStringLiteral("dentist"), QStringLiteral("a=b;c"),
    QStringLiteral("[draft]"), QStringLiteral("Müller"),  QStringLiteral("plan"),
};

} // namespace

// Both bounds are included: number(0, 3) returns one of four values.
int RecordGenerator::number(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

QString RecordGenerator::words(int low, int high) {
    QStringList result;
    // The count is drawn before the words, and a count of zero gives an empty string.
    for (int i = number(low, high); i > 0; --i)
        result << kWords[number(0, int(kWords.size()) - 1)];
    return result.join(u' ');
}

QString RecordGenerator::lines(int count) {
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << words(3, 12);
    // Lines are joined with CR LF, and zero lines give an empty string.
    return result.join(QStringLiteral("\r\n"));
}

// A whole minute as a fraction of a day: a draw of 720 gives 0.5.
double RecordGenerator::time() { return number(0, 1439) / 1440.0; }

double RecordGenerator::date() { return number(45000, 47000) + time(); }

// Eight upper-case hex digits, zero-padded: 255 gives "000000FF". Each fill numbers from zero, so
// its ids are distinct within one list.
QString RecordGenerator::id(int n) { return QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper(); }

void RecordGenerator::fill(TAlarmList& list, int count) {
    for (int n = 0; n < count; ++n) {
        auto a = std::make_unique<TAlarm>();
        a->Type = quint8(number(0, 6));
        a->Day = number(1, 28);
        a->WeekDay = number(1, 7);
        a->Month = number(1, 12);
        a->Year = number(2024, 2030);
        a->Time = time();
        a->Minute = number(0, 59);
        a->Name = words(1, 5);
        a->Description = lines(number(0, 3));
        a->Methods = quint8(number(0, 15));
        a->SoundOption = QStringLiteral("/home/user/.local/share/Dorvane/Default.Wav");
        a->EMailOption = QStringLiteral("someone@example.org");
        a->EMailProgress = true;
        // Half the alarms get a LastTrigger of -1, and three in four are active.
        a->LastTrigger = number(0, 1) ? -1.0 : date();
        a->NextTrigger = date();
        a->StartFrom = date();
        a->Active = number(0, 3) != 0;
        a->UniqueID = id(n);
        a->SourceType = 3;
        list.append(a->UniqueID, std::move(a));
    }
}

void RecordGenerator::fill(TTaskList& list, int count) {
    for (int n = 0; n < count; ++n) {
        auto t = std::make_unique<TTask>();
        t->UniqueID = id(n);
        t->Name = words(1, 6);
        t->Priority = number(1, 3);
        t->DueDate = date();
        t->Category = words(1, 2);
        t->InCharge = words(1, 2);
        t->Description = lines(number(0, 4));
        t->Completed = quint8(number(0, 100));
        t->EstDays = number(0, 10);
        t->EstTime = time();
        list.append(t->UniqueID, std::move(t));
    }
}

void RecordGenerator::fill(TAppointmentList& list, int count) {
    for (int n = 0; n < count; ++n) {
        auto a = std::make_unique<TAppointment>();
        a->UniqueID = id(n);
        a->Name = words(1, 5);
        a->Description = lines(number(0, 3));
        a->WithWho = words(1, 3);
        a->Where = words(1, 2);
        a->Type = quint8(number(0, 6));
        a->Day = number(1, 28);
        a->WeekDay = number(1, 7);
        a->Month = number(1, 12);
        a->Year = number(2024, 2030);
        a->Time = time();
        a->Minute = number(0, 59);
        a->MinBefore = number(0, 120);
        // Up to 480 minutes as a day fraction: 480 gives 1/3.
        a->Length = number(0, 480) / 1440.0;
        // Type 5 appointments get a StartFrom of -1, and all others get a generated date.
        a->StartFrom = a->Type == 5 ? -1.0 : date();
        list.append(a->UniqueID, std::move(a));
    }
}

void RecordGenerator::fill(TNoteList& list, int count) {
    for (int n = 0; n < count; ++n) {
        auto note = std::make_unique<TNotes>();
        note->Name = words(1, 6);
        note->DateEntered = double(number(45000, 47000));
        // The modified and read dates equal the entry date, a whole day with no time part.
        note->DateModified = note->DateEntered;
        note->DateRead = note->DateEntered;
        note->Contents = lines(number(1, 8));
        note->Importance = number(1, 3);
        note->UniqueID = id(n);
        list.append(note->UniqueID, std::move(note));
    }
}
