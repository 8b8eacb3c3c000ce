/*
 * Loads and saves the recipient history as numbered "EMail" keys under the "History" section, with
 * a "Count" key giving how many there are. Loading passes over empty entries and stops at
 * kMaxEMailHistory texts. Saving numbers the non-empty texts from 1 with no gaps, writes Count
 * after them and then finishes the save.
 */
#include "mail/EMailHistory.h"

#include "storage/AtomicFile.h"
#include "storage/DataFileError.h"
#include "storage/IniEncoding.h"
#include "storage/ItemFileIO.h"

#include <QDir>

namespace {
const QString kHistory = QStringLiteral("History");
const QString kCount = QStringLiteral("Count");
const QString kEntry = QStringLiteral("EMail");
} // namespace

QStringList LoadEMailHistory(const QString& path) {
    RemoveSaveLeftovers({path});
    auto ini = OpenForLoad(path);
    const int count = NumberedKeyCount(*ini, kHistory, kCount, kHistory, kEntry);
    QStringList history;
    // The loop ends at the stored count or at 100 texts, whichever comes first; an entry that
    // cannot be read or is empty is dropped without shifting the ones after it.
    for (int n = 1; n <= count && history.size() < kMaxEMailHistory; ++n) {
        QString text;
        if (ReadText(*ini, kHistory, kEntry + QString::number(n), text) && !text.isEmpty())
            history.append(text);
    }
    FinishLoad(*ini);
    return history;
}

void SaveEMailHistory(const QStringList& history, const QString& path) {
    // The history is written over the file as it stands, not into an empty one: whatever else
    // the file holds stays.
    TIniFile32 ini(path);
    // Checked before anything is written, so a file holding a NUL is not touched and the caller
    // gets the error.
    if (ini.TextWasCutAtNul())
        throw DataFileError(
            QStringLiteral("%1 holds a NUL byte: it is left as it is, and the recipient "
                           "history is not saved.")
                .arg(QDir::toNativeSeparators(path)));
    int written = 0;
    for (const QString& text : history) {
        if (text.isEmpty())
            continue;
        // The cap is checked after empty texts are skipped, so blanks use no slots: "a", "", "b"
        // gives EMail1, EMail2 and Count 2.
        if (written == kMaxEMailHistory)
            break;
        ++written;
        ini.WriteString(kHistory, kEntry + QString::number(written), EncodeIniString(text));
    }
    ini.WriteInteger(kHistory, kCount, written);
    FinishSave(ini);
}
