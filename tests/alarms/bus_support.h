#pragma once

// A private D-Bus daemon for one test program, started and ended by the test: its address goes
// into DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS before anything connects, so the
// program's session and system buses are this daemon and never the machine's.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace alarms_test {

class PrivateBus {
public:
    // False when dbus-daemon is missing or does not start.
    bool start() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_folder.isValid())
            return false;
        m_daemon.start(daemon, {QStringLiteral("--session"),
                                QStringLiteral("--address=unix:path=") + m_folder.path() +
                                    QStringLiteral("/bus"),
                                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        while (!m_daemon.canReadLine())
            if (!m_daemon.waitForReadyRead(5000))
                return false;
        m_address = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address);
        return !m_address.isEmpty();
    }
    ~PrivateBus() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(3000);
        }
    }
    QString address() const { return QString::fromUtf8(m_address); }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QByteArray m_address;
};

} // namespace alarms_test
