/*
 * Small helpers for folder paths, the program's version text, the shared title and splitting
 * stored text into lines; each works only on its arguments, and the title is one static string
 * built on first use.
 */
#include "storage/SharedHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AddTrailingBackslash(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString GetFileVersionText(const QString& filePath) {
    // An empty path stands for this program; any other path gets the version only if it resolves
    // to the running executable, with links and relative forms compared as canonical paths.
    if (!filePath.isEmpty()) {
        const QString self = QCoreApplication::applicationFilePath();
        if (self.isEmpty() ||
            QFileInfo(filePath).canonicalFilePath() != QFileInfo(self).canonicalFilePath())
            return QString();
    }
    return QStringLiteral(DORVANE_VERSION);
}

const QString& ApplicationTitle() {
    static const QString title = QStringLiteral("Corvath Dorvane 98");
    return title;
}

QStringList SplitAtLinePairs(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    // Pairs are matched left to right and each match skips both characters, so "\n\r\n" gives ""
    // and then "\n", and "a\r\n" gives "a" and "".
    while (i + 1 < text.size()) {
        const QChar c = text[i];
        const QChar next = text[i + 1];
        if ((c == u'\r' && next == u'\n') || (c == u'\n' && next == u'\r')) {
            lines << text.mid(start, i - start);
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    // The tail after the last pair is always added, so even empty text yields one entry.
    lines << text.mid(start);
    return lines;
}
