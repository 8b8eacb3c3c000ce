#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data folder (DORVANE_HOME) and settings folder (XDG_CONFIG_HOME) for one test, removed
// afterwards. The previous values come back when it goes.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString dataFolder() const;     // ends in a slash
    QString settingsFile() const;   // the settings file the program reads
    QString path(const QString& name) const; // dataFolder() + name

    static QString fixture(const QString& name); // a file under tests/data
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);

private:
    QTemporaryDir m_root;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};
