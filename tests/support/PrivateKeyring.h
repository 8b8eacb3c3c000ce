#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A desktop keyring of the test's own: a private D-Bus session with gnome-keyring's secret
// service, unlocked, its files in a temporary folder. The test's process talks to it from
// Start() on; both daemons end with the object, or with the test when it crashes.
class PrivateKeyring {
public:
    PrivateKeyring() = default;
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Empty when the daemons are installed, else what is missing (for QSKIP).
    static QString Missing();
    // false when the session or the keyring did not come up.
    bool Start();

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
};
