// How long SIGTERM takes to end the organizer (every data file saved) while one connection
// floods it with show and hide messages, against the same without a flood. Each run starts a
// real organizer in a scratch data, settings and runtime folder.
//
//   dorvane_flood_bench [--runs N] [--sizes 0,199680,1048576] [--program PATH]
//
// Sizes are the bytes of "4024\n4025\n" pairs written on the connection before SIGTERM is sent
// (0: no flood); the clock runs from SIGTERM, once the whole flood is written. Prints the median
// and the slowest run per size, in milliseconds.

#include "shell/SingleInstance.h"
#include "storage/PreferenceStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int connectRaw(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

QString s_program = QStringLiteral(DORVANE_PROGRAM);

// One run: the milliseconds from SIGTERM to the organizer's end, or -1 when it failed.
double run(qint64 floodBytes) {
    QTemporaryDir root;
    for (const char* name : {"dorvane", "config", "runtime"})
        QDir(root.path()).mkpath(QLatin1String(name));
    QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DORVANE_HOME", QFile::encodeName(root.path() + QStringLiteral("/dorvane")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path() + QStringLiteral("/runtime")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        PreferenceStore store;
        store.SetProgramKey();
        store.WriteValue(QStringLiteral("ShowTips"), false);
        store.WriteValue(QStringLiteral("ConfWizard-100"), true);
        store.WriteValue(QStringLiteral("ShowSplash"), false);
    }

    QProcess organizer;
    organizer.setProcessChannelMode(QProcess::ForwardedChannels);
    organizer.start(s_program, {QStringLiteral("/MINIMIZE")});
    if (!organizer.waitForStarted(30000))
        return -1;
    int fd = -1;
    QDeadlineTimer ready(30000);
    while (fd < 0 && !ready.hasExpired()) {
        QThread::msleep(50);
        fd = connectRaw(SingleInstance::ServerPath());
    }
    if (fd < 0)
        return -1;

    std::atomic<qint64> sent{0};
    std::thread writer([fd, floodBytes, &sent] {
        const QByteArray pairs = QByteArray("4024\n4025\n").repeated(6554);
        while (sent < floodBytes) {
            const size_t size = size_t(qMin<qint64>(pairs.size(), floodBytes - sent));
            const ssize_t n = ::send(fd, pairs.constData(), size, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    });
    // The whole flood is written (the kernel took it, or the organizer read it).
    QDeadlineTimer written(120000);
    while (sent < floodBytes && !written.hasExpired())
        QThread::msleep(5);

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(organizer.processId()), SIGTERM);
    const bool ended = organizer.waitForFinished(120000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    ::shutdown(fd, SHUT_RDWR);
    writer.join();
    ::close(fd);
    if (!ended) {
        organizer.kill();
        organizer.waitForFinished();
        return -1;
    }
    if (organizer.exitStatus() != QProcess::NormalExit || organizer.exitCode() != 0) {
        std::fprintf(stderr, "the organizer ended %s with code %d after %.1f ms\n",
                     organizer.exitStatus() == QProcess::NormalExit ? "normally" : "by a crash",
                     organizer.exitCode(), ms);
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    std::vector<qint64> sizes = {0, 199680, 1 << 20};
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs")) {
            runs = qMax(1, arguments[++i].toInt());
        } else if (arguments[i] == QLatin1String("--program")) {
            s_program = arguments[++i];
        } else if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : arguments[++i].split(u','))
                sizes.push_back(size.toLongLong());
        }
    }
    std::printf("%-12s %12s %12s %6s\n", "flood bytes", "median ms", "slowest ms", "runs");
    for (qint64 size : sizes) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double ms = run(size);
            if (ms < 0) {
                std::fprintf(stderr, "run with %lld bytes failed\n", static_cast<long long>(size));
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-12lld %12.1f %12.1f %6d\n", static_cast<long long>(size),
                    times[times.size() / 2], times.back(), runs);
    }
    return 0;
}
