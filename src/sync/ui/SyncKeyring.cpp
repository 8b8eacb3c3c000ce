#include "sync/ui/SyncKeyring.h"

#include "storage/SharedHelpers.h"
#include "sync/SyncPassword.h"

#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// A keyring may ask the user to unlock it first, so it gets a while before it counts as gone.
constexpr int kKeyringTimeoutMs = 60000;

void runJob(QKeychain::Job* job, QObject* context,
            std::function<void(QKeychain::Job* job, bool timedOut)> done) {
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    auto deliver = [answered, guard, done](QKeychain::Job* finished, bool timedOut) {
        if (*answered || !guard)
            return;
        *answered = true;
        done(finished, timedOut);
    };
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text copy
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [deliver](QKeychain::Job* finished) { deliver(finished, false); });
    QTimer::singleShot(kKeyringTimeoutMs, context, [deliver] { deliver(nullptr, true); });
    job->start();
}

QString keyringError(QKeychain::Job* job, bool timedOut) {
    return timedOut ? QStringLiteral("the desktop keyring does not answer") : job->errorString();
}

} // namespace

namespace SyncKeyring {

void Install() {
    SyncPassword::Install([](const QString& url, const QString& user, QObject* context,
                             SyncPassword::Result done) {
        auto* job = new QKeychain::ReadPasswordJob(ApplicationTitle());
        job->setKey(SyncPassword::Key(url, user));
        runJob(job, context, [done](QKeychain::Job* finished, bool timedOut) {
            if (!timedOut && finished->error() == QKeychain::NoError)
                done(true, static_cast<QKeychain::ReadPasswordJob*>(finished)->textData(), {});
            else if (!timedOut && finished->error() == QKeychain::EntryNotFound)
                done(false, {},
                     QStringLiteral("no sync password is in the keyring (View > Sync settings)"));
            else
                done(false, {},
                     QStringLiteral("the sync password cannot be read from the keyring: %1")
                         .arg(keyringError(finished, timedOut)));
        });
    });
}

void WritePassword(const QString& url, const QString& user, const QString& password,
                   QObject* context, std::function<void(const QString& error)> done) {
    auto* job = new QKeychain::WritePasswordJob(ApplicationTitle());
    job->setKey(SyncPassword::Key(url, user));
    job->setTextData(password);
    runJob(job, context, [done](QKeychain::Job* finished, bool timedOut) {
        done(!timedOut && finished->error() == QKeychain::NoError
                 ? QString()
                 : keyringError(finished, timedOut));
    });
}

} // namespace SyncKeyring
