/*
 * Maps each OrganizerData kind to its file path and its in-memory list, so a test can point every
 * kind's file into its own folder and read back what was loaded.
 */
#include "OrganizerFiles.h"

#include "TestEnvironment.h"

// Every kind not listed, News among them, falls to the news path; returning a reference lets
// callers assign through it.
QString& PathOf(OrganizerData& data, OrganizerData::Kind kind) {
    switch (kind) {
    case OrganizerData::Tasks:
        return data.TaskFilePath;
    case OrganizerData::Appointments:
        return data.AppointmentFilePath;
    case OrganizerData::Notes:
        return data.NoteFilePath;
    case OrganizerData::Alarms:
        return data.AlarmFilePath;
    default:
        return data.NewsFilePath;
    }
}

void UseDataFolder(OrganizerData& data, const TestEnvironment& env) {
    // Kinds are reached by casting the indices 0 to KindCount-1, so this covers exactly the kinds
    // numbered in that range.
    for (int k = 0; k < OrganizerData::KindCount; ++k) {
        const auto kind = OrganizerData::Kind(k);
        PathOf(data, kind) = env.path(OrganizerData::FileName(kind));
    }
}

QStringList NamesOf(const OrganizerData& data, OrganizerData::Kind kind) {
    QStringList names;
    // Generic, so one lambda serves every list type that has count(), at() and items with a Name.
    const auto collect = [&names](const auto& list) {
        for (int i = 0; i < list.count(); ++i)
            names << list.at(i).Name;
    };
    switch (kind) {
    case OrganizerData::Tasks:
        collect(data.TaskList);
        break;
    case OrganizerData::Appointments:
        collect(data.AppointmentList);
        break;
    case OrganizerData::Notes:
        collect(data.NoteList);
        break;
    case OrganizerData::Alarms:
        collect(data.AlarmList);
        break;
    // News keeps addresses rather than named items, so its URL list is copied whole.
    default:
        names = data.NewsList.URLs;
    }
    return names;
}
