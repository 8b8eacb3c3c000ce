#include "tasks/TaskFile.h"

#include "storage/IniEncoding.h"
#include "storage/IniFileBuilder.h"
#include "storage/ItemFileIO.h"
#include "storage/UniqueId.h"

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("Task");
const QString kInCharge = QStringLiteral("InCharge");
const QString kCategories = QStringLiteral("Categories");

// The list's text is split at CR LF, CR or LF; a last line break ends the last line.
QStringList SplitLines(const QString& text) {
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
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

std::unique_ptr<TTask> ReadTask(const TIniFile32& ini, const QString& s, bool& hasName) {
    auto task = std::make_unique<TTask>();
    TTask& t = *task;
    hasName = ReadText(ini, s, QStringLiteral("Name"), t.Name);
    t.Description = ReadText(ini, s, QStringLiteral("Description"));
    t.Priority = ini.ReadInteger(s, QStringLiteral("Priority"), 2);
    // The record holds 0..255; a hand-edited value beyond is clamped, not wrapped.
    t.Completed = quint8(std::clamp(ini.ReadInteger(s, QStringLiteral("Completed"), 0), 0, 255));
    t.EstDays = ini.ReadInteger(s, QStringLiteral("EstDays"), 0);
    t.EstTime = ReadFloat(ini, s, QStringLiteral("EstTime"), QStringLiteral("0"), 0);
    t.AccuTime = ReadFloat(ini, s, QStringLiteral("AccuTime"), QStringLiteral("0"), 0);
    t.Expanded = ini.ReadBool(s, QStringLiteral("Expanded"), true);
    t.DueDate = ReadFloat(ini, s, QStringLiteral("DueDate"), QStringLiteral("0"), 0);
    t.Category = ReadText(ini, s, QStringLiteral("Category"));
    t.InCharge = ReadText(ini, s, QStringLiteral("InCharge"));
    t.UniqueID = ini.ReadString(s, QStringLiteral("UniqueID"), MissingText());
    const QString parent = ini.ReadString(s, QStringLiteral("ParentID"), MissingText());
    t.ParentID = parent == MissingText() ? QString() : parent;
    t.SubTasks = SplitLines(ReadText(ini, s, QStringLiteral("SubTasks")));
    return task;
}

void WriteTask(IniFileBuilder& ini, const QString& s, const TTask& t) {
    ini.WriteString(s, QStringLiteral("UniqueID"), t.UniqueID);
    ini.WriteText(s, QStringLiteral("Name"), t.Name);
    ini.WriteText(s, QStringLiteral("Description"), t.Description);
    ini.WriteInteger(s, QStringLiteral("Priority"), t.Priority);
    ini.WriteInteger(s, QStringLiteral("Completed"), t.Completed);
    ini.WriteInteger(s, QStringLiteral("EstDays"), t.EstDays);
    ini.WriteFloat(s, QStringLiteral("EstTime"), FractionOf(t.EstTime));
    ini.WriteFloat(s, QStringLiteral("AccuTime"), FractionOf(t.AccuTime));
    ini.WriteBool(s, QStringLiteral("Expanded"), t.Expanded);
    ini.WriteFloat(s, QStringLiteral("DueDate"), t.DueDate);
    ini.WriteText(s, QStringLiteral("InCharge"), t.InCharge);
    ini.WriteText(s, QStringLiteral("Category"), t.Category);
    ini.WriteString(s, QStringLiteral("ParentID"), t.ParentID);
    ini.WriteText(s, QStringLiteral("SubTasks"), JoinLines(t.SubTasks));
}

} // namespace

void ReadTasks(const TIniFile32& ini, TTaskList& list, TaskNames& names) {
    names.InChargeNames = ReadNameList(ini, kInCharge, kMaxNames);
    names.CategoryNames = ReadNameList(ini, kCategories, kMaxNames);
    const int count = RecordSectionCount(ini, kPrefix);
    for (int n = 1; n <= count; ++n) {
        bool hasName = false;
        std::unique_ptr<TTask> task = ReadTask(ini, kPrefix + QString::number(n), hasName);
        if (task->UniqueID == MissingText())
            task->UniqueID = NewUniqueID(list);
        if (hasName) {
            const QString id = task->UniqueID;
            list.append(id, std::move(task));
        }
    }
}

void LoadTasks(TTaskList& list, TaskNames& names, const QString& path) {
    auto ini = OpenForLoad(path);
    ReadTasks(*ini, list, names);
    FinishLoad(*ini);
}

void SaveTasks(const TTaskList& list, const TaskNames& names, const QString& path) {
    auto ini = OpenForSave(path);
    WriteNameList(*ini, kInCharge, names.InChargeNames, kMaxNames);
    WriteNameList(*ini, kCategories, names.CategoryNames, kMaxNames);
    ini->WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), list.count());
    for (int i = 0; i < list.count(); ++i)
        WriteTask(*ini, kPrefix + QString::number(i + 1), list.at(i));
    FinishSave(*ini);
}
