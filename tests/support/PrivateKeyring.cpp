/*
 * Starts a private dbus-daemon session bus and a gnome-keyring-daemon attached to it, then waits
 * until the secret service name appears on that bus. Start() sets DBUS_SESSION_BUS_ADDRESS in this
 * process, so later session-bus connections here reach the private bus. The keyring gets HOME and
 * XDG folders inside the object's temporary directory. The destructor stops the keyring before the
 * bus.
 */
#include "PrivateKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

QString PrivateKeyring::Missing() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon and gnome-keyring-daemon are needed for a keyring of "
                              "our own");
    return {};
}

bool PrivateKeyring::Start() {
    for (QProcess* process : {&m_bus, &m_keyring})
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_bus.start(QStringLiteral("dbus-daemon"),
                {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    // --print-address=1 writes the bus address to standard output, so the first line read is that
    // address.
    if (!m_bus.waitForStarted(10000) || !m_bus.waitForReadyRead(10000))
        return false;
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty())
        return false;
    // Set before sessionBus() is first called below, so that connection goes to the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    const QString home = m_home.path();
    QDir(home).mkpath(QStringLiteral("data"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    // The runtime folder is made owner-only, as the XDG base directory specification requires of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    m_keyring.setProcessEnvironment(environment);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {"--foreground", "--unlock", "--components=secrets"});
    if (!m_keyring.waitForStarted(10000))
        return false;
    // The password that unlocks the new login keyring, on standard input.
    m_keyring.write("keyring-for-tests");
    // Closing standard input marks the end of the password that --unlock reads.
    m_keyring.closeWriteChannel();

    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDeadlineTimer deadline(20000);
    // Polls every 100 ms for up to 20 seconds; qWait keeps events flowing between checks.
    while (!deadline.hasExpired()) {
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return true;
        QTest::qWait(100);
    }
    return false;
}

PrivateKeyring::~PrivateKeyring() {
    // The keyring goes before the bus it is connected to; each gets 5 seconds after SIGTERM before
    // it is killed.
    for (QProcess* process : {&m_keyring, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}
