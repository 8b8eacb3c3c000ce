#include "NoteWindowRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/file.h>

namespace glimmet {

namespace {
const QString kEntrySuffix = QStringLiteral(".window");

// Every entry has the same length and is written in one go, so that a reader never sees half
// of one.
QByteArray entryText(QPoint place) {
    return QStringLiteral("%1 %2\n").arg(place.x(), 11).arg(place.y(), 11).toLatin1();
}
} // namespace

NoteWindowRecord::NoteWindowRecord(const QString& folder) : m_folder(folder) {
    if (!QDir(m_folder).exists())
        QDir().mkdir(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

NoteWindowRecord::~NoteWindowRecord() {
    // Gone from the folder before the lock goes, so that no one sees it unlocked and alive.
    if (!m_entryPath.isEmpty())
        QFile::remove(m_entryPath);
}

QString NoteWindowRecord::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/Glimmet");
}

std::unique_ptr<QLockFile> NoteWindowRecord::Lock() const {
    auto lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/placing.lock"));
    if (!lock->tryLock(2000))
        return nullptr;
    return lock;
}

QList<QPoint> NoteWindowRecord::OtherPlaces(bool holdingTheLock) const {
    QList<QPoint> places;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList({QLatin1Char('*') + kEntrySuffix}, QDir::Files);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (path == m_entryPath)
            continue;
        QFile entry(path);
        if (!entry.open(QIODevice::ReadOnly))
            continue;
        if (::flock(entry.handle(), LOCK_SH | LOCK_NB) == 0) {
            entry.close();
            if (holdingTheLock)
                QFile::remove(path);
            continue;
        }
        const QList<QByteArray> numbers = entry.readAll().simplified().split(' ');
        bool xRead = false, yRead = false;
        if (numbers.size() == 2) {
            const QPoint place(numbers[0].toInt(&xRead), numbers[1].toInt(&yRead));
            if (xRead && yRead)
                places << place;
        }
    }
    return places;
}

void NoteWindowRecord::Claim(QPoint place) {
    const QByteArray text = entryText(place);
    if (m_entry.isOpen()) {
        if (m_entry.seek(0) && m_entry.write(text) == text.size())
            m_entry.flush();
        return;
    }
    // Made under a name the others do not look at, locked and filled, and only then named as
    // an entry: a complete entry is always held.
    // A random part too: a reader that died may have left its file under the same number.
    static int windowsOfThisProcess = 0;
    const QString stem = QStringLiteral("%1-%2-%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++windowsOfThisProcess)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString making = m_folder + QStringLiteral("/.") + stem;
    const QString complete = m_folder + QLatin1Char('/') + stem + kEntrySuffix;
    m_entry.setFileName(making);
    if (!m_entry.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return;
    if (::flock(m_entry.handle(), LOCK_EX | LOCK_NB) != 0 || m_entry.write(text) != text.size() ||
        !m_entry.flush() || !QFile::rename(making, complete)) {
        m_entry.close();
        QFile::remove(making);
        return;
    }
    m_entryPath = complete;
}

} // namespace glimmet
