#pragma once

#include "sync/SyncResult.h"

#include <QString>

#include <optional>

// How --sync hands its sync to the organizer that runs and still learns the outcome: it leaves
// an empty request file in a folder of the user's runtime folder that only the user can enter,
// sends the SyncNow message, and waits for the organizer to write the result beside it.
namespace SyncHandOver {

QString Folder();
// A new request; empty when the folder cannot be written.
QString NewRequest();
// The running organizer: answers every waiting request with the result.
void AnswerAll(const SyncResult& result);
struct Answer {
    bool ok = false;
    QString text; // the result's summary
};

// The command: the answer to its request, or nothing when none came within timeoutMs.
// The request and its answer are removed either way.
std::optional<Answer> WaitForAnswer(const QString& request, int timeoutMs);

} // namespace SyncHandOver
