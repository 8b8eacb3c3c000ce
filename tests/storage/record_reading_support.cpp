/*
 * Cross-checks two readers of the same data file bytes. For each record kind, CheckKind reads the
 * buffer once with the format's one-pass reader and once key by key through the TIniFile32 engine.
 * It then compares the records, the name lists, the bytes of the load's rewrite, and a save, read
 * and save round trip. CheckRecordReading runs this for all four kinds and reports the first
 * disagreement. CheckEngine separately checks that engine writes read back and that its written
 * text parses again to itself.
 */
#include "record_reading_support.h"

#include "alarms/AlarmFile.h"
#include "appointments/AppointmentFile.h"
#include "notes/NoteFile.h"
#include "storage/DataFileBytes.h"
#include "storage/IniFile32.h"
#include "storage/UniqueId.h"
#include "tasks/TaskFile.h"

#include <QStringList>

namespace {

template <class Record>
QString Compare(const ItemList<Record>& onePass, const ItemList<Record>& engine) {
    if (onePass.count() != engine.count())
        return QStringLiteral("%1 records in one pass, %2 through the engine")
            .arg(onePass.count())
            .arg(engine.count());
    for (int i = 0; i < onePass.count(); ++i) {
        if (onePass.idAt(i) != engine.idAt(i))
            return QStringLiteral("record %1: identifier %2 against %3")
                .arg(i)
                .arg(onePass.idAt(i), engine.idAt(i));
        // Record contents are compared with the record type's ==, and the message names the
        // one-pass record.
        if (!(onePass.at(i) == engine.at(i)))
            return QStringLiteral("record %1 (%2) differs").arg(i).arg(onePass.at(i).Name);
    }
    return QString();
}

template <class Record>
QString CheckKind(const QString& kind, const RecordFile<Record>& format,
                  const DataFileBytes& file) {
    // Both reads are seeded with the same value, so any identifiers made while reading come out in
    // the same sequence. Without the second SeedUniqueIDs the engine read would continue the
    // sequence and its identifiers would differ.
    constexpr quint32 seed = 1998;
    ItemList<Record> onePass;
    QList<QStringList> onePassNames;
    // Filled by the one-pass read and used later by LoadRewriteBytes to produce the rewrite
    // without the engine.
    IniLayout layout;
    SeedUniqueIDs(seed);
    format.Read(file, onePass, onePassNames, &layout);

    ItemList<Record> engine;
    QList<QStringList> engineNames;
    const TIniFile32 ini(file);
    SeedUniqueIDs(seed);
    format.ReadThroughEngine(ini, engine, engineNames);

    QString failure = Compare(onePass, engine);
    if (failure.isEmpty() && onePassNames != engineNames)
        failure = QStringLiteral("the name lists differ");
    // Reached only when records and names agree. The engine's own rewrite is imitated by writing
    // the FlushCache key into a fresh TIniFile32 over the original bytes, and the one-pass rewrite
    // must match it byte for byte.
    if (failure.isEmpty()) {
        TIniFile32 rewritten(file);
        rewritten.WriteString(QStringLiteral("FlushCache"), QStringLiteral("Flush"),
                              QStringLiteral("Flush"));
        if (LoadRewriteBytes(file, layout) != rewritten.Bytes())
            failure = QStringLiteral("the load's rewrite is not what the engine writes");
    }
    if (failure.isEmpty()) {
        // Saves the one-pass records, reads those bytes back through DataFileFromBytes and saves
        // again. Any problem the reader reports, or any byte that differs between the two saves,
        // is a failure.
        const QByteArray saved = format.SaveBytes(onePass, onePassNames);
        ItemList<Record> again;
        QList<QStringList> againNames;
        const QStringList problems = format.Read(
            DataFileFromBytes(QStringLiteral("/nonexistent/saved.dat"), saved), again, againNames);
        if (!problems.isEmpty())
            failure = QStringLiteral("a saved file reads with problems: ") + problems.join(u';');
        else if (format.SaveBytes(again, againNames) != saved)
            failure = QStringLiteral("saved, read and saved again, the bytes differ");
    }
    // An empty result stays empty so the caller's isEmpty test works; otherwise the kind is put in
    // front, as in "Tasks: the name lists differ".
    return failure.isEmpty() ? failure : kind + QStringLiteral(": ") + failure;
}

} // namespace

QString CheckRecordReading(const QByteArray& bytes) {
    const DataFileBytes file = DataFileFromBytes(QStringLiteral("/nonexistent/data.dat"), bytes);
    // The braced list is built before the loop starts, so all four checks run every time. The loop
    // then returns the first non-empty result in the order Alarms, Tasks, Appointments, Notes.
    for (const QString& failure :
         {CheckKind(QStringLiteral("Alarms"), AlarmFile(), file),
          CheckKind(QStringLiteral("Tasks"), TaskFile(), file),
          CheckKind(QStringLiteral("Appointments"), AppointmentFile(), file),
          CheckKind(QStringLiteral("Notes"), NoteFile(), file)}) {
        if (!failure.isEmpty())
            return failure;
    }
    return QString();
}

QString CheckEngine(const QByteArray& bytes) {
    TIniFile32 ini(DataFileFromBytes(QStringLiteral("/nonexistent/engine.dat"), bytes));
    // A write into the first section the file has, one into a new section, and one of a key the
    // file already holds.
    const QString first = QStringLiteral("General");
    // The leading and trailing blanks test trimming: the read must return value.trimmed(), which
    // is the text with its inner quotes kept and the outer blanks gone.
    const QString value = QStringLiteral(" new \"value\" ");
    ini.WriteString(first, QStringLiteral("Count"), value);
    ini.WriteString(QStringLiteral("Added"), QStringLiteral("Key"), QStringLiteral("x"));
    ini.WriteInteger(QStringLiteral("Alarm1"), QStringLiteral("Name"), -42);
    if (ini.ReadString(first, QStringLiteral("Count"), QString()) != value.trimmed())
        return QStringLiteral("a written value does not read back");
    // The section is read as "alarm1" after being written as "Alarm1", so section lookup must
    // ignore letter case. The loop below asks for "ALARM1" for the same reason.
    if (ini.ReadInteger(QStringLiteral("alarm1"), QStringLiteral("Name"), 0) != -42)
        return QStringLiteral("a written integer does not read back");
    const QByteArray written = ini.Bytes();
    // A second engine built from the written bytes must give back the same bytes, apart from a
    // leading byte order mark.
    const TIniFile32 again(DataFileFromBytes(QStringLiteral("/nonexistent/again.dat"), written));
    // A byte order mark at the start is dropped when read, whichever line it begins.
    const QByteArray kept = written.startsWith("\xEF\xBB\xBF") ? written.mid(3) : written;
    if (again.Bytes() != kept)
        return QStringLiteral("the written text does not read back as itself");
    for (const auto& [section, key] :
         {std::pair{first, QStringLiteral("Count")}, std::pair{QStringLiteral("Added"), QStringLiteral("Key")},
          std::pair{QStringLiteral("ALARM1"), QStringLiteral("Name")}}) {
        // Both engines use "?" as the default, so a key present in one and missing in the other
        // shows up as a mismatch.
        if (again.ReadString(section, key, QStringLiteral("?")) !=
            ini.ReadString(section, key, QStringLiteral("?")))
            return QStringLiteral("%1/%2 reads otherwise from the written text").arg(section, key);
    }
    return QString();
}
