/*
 * Read, Write and Remove each build a QtKeychain job under the application title as service name,
 * set the caller's key and pass it to runJob. runJob waits for whichever comes first, the job's
 * finished signal or a 60-second timer. It calls done exactly once, and not at all once context is
 * destroyed. A time-out hands done a null job, so each handler checks timedOut before it touches
 * the job. keyringError turns either case into a message.
 */
#include "storage/ui/Keyring.h"

#include "storage/SharedHelpers.h"

#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// A keyring may ask the user to unlock it first, so it gets a while before it counts as gone.
constexpr int kKeyringTimeoutMs = 60000;

// Runs job and hands its end (or the time-out) to done, once.
void runJob(QKeychain::Job* job, QObject* context,
            std::function<void(QKeychain::Job* job, bool timedOut)> done) {
    // Shared by both lambdas, so whichever of the finish and the time-out fires first wins and the
    // other is ignored.
    auto answered = std::make_shared<bool>(false);
    // QPointer turns null when context is destroyed, so a late answer is dropped rather than sent
    // to a dead object.
    QPointer<QObject> guard(context);
    auto deliver = [answered, guard, done](QKeychain::Job* finished, bool timedOut) {
        if (*answered || !guard)
            return;
        *answered = true;
        done(finished, timedOut);
    };
    // The job deletes itself after it finishes. A job that outlives the time-out still runs on,
    // and its late finish is then ignored.
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text copy
    // Using context as the receiver runs the handler on context's thread and drops it when context
    // goes.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [deliver](QKeychain::Job* finished) { deliver(finished, false); });
    // The job is null here, which is why every caller checks timedOut first.
    QTimer::singleShot(kKeyringTimeoutMs, context, [deliver] { deliver(nullptr, true); });
    job->start();
}

QString keyringError(QKeychain::Job* job, bool timedOut) {
    if (timedOut)
        return QStringLiteral("the desktop keyring does not answer");
    // Only reached when the job finished, so job is not null.
    return job->errorString();
}

} // namespace

namespace Keyring {

void Read(const QString& key, QObject* context, std::function<void(const Result&)> done) {
    auto* job = new QKeychain::ReadPasswordJob(ApplicationTitle());
    job->setKey(key);
    runJob(job, context, [done](QKeychain::Job* finished, bool timedOut) {
        Result result;
        // status keeps its default of Failed in the last branch, so only error is set there.
        if (!timedOut && finished->error() == QKeychain::NoError) {
            result.status = Result::Found;
            // The cast holds because finished is the ReadPasswordJob created just above.
            result.password = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
        } else if (!timedOut && finished->error() == QKeychain::EntryNotFound) {
            result.status = Result::NotFound;
        } else {
            result.error = keyringError(finished, timedOut);
        }
        done(result);
    });
}

void Write(const QString& key, const QString& password, QObject* context,
           std::function<void(const QString& error)> done) {
    auto* job = new QKeychain::WritePasswordJob(ApplicationTitle());
    job->setKey(key);
    job->setTextData(password);
    runJob(job, context, [done](QKeychain::Job* finished, bool timedOut) {
        done(!timedOut && finished->error() == QKeychain::NoError
                 ? QString()
                 : keyringError(finished, timedOut));
    });
}

void Remove(const QString& key, QObject* context, std::function<void(const QString& error)> done) {
    auto* job = new QKeychain::DeletePasswordJob(ApplicationTitle());
    job->setKey(key);
    runJob(job, context, [done](QKeychain::Job* finished, bool timedOut) {
        // EntryNotFound counts as success, so Remove can be repeated.
        const bool gone = !timedOut && (finished->error() == QKeychain::NoError ||
                                        finished->error() == QKeychain::EntryNotFound);
        done(gone ? QString() : keyringError(finished, timedOut));
    });
}

} // namespace Keyring
