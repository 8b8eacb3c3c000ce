#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A real web server for one test: Python's http.server on 127.0.0.1 and a free port, serving a
// folder of the test's own files, stopped when the object goes.
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();

    // Writes a file into the served folder.
    void addFile(const QString& name, const QByteArray& bytes);
    // Starts the server and waits until it listens; false with errorText() on failure.
    bool start();
    QString errorText() const { return m_error; }
    QUrl url(const QString& name) const;
    // The paths asked for so far ("/a.html"), oldest first.
    QStringList requests();

private:
    QTemporaryDir m_root;
    QProcess m_process;
    QByteArray m_log;
    int m_port = 0;
    QString m_error;
};
