/*
 * Describes Tasks.dat for the generic record file: a field table that reads and writes each TTask
 * member under its key, plus the two name lists. LoadTasks and SaveTasks pass the lists by
 * position in kNameLists order, in-charge names first and then departments.
 */
#include "tasks/TaskFile.h"

#include "storage/IniEncoding.h"

#include <algorithm>

namespace {

using namespace RecordFields;
using Context = RecordReadContext;

// The list's text is split at CR LF, CR or LF; a last line break ends the last line.
QStringList SplitLines(const QString& text) {
    // Example: "a\r\rb\n" gives "a", "", "b"; an empty text gives no lines.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        if (end < size && text[end] == u'\r')
            ++end;
        if (end < size && text[end] == u'\n')
            ++end;
        start = end;
    }
    return lines;
}

QString JoinLines(const QStringList& lines) {
    // Every line, the last included, gets CR LF, so {"x", "y"} becomes "x\r\ny\r\n", which
    // SplitLines turns back into two lines.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// EstTime and AccuTime keep only their fraction of a day in the file.
template <double TTask::*member>
constexpr RecordField<TTask> DayFraction(QLatin1StringView key) {
    // Reading keeps the parsed value whole and only writing cuts it to its fraction, so 1.25 is
    // read as 1.25 but saved as 0.25.
    return {key,
            [](TTask& t, QByteArrayView v, const Context&) { t.*member = IniTextToFloat(v, 0.0); },
            [](IniFileBuilder& w, const TTask& t) { w.Float(FractionOf(t.*member)); }};
}

constexpr std::array<RecordField<TTask>, 14> kFields{{
    Plain<TTask, &TTask::UniqueID>(QLatin1StringView("UniqueID")),
    Text<TTask, &TTask::Name>(QLatin1StringView("Name")),
    Text<TTask, &TTask::Description>(QLatin1StringView("Description")),
    Integer<TTask, &TTask::Priority, 2>(QLatin1StringView("Priority")),
    {QLatin1StringView("Completed"),
     [](TTask& t, QByteArrayView v, const Context&) {
         // The record holds 0..255; a hand-edited value beyond is clamped, not wrapped.
         t.Completed = quint8(std::clamp(IniTextToInteger(v, 0), 0, 255));
     },
     [](IniFileBuilder& w, const TTask& t) { w.Integer(t.Completed); }},
    Integer<TTask, &TTask::EstDays, 0>(QLatin1StringView("EstDays")),
    DayFraction<&TTask::EstTime>(QLatin1StringView("EstTime")),
    DayFraction<&TTask::AccuTime>(QLatin1StringView("AccuTime")),
    Bool<TTask, &TTask::Expanded, true>(QLatin1StringView("Expanded")),
    {QLatin1StringView("DueDate"),
     [](TTask& t, QByteArrayView v, const Context&) { t.DueDate = IniTextToFloat(v, 0.0); },
     [](IniFileBuilder& w, const TTask& t) { w.Float(t.DueDate); }},
    Text<TTask, &TTask::InCharge>(QLatin1StringView("InCharge")),
    Text<TTask, &TTask::Category>(QLatin1StringView("Category")),
    Plain<TTask, &TTask::ParentID>(QLatin1StringView("ParentID")),
    {QLatin1StringView("SubTasks"),
     [](TTask& t, QByteArrayView v, const Context&) {
         // An empty value is an empty list, without decoding.
         t.SubTasks = v.isEmpty() ? QStringList() : SplitLines(DecodeIniString(v));
     },
     [](IniFileBuilder& w, const TTask& t) { w.Text(JoinLines(t.SubTasks)); }},
}};

constexpr std::array<QLatin1StringView, 2> kNameLists{QLatin1StringView("InCharge"),
                                                      QLatin1StringView("Categories")};

constexpr RecordFormat<TTask> kFormat{QLatin1StringView("Task"), kFields, kNameLists};

} // namespace

RecordFile<TTask> TaskFile() {
    return RecordFile<TTask>(kFormat);
}

void LoadTasks(TTaskList& list, TaskNames& names, const QString& path) {
    QList<QStringList> lists;
    try {
        TaskFile().Load(path, list, lists);
    } catch (...) {
        // When loading fails, names still receives the lists read before the error, and value()
        // gives an empty list for any not reached; the exception then goes on to the caller.
        names = {lists.value(0), lists.value(1)};
        throw;
    }
    names = {lists.value(0), lists.value(1)};
}

void SaveTasks(const TTaskList& list, const TaskNames& names, const QString& path) {
    // The braces list the names in kNameLists order.
    TaskFile().Save(path, list, {names.InChargeNames, names.CategoryNames});
}
