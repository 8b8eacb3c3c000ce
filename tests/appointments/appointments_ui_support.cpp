/*
 * Builds appointment records for the tests and a fixture that runs the Appointments page inside
 * its own TestOrganizer host. The constructor writes the given appointments into Appointments.dat
 * before any host exists, so the page reads them the way the program reads its file. open builds
 * the host, adds and loads the page, shows the window and switches to the Appointments page.
 * m_page points into the host, so every reset clears it first. The query helpers read the host's
 * data lists and the page's sorted rows, and select picks a row by clicking it.
 */
#include "appointments_ui_support.h"

#include "QuietStart.h"

#include "appointments/AppointmentFile.h"
#include "appointments/ReminderAlarm.h"
#include "appointments/ui/AppointmentRowModel.h"
#include "appointments/ui/TAppointmentsPage.h"
#include "pages/ui/ItemListModel.h"
#include "storage/DataFolder.h"

#include <QTreeView>
#include <QtTest>

// The time must be in "HH:mm" form. For example, "09:30" gives EncodeTime(9, 30) in Time and 30 in
// Minute. Minute is filled for every kind, not only Hourly.
TAppointment MakeAppointment(const QString& name, int kind, const QString& time, int day,
                             int weekDay, int month, int year, const QString& with,
                             const QString& where, double length, const QString& notes) {
    TAppointment a;
    a.Name = name;
    a.Type = quint8(kind);
    const QTime t = QTime::fromString(time, QStringLiteral("HH:mm"));
    a.Time = EncodeTime(t.hour(), t.minute());
    a.Minute = t.minute();
    a.Day = day;
    a.WeekDay = weekDay;
    a.Month = month;
    a.Year = year;
    a.WithWho = with;
    a.Where = where;
    a.Length = length;
    a.Description = notes;
    // Once keeps -1.0 as its start. Every repeating kind gets the same fixed StartFrom.
    a.StartFrom = kind == Once ? -1.0 : 45000;
    return a;
}

// Records without a UniqueID get sequential identifiers as eight upper-case hex digits. For
// example, the first blank one becomes "00000001" and the tenth "0000000A". Records that already
// have an identifier do not advance the counter.
AppointmentsFixture::AppointmentsFixture(const QList<TAppointment>& appointments) {
    TAppointmentList list;
    int n = 0;
    for (const TAppointment& appointment : appointments) {
        auto record = std::make_unique<TAppointment>(appointment);
        if (record->UniqueID.isEmpty())
            record->UniqueID = QStringLiteral("%1").arg(++n, 8, 16, QLatin1Char('0')).toUpper();
        // The identifier is copied out before std::move empties record.
        const QString id = record->UniqueID;
        list.append(id, std::move(record));
    }
    // The file is saved with empty name lists, so the page starts with no recent names.
    SaveAppointments(list, AppointmentNames(), DataFilePath(QStringLiteral("Appointments.dat")));
    open();
}

// m_page is cleared before the host is destroyed, because the page lives inside the host and the
// pointer would otherwise dangle.
AppointmentsFixture::~AppointmentsFixture() {
    m_page = nullptr;
    m_host.reset();
}

// The new host reads back the files that the old host saved when it was destroyed.
void AppointmentsFixture::Restart() {
    m_page = nullptr;
    m_host.reset();
    open();
}

void AppointmentsFixture::open() {
    m_host = std::make_unique<TestOrganizer>();
    m_page = &m_host->AddPage<TAppointmentsPage>();
    m_page->LoadView();
    frm().resize(900, 700);
    frm().show();
    m_host->ShowPage(PageHost::Appointments);
    // On a timeout this only warns, so the test still runs its own checks.
    if (!QTest::qWaitForWindowExposed(&frm()))
        qWarning("the page's window did not show");
}

const TAppointmentList& AppointmentsFixture::appointments() {
    return m_host->Data().AppointmentList;
}

const TAlarmList& AppointmentsFixture::alarms() {
    return m_host->Data().AlarmList;
}

QStringList AppointmentsFixture::rowNames() {
    QStringList names;
    for (const TAppointment* a : page().Rows())
        names << a->Name;
    return names;
}

// Walks the sorted model row by row, so the texts come out in display order.
QStringList AppointmentsFixture::column(int column) {
    QStringList texts;
    for (int row = 0; row < page().SortedRows->rowCount(); ++row)
        texts << page().CellText(row, column);
    return texts;
}

// A linear search of the host's store. It returns the first match, or nullptr when no appointment
// has that name.
TAppointment* AppointmentsFixture::appointment(const QString& name) {
    AppointmentStore& store = m_host->Data().AppointmentItems;
    for (int i = 0; i < store.Count(); ++i)
        if (store.At(i)->Name == name)
            return store.At(i);
    return nullptr;
}

const TAlarm* AppointmentsFixture::reminder(const QString& name) {
    const TAppointment* a = appointment(name);
    if (!a)
        return nullptr;
    // A negative index means no reminder matches.
    const int i = FindReminderAlarm(alarms(), *a);
    return i < 0 ? nullptr : &alarms().at(i);
}

void AppointmentsFixture::select(const QString& name) {
    QTreeView& view = *page().lvAppointments;
    // Maps the store record to its source model row and then to its sorted row. A negative result
    // fails the test, and QVERIFY2 then leaves this function early.
    const int row = page().SortedRows->RowOfSource(page().Model->RowOf(appointment(name)));
    QVERIFY2(row >= 0, qPrintable(name));
    // The click lands at the centre of the row's cell in column 2.
    const QRect rect = view.visualRect(page().SortedRows->index(row, 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(page().SelectedAppointment(), appointment(name));
}

QByteArray AppointmentsFixture::appointmentsFile() const {
    return TestEnvironment::readFile(DataFilePath(QStringLiteral("Appointments.dat")));
}

QByteArray AppointmentsFixture::alarmsFile() const {
    return TestEnvironment::readFile(DataFilePath(QStringLiteral("Alarms.dat")));
}
