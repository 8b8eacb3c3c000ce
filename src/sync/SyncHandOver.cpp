/*
 * Implements a file exchange between a command and the running organizer in an owner-only folder.
 * NewRequest leaves an empty <uuid>.request file. AnswerAll writes a .answer file beside every
 * waiting request and deletes that request. WaitForAnswer polls for its own answer, reads it and
 * deletes both files.
 */
#include "sync/SyncHandOver.h"

#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>
#include <QUuid>

namespace {

const QString kRequest = QStringLiteral(".request");
const QString kAnswer = QStringLiteral(".answer");

QString answerOf(const QString& request) {
    // "x.request" becomes "x.answer"; the name must end in the request suffix.
    return request.chopped(kRequest.size()) + kAnswer;
}

} // namespace

namespace SyncHandOver {

QString Folder() {
    return SingleInstance::RuntimeFolder() + QStringLiteral("/Dorvane98-sync");
}

QString NewRequest() {
    const QString folder = Folder();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + kRequest);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return path;
}

void AnswerAll(const SyncResult& result) {
    const QDir folder(Folder());
    const QJsonObject answer{{QStringLiteral("ok"), result.ok},
                             {QStringLiteral("summary"), result.Summary()}};
    const QByteArray bytes = QJsonDocument(answer).toJson();
    for (const QString& name : folder.entryList({QLatin1Char('*') + kRequest}, QDir::Files)) {
        const QString request = folder.filePath(name);
        // QSaveFile writes a temporary file and renames it on commit, so a waiter that sees the
        // answer exist never reads half of it; the request stays if writing fails.
        QSaveFile file(answerOf(request));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            QFile::remove(request);
    }
}

std::optional<Answer> WaitForAnswer(const QString& request, int timeoutMs) {
    const QString answerPath = answerOf(request);
    QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(answerPath) && !deadline.hasExpired())
        QThread::msleep(100);
    // After the deadline the file is still tried once; a missing answer gives nothing.
    QFile answer(answerPath);
    std::optional<Answer> result;
    if (answer.open(QIODevice::ReadOnly)) {
        // An unparsable body gives an empty object, hence an answer with ok false and empty text
        // rather than nothing.
        const QJsonObject object = QJsonDocument::fromJson(answer.readAll()).object();
        result = Answer{object.value(QStringLiteral("ok")).toBool(),
                        object.value(QStringLiteral("summary")).toString()};
    }
    answer.remove();
    QFile::remove(request);
    return result;
}

} // namespace SyncHandOver
