#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <optional>

// Compares a file with bytes fed a block at a time as they are made, reading the file alongside:
// neither side of a large file is ever held whole (a fresh page of memory every 4 KiB can cost
// more than reading or formatting what goes in it).
class FileContentCheck {
public:
    explicit FileContentCheck(const QString& path);

    // Compares bytes with the file's next ones; once something differed, does nothing.
    void Feed(QByteArrayView bytes);
    // Whether everything fed so far is what the file holds there. A file that cannot be read
    // holds nothing that matches.
    bool Matches() const { return m_matches; }
    // What the file holds after what was fed, when that is at most limit bytes; nullopt when
    // there is more, or when something fed did not match.
    std::optional<QByteArray> Rest(qsizetype limit);

private:
    // Reads the file's next bytes into m_buffer; false when fewer than count are left.
    bool readNext(qsizetype count);

    QFile m_file;
    QByteArray m_buffer;
    bool m_matches = false;
};
