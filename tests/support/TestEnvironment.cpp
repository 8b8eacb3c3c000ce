/*
 * Gives one test its own data and settings folders by pointing DORVANE_HOME and XDG_CONFIG_HOME
 * into a temporary directory, and restores the earlier values on destruction. The path helpers are
 * built on dataFolder(). The static helpers read and write whole files.
 */
#include "TestEnvironment.h"

#include "storage/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

TestEnvironment::TestEnvironment()
    : m_oldHome(qgetenv("DORVANE_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
    QDir(m_root.path()).mkpath(QStringLiteral("data"));
    QDir(m_root.path()).mkpath(QStringLiteral("config"));
    qputenv("DORVANE_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + QStringLiteral("/config")));
}

TestEnvironment::~TestEnvironment() {
    // The captured values are restored in the destructor body, before m_root's own destructor
    // removes the folders.
    qputenv("DORVANE_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestEnvironment::dataFolder() const { return m_root.path() + QStringLiteral("/data/"); }

// Taken from PreferenceStore rather than built from m_root.
QString TestEnvironment::settingsFile() const { return PreferenceStore::SettingsFilePath(); }

QString TestEnvironment::path(const QString& name) const { return dataFolder() + name; }

QString TestEnvironment::fixture(const QString& name) {
    // DORVANE_TEST_DATA must be a string literal, since it is joined with "/" at compile time.
    return QStringLiteral(DORVANE_TEST_DATA "/") + name;
}

QByteArray TestEnvironment::readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TestEnvironment::writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On failure QVERIFY2 and QCOMPARE record it and return from this void function, so nothing is
    // written after a failed open, and a short write fails the comparison.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}
