#include "storage/SharedHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AddTrailingBackslash(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString GetFileVersionText(const QString& filePath) {
    if (!filePath.isEmpty()) {
        const QString self = QCoreApplication::applicationFilePath();
        if (self.isEmpty() || QFileInfo(filePath).canonicalFilePath() != QFileInfo(self).canonicalFilePath())
            return QString();
    }
    return QStringLiteral(DORVANE_VERSION);
}

const QString& ApplicationTitle() {
    static const QString title = QStringLiteral("Corvath Dorvane 98");
    return title;
}
