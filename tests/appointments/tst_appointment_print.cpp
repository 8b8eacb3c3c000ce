// Appointments on paper, read back from real PDFs: one appointment, every appointment in each of
// the five orders, and the day-by-day schedule in half-hour rows with the notes after it.
#include "TestDates.h"
#include "appointments_ui_support.h"

#include "appointments/AppointmentFile.h"
#include "appointments/AppointmentPrintLayout.h"
#include "appointments/AppointmentTexts.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "appointments/ui/TfrmSelectDateRange.h"
#include "printing/PrintDocument.h"
#include "printing/ui/TfrmPrint.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Monday 13 May 2024, 10:00.
TDateTime Monday() {
    return at("2024-05-13 10:00");
}

// Formats an ISO date in the system locale's long format, the way the printouts are expected to
// show dates, so the checks hold on any machine's locale.
QString longDate(const QString& isoDate) {
    return QLocale::system().toString(QDate::fromString(isoDate, Qt::ISODate), QLocale::LongFormat);
}

// Copies each appointment into a new list in the given order and gives it an ID of eight
// upper-case hex digits from a running count: the first is 00000001, the tenth 0000000A.
TAppointmentList listOf(const QList<TAppointment>& appointments) {
    TAppointmentList list;
    int n = 0;
    for (const TAppointment& a : appointments) {
        auto record = std::make_unique<TAppointment>(a);
        record->UniqueID = QStringLiteral("%1").arg(++n, 8, 16, QLatin1Char('0')).toUpper();
        // The ID is taken before the record is moved into the list, because the unique_ptr is
        // empty after the move.
        const QString id = record->UniqueID;
        list.append(id, std::move(record));
    }
    return list;
}

// The schedule of the list from first to last (ISO dates) as PDF text lines, one list per page.
QList<QStringList> schedulePages(const QString& pdf, const TAppointmentList& list,
                                 const QString& first, const QString& last, bool notes,
                                 const QString& dayStart, const QString& dayEnd) {
    QString error;
    // Both ends of the range are passed as midnight of their day, and the working day as times of
    // day; a failed write gives a warning and no pages, so the caller's page count fails instead
    // of reading an old file.
    const bool written = PrintDocument::WritePdf(
        pdf,
        [&](PrintDocument& doc) {
            AddAppointmentSchedule(doc, list, notes, at(first + QStringLiteral(" 00:00")),
                                   at(last + QStringLiteral(" 00:00")), timeOfDay(dayStart),
                                   timeOfDay(dayEnd));
        },
        &error);
    if (!written)
        qWarning() << "no PDF:" << error;
    QList<QStringList> pages;
    // Pages are counted from 1, and the written flag stops the loop when there is no PDF.
    for (int page = 1; written && page <= PdfPageCount(pdf); ++page)
        pages << TextLines(PdfText(pdf, page));
    return pages;
}

// The rows of the half-hour table: the lines that start with a time.
QStringList rowsOf(const QStringList& lines) {
    // Two digits, a colon and two digits at the line's start, then a space or the end: an empty
    // row such as 08:30 and a filled row such as 09:00 Standup both match.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d( |$)"));
    QStringList rows;
    for (const QString& line : lines)
        if (time.match(line).hasMatch())
            rows << line;
    return rows;
}

} // namespace

class TestAppointmentPrint : public QObject {
    Q_OBJECT
private slots:
    // Every test starts at Monday 13 May 2024, 10:00, so Next dates and the default dialog dates
    // are fixed.
    void init() {
        Clock::Set(Monday());
        QVERIFY(m_dir.isValid());
    }
    void cleanup() {
        DialogSeam::ClearAnswers();
        Clock::Reset();
    }

    void oneAppointment();
    void threeDaySchedule();
    void scheduleSlots();
    void onceAndRepeatingKeepTheListOrder();
    void scheduleOfAnEmptyOrReversedRange();
    void printAllInEachOrder_data();
    void printAllInEachOrder();
    void scheduleFromThePage();
    void dateRangeDialog();

private:
    QString pdf(const QString& name) const { return m_dir.filePath(name); }
    // One temporary directory serves the whole test object, so PDFs of the same name are
    // overwritten from one test to the next.
    QTemporaryDir m_dir;
};

void TestAppointmentPrint::oneAppointment() {
    // Length is a fraction of a day: 0.0625 × 24 h is 1 h 30 m, the length checked below.
    const TAppointment a =
        MakeAppointment("Dentist", Weekly, "09:00", 1, 6, 1, 2024, "Dr. Molar", "Main St. 5",
                        0.0625, "Bring the card.\r\nSecond floor.");
    const QString file = pdf(QStringLiteral("one.pdf"));
    QVERIFY(PrintDocument::WritePdf(
        file, [&](PrintDocument& doc) { AddAppointment(doc, a, true, false, true); }));
    QCOMPARE(PdfPageCount(file), 1);
    const QStringList lines = TextLines(PdfText(file));
    const QString text = lines.join(u'\n');
    QVERIFY2(lines.contains(QStringLiteral("Dentist")), qPrintable(text));
    QVERIFY2(lines.contains(QStringLiteral("With: Dr. Molar")), qPrintable(text));
    QVERIFY(lines.contains(QStringLiteral("Where: Main St. 5")));
    QVERIFY(lines.contains(QStringLiteral("Type: Weekly")));
    // Friday 17 May at 9:00, until 10:30.
    const QString next = QStringLiteral("Next: ") + longDate(QStringLiteral("2024-05-17"));
    QVERIFY2(text.contains(next), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Until: ")));
    QVERIFY(text.contains(QStringLiteral("(Length: 1h 30m)")));
    // The notes after the details, line by line.
    const qsizetype notes = lines.indexOf(QStringLiteral("Bring the card."));
    QVERIFY(notes > lines.indexOf(QStringLiteral("Type: Weekly")));
    QCOMPARE(lines.value(notes + 1), QStringLiteral("Second floor."));

    // Without a length there is no "Until".
    TAppointment plain = a;
    // A zero Length, written again over the first PDF.
    plain.Length = 0;
    QVERIFY(PrintDocument::WritePdf(
        file, [&](PrintDocument& doc) { AddAppointment(doc, plain, true, false, true); }));
    QVERIFY(!PdfText(file).contains(QStringLiteral("Until")));
}

// Three days, Monday to Wednesday: a daily appointment on each, a weekly one on Tuesday only, a
// once one on Wednesday only; every half hour of the working day has its row, and each day's
// appointments are followed by their notes.
void TestAppointmentPrint::threeDaySchedule() {
    // Lengths are fractions of a day: 15 / 1440.0 is 15 minutes, printed 0h 15m, while a Length of
    // 0 leaves the length out of the row, as Review's and Dentist's rows show.
    const TAppointmentList list = listOf({
        MakeAppointment("Standup", Daily, "09:00", 1, 1, 1, 2024, "Team", "Room 1", 15 / 1440.0,
                        "Yesterday, today, blockers"),
        MakeAppointment("Review", Weekly, "14:00", 1, 3, 1, 2024, "Ann", "Room 4", 0,
                        "Agenda first"),
        MakeAppointment("Dentist", Once, "10:30", 15, 1, 5, 2024, "Dr. Molar", "Main St. 5", 0,
                        "Bring the card.\r\nSecond floor."),
    });
    const QList<QStringList> pages = schedulePages(
        pdf(QStringLiteral("three.pdf")), list, QStringLiteral("2024-05-13"),
        QStringLiteral("2024-05-15"), true, QStringLiteral("08:00"), QStringLiteral("18:00"));
    // One page for each day of the range, both ends included.
    QCOMPARE(pages.size(), 3);
    const QStringList days{"2024-05-13", "2024-05-14", "2024-05-15"};
    for (int day = 0; day < 3; ++day) {
        const QStringList& lines = pages[day];
        const QString text = lines.join(u'\n');
        QVERIFY2(lines.contains(longDate(days[day])), qPrintable(text));
        QVERIFY(lines.contains(QStringLiteral("Time Length Name Type With Where")));
        // 08:00 to 18:00: 21 half hours, one row each (the appointments' rows stand in for
        // the empty row of their half hour).
        const QStringList rows = rowsOf(lines);
        QCOMPARE(rows.size(), 21);
        // Row i stands for 08:00 plus i half hours: rows[2] is 09:00, rows[5] is 10:30 and
        // rows[12] is 14:00.
        QCOMPARE(rows.first(), QStringLiteral("08:00"));
        QCOMPARE(rows.last(), QStringLiteral("18:00"));
        QCOMPARE(rows[2], QStringLiteral("09:00 0h 15m Standup Daily Team Room 1"));
        QCOMPARE(rows[12], day == 1 ? QStringLiteral("14:00 Review Weekly Ann Room 4")
                                    : QStringLiteral("14:00"));
        QCOMPARE(rows[5], day == 2 ? QStringLiteral("10:30 Dentist Once Dr. Molar Main St. 5")
                                   : QStringLiteral("10:30"));
        // The notes, by name, each once.
        QStringList headings;
        // The headings are collected in page order: on Tuesday and Wednesday the other
        // appointment's heading comes before Standup's, though Standup is first in the list and
        // earlier in the day.
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("Notes for")))
                headings << line;
        QStringList expected{"Notes for \"Standup\" :"};
        if (day == 1)
            expected.prepend(QStringLiteral("Notes for \"Review\" :"));
        if (day == 2)
            expected.prepend(QStringLiteral("Notes for \"Dentist\" :"));
        QCOMPARE(headings, expected);
        QVERIFY(lines.contains(QStringLiteral("Yesterday, today, blockers")));
        // Dentist's notes are two lines joined by CRLF, and the second one is printed only on
        // Wednesday, its only day.
        QCOMPARE(lines.contains(QStringLiteral("Second floor.")), day == 2);
    }

    // Without notes, the tables alone.
    const QList<QStringList> bare = schedulePages(
        pdf(QStringLiteral("bare.pdf")), list, QStringLiteral("2024-05-13"),
        QStringLiteral("2024-05-15"), false, QStringLiteral("08:00"), QStringLiteral("18:00"));
    QCOMPARE(bare.size(), 3);
    for (const QStringList& lines : bare)
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Notes for")));
}

// Which half hour an appointment is listed in, and which are left out, with a working day of
// 6:00 to 20:00.
void TestAppointmentPrint::scheduleSlots() {
    // Late at 20:15 is past the 20:00 end but falls in that last half hour and stays; 21:00, 05:45
    // and 00:00 fall in no half hour from 06:00 to 20:00 and are dropped.
    const TAppointmentList list = listOf({
        MakeAppointment("Late", Daily, "20:15"),
        MakeAppointment("Too late", Daily, "21:00"),
        MakeAppointment("Too early", Daily, "05:45"),
        MakeAppointment("Second", Daily, "09:10"),
        MakeAppointment("First", Daily, "09:05"),
        MakeAppointment("Every hour", Hourly, "00:15"),
        MakeAppointment("Midnight", Daily, "00:00"),
    });
    const QList<QStringList> pages = schedulePages(
        pdf(QStringLiteral("slots.pdf")), list, QStringLiteral("2024-05-13"),
        QStringLiteral("2024-05-13"), true, QStringLiteral("06:00"), QStringLiteral("20:00"));
    QCOMPARE(pages.size(), 1);
    const QStringList rows = rowsOf(pages[0]);
    const QString text = rows.join(u'\n');
    QVERIFY2(rows.contains(QStringLiteral("20:15 Late Daily")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Too late")));
    QVERIFY(!text.contains(QStringLiteral("Too early")));
    QVERIFY(!text.contains(QStringLiteral("Midnight")));
    // First and Second share the 09:00 half hour and come by time, though Second is earlier in the
    // list.
    QVERIFY(rows.indexOf(QStringLiteral("09:05 First Daily")) <
            rows.indexOf(QStringLiteral("09:10 Second Daily")));
    // Without this, a missing First would give -1 and the ordering check above would still pass.
    QVERIFY(rows.indexOf(QStringLiteral("09:05 First Daily")) >= 0);
    // The hourly one in every kept half hour that starts on the full hour: 6:15 to 20:15.
    QCOMPARE(rows.filter(QStringLiteral("Every hour")).size(), 15);
    QVERIFY(rows.contains(QStringLiteral("06:15 Every hour Hourly")));
    // The half hours of 6:00 to 20:00 are 29: the full hours hold the hourly one, the
    // others stay empty rows.
    QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^\\d\\d:30$"))).size(), 14);
    // One notes block for the hourly one, however many rows it has.
    QCOMPARE(pages[0].filter(QStringLiteral("Notes for \"Every hour\"")).size(), 1);
}

// Once appointments are looked up by their date, the others asked day by day: at the same time
// they still come in the list's order, and a Once date that cannot be formed is on no day.
void TestAppointmentPrint::onceAndRepeatingKeepTheListOrder() {
    const TAppointmentList list = listOf({
        MakeAppointment("Alpha", Daily, "09:00"),
        MakeAppointment("Bravo", Once, "09:00", 14, 1, 5, 2024),
        MakeAppointment("Charlie", Weekly, "09:00", 1, 3),
        MakeAppointment("Delta", Once, "09:00", 14, 1, 5, 0),
        MakeAppointment("Echo", Once, "09:10", 13, 1, 5, 2024),
        MakeAppointment("Foxtrot", Once, "09:00", 14, 1, 5, 2024),
    });
    const QList<QStringList> pages = schedulePages(
        pdf(QStringLiteral("order.pdf")), list, QStringLiteral("2024-05-13"),
        QStringLiteral("2024-05-14"), false, QStringLiteral("08:00"), QStringLiteral("10:00"));
    QCOMPARE(pages.size(), 2);
    // Monday: the Once appointment dated 13 May joins the daily one at 09:10, while Bravo and
    // Foxtrot are for 14 May and Delta's year 0 date is on no day.
    QCOMPARE(rowsOf(pages[0]).filter(QStringLiteral("09:")),
             (QStringList{"09:00 Alpha Daily", "09:10 Echo Once", "09:30"}));
    // Tuesday: Bravo, Charlie and Foxtrot, all at 09:00, keep the list order, with the weekly one
    // between the two Once ones, and Delta is missing.
    QCOMPARE(rowsOf(pages[1]).filter(QStringLiteral("09:")),
             (QStringList{"09:00 Alpha Daily", "09:00 Bravo Once", "09:00 Charlie Weekly",
                          "09:00 Foxtrot Once", "09:30"}));
}

void TestAppointmentPrint::scheduleOfAnEmptyOrReversedRange() {
    const TAppointmentList list = listOf({MakeAppointment("Standup", Daily, "09:00")});
    // The end before the start: the document ends without a day.
    const QList<QStringList> reversed = schedulePages(
        pdf(QStringLiteral("reversed.pdf")), list, QStringLiteral("2024-05-15"),
        QStringLiteral("2024-05-13"), true, QStringLiteral("08:00"), QStringLiteral("18:00"));
    for (const QStringList& page : reversed)
        QVERIFY(!page.join(u'\n').contains(QStringLiteral("Standup")));
    // No appointments at all: the day and its empty rows.
    const QList<QStringList> empty = schedulePages(
        pdf(QStringLiteral("empty.pdf")), TAppointmentList(), QStringLiteral("2024-05-13"),
        QStringLiteral("2024-05-13"), true, QStringLiteral("08:00"), QStringLiteral("09:00"));
    QCOMPARE(empty.size(), 1);
    // The end of the working day is a row of its own, so 08:00 to 09:00 gives three rows.
    QCOMPARE(rowsOf(empty[0]), (QStringList{"08:00", "08:30", "09:00"}));
}

void TestAppointmentPrint::printAllInEachOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("order");

    // Now is Monday 13 May 2024, 10:00.
    QTest::newRow("date/time") << 1 << "Next" << QStringList{"beta", "Alpha", "delta", "Gamma"};
    QTest::newRow("name") << 3 << "Name" << QStringList{"Alpha", "Gamma", "beta", "delta"};
    QTest::newRow("type") << 4 << "Type" << QStringList{"beta", "delta", "Alpha", "Gamma"};
    QTest::newRow("people") << 5 << "With" << QStringList{"delta", "beta", "Gamma", "Alpha"};
    QTest::newRow("location") << 6 << "Where" << QStringList{"delta", "Alpha", "Gamma", "beta"};
}

void TestAppointmentPrint::printAllInEachOrder() {
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(QStringList, order);
    AppointmentsFixture f({
        MakeAppointment("beta", Daily, "12:00", 1, 1, 1, 2024, "Carl", "Place Zurich"),
        MakeAppointment("Alpha", Weekly, "09:00", 1, 3, 1, 2024, "anna", "Place Bonn"),
        MakeAppointment("delta", Once, "08:00", 20, 1, 5, 2024, "Bert", "Place Aachen"),
        MakeAppointment("Gamma", Yearly, "07:00", 1, 1, 12, 2024, "Dora", "Place Munich"),
    });
    // A sort set on the page before printing, which must be in place again afterwards.
    f.page().SetSortColumn(-6);
    const QString file = pdf(QStringLiteral("all.pdf"));
    QString title;
    // The print dialog is answered by writing its document to the PDF instead of showing it, and
    // any other dialog gets 0.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return 0;
        title = frm->windowTitle();
        frm->Document().WritePdf(file);
        return 0;
    });
    f.page().PrintAllAppointments(column);
    QCOMPARE(title, QStringLiteral("Print All Appointments (sorted by %1)").arg(caption));

    // One page per appointment, told apart by their places.
    QCOMPARE(PdfPageCount(file), 4);
    // Each appointment has its own place, so finding Place and a city on a page tells which
    // appointment the page holds; the order found must match the column's order.
    const QStringList places{"Zurich", "Bonn", "Aachen", "Munich"};
    const QStringList names{"beta", "Alpha", "delta", "Gamma"};
    QStringList printed;
    for (int page = 1; page <= 4; ++page) {
        const QString text = PdfText(file, page);
        for (int i = 0; i < places.size(); ++i)
            if (text.contains(QStringLiteral("Place ") + places[i]))
                printed << names[i];
    }
    QCOMPARE(printed, order);
    // The page's own sort and view come back.
    QCOMPARE(f.page().SortColumn(), -6);
    QVERIFY(!f.page().AllView());
    // With the all view off again, the page lists beta alone.
    QCOMPARE(f.rowNames(), QStringList{"beta"});
}

void TestAppointmentPrint::scheduleFromThePage() {
    AppointmentsFixture f(
        {MakeAppointment("Standup", Daily, "09:00", 1, 1, 1, 2024, {}, {}, 0, "Daily notes")});
    const QString file = pdf(QStringLiteral("week.pdf"));
    QString title;
    bool dialogAsExpected = false;
    // The first answer goes to the date range dialog: it records whether both dates default to
    // today and notes are ticked, then widens the range to Sunday 19 May and turns notes off.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* range = qobject_cast<TfrmSelectDateRange*>(dialog);
        if (!range)
            return 0;
        dialogAsExpected = range->windowTitle() == QStringLiteral("Select a date range") &&
                           range->lblDesc->text() ==
                               QStringLiteral("Print scheduled appointments, day by day :") &&
                           range->dtpStart->date() == QDate(2024, 5, 13) &&
                           range->dtpEnd->date() == QDate(2024, 5, 13) &&
                           range->cbCheckBox->isChecked() &&
                           range->cbCheckBox->text() == QStringLiteral("Include appointment notes");
        range->dtpEnd->setDate(QDate(2024, 5, 19));
        range->cbCheckBox->setChecked(false);
        return int(QDialog::Accepted);
    });
    // The second answer takes the print dialog that follows and writes its document to the PDF.
    DialogSeam::QueueAnswer([&](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return 0;
        title = frm->windowTitle();
        frm->Document().WritePdf(file);
        return 0;
    });
    f.page().btnPrintAppointmentsForDayClick();
    QVERIFY(dialogAsExpected);
    const QLocale locale = QLocale::system();
    QCOMPARE(title, QStringLiteral("Print all appointments between %1 and %2")
                        .arg(locale.toString(QDate(2024, 5, 13), QLocale::ShortFormat),
                             locale.toString(QDate(2024, 5, 19), QLocale::ShortFormat)));
    // 13 to 19 May inclusive is seven days, one page each, with Standup on every page and its
    // notes on none.
    QCOMPARE(PdfPageCount(file), 7);
    for (int page = 1; page <= 7; ++page) {
        const QString text = PdfText(file, page);
        QVERIFY(text.contains(QStringLiteral("Standup")));
        QVERIFY(!text.contains(QStringLiteral("Daily notes")));
    }
    // The chosen range is kept on the page as midnight of each end.
    QCOMPARE(f.page().ScheduleRangeStart, at("2024-05-13 00:00"));
    QCOMPARE(f.page().ScheduleRangeEnd, at("2024-05-19 00:00"));

    // Cancelled: nothing printed, the range forgotten.
    DialogSeam::QueueAnswer(QDialog::Rejected);
    f.page().btnPrintAppointmentsForDayClick();
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    QCOMPARE(f.page().ScheduleRangeStart, -1.0);
}

void TestAppointmentPrint::dateRangeDialog() {
    // Built directly, the dialog starts on the clock's date for both ends and hides the notes box.
    TfrmSelectDateRange range;
    QCOMPARE(range.dtpStart->date(), QDate(2024, 5, 13));
    QCOMPARE(range.dtpEnd->date(), QDate(2024, 5, 13));
    QVERIFY(range.cbCheckBox->isHidden());
    // A From past To moves To along.
    range.dtpStart->setDate(QDate(2024, 5, 20));
    QCOMPARE(range.dtpEnd->date(), QDate(2024, 5, 20));
    // To before From is refused, and the dialog stays.
    range.dtpEnd->setDate(QDate(2024, 5, 1));
    DialogSeam::ShownMessages().clear();
    // OK for the error message box that the refused range brings up.
    DialogSeam::QueueAnswer(QMessageBox::Ok);
    // The result is reset to 0 first, so a refused OK can be told apart from an accepted one.
    range.setResult(0);
    range.btnOkClick();
    QCOMPARE(range.result(), 0);
    QCOMPARE(DialogSeam::ShownMessages(),
             QStringList{"From date can not be after To date.\r\nPlease reselect."});
    range.dtpEnd->setDate(QDate(2024, 5, 21));
    range.btnOkClick();
    QCOMPARE(range.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestAppointmentPrint)
#include "tst_appointment_print.moc"
