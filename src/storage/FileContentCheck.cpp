/*
 * Compares a file with bytes fed in order: each Feed reads as many bytes from the file and
 * compares them, and Rest reads what follows. A failed open or any mismatch clears m_matches for
 * good.
 */
#include "storage/FileContentCheck.h"

#include <cstring>

FileContentCheck::FileContentCheck(const QString& path) : m_file(path) {
    m_matches = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool FileContentCheck::readNext(qsizetype count) {
    if (m_buffer.size() < count)
        m_buffer.resize(count);
    qsizetype done = 0;
    // QFile::read may return fewer bytes than asked, so this loops; 0 or -1 means end of file or
    // an error.
    while (done < count) {
        const qint64 n = m_file.read(m_buffer.data() + done, count - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void FileContentCheck::Feed(QByteArrayView bytes) {
    if (!m_matches || bytes.isEmpty())
        return;
    m_matches = readNext(bytes.size()) &&
                std::memcmp(m_buffer.constData(), bytes.data(), std::size_t(bytes.size())) == 0;
}

std::optional<QByteArray> FileContentCheck::Rest(qsizetype limit) {
    if (!m_matches)
        return std::nullopt;
    // One byte more than allowed tells a longer rest.
    QByteArray rest = m_file.read(limit + 1);
    if (rest.size() > limit)
        return std::nullopt;
    return rest;
}
