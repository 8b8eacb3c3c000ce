#include "news/NewsFile.h"

#include "storage/IniEncoding.h"
#include "storage/IniFileBuilder.h"
#include "storage/ItemFileIO.h"

#include <algorithm>

namespace {

const QString kAddresses = QStringLiteral("Addresses");
const QString kGeneral = QStringLiteral("General");

// The list has always been cut after the 151st address written; kept so a longer list saves as
// it always did.
constexpr int kLastAddressBefore = 150;

} // namespace

void LoadNews(NewsSites& sites, const QString& path) {
    sites.URLs.clear();
    auto ini = OpenForLoad(path);
    sites.AutoAdd = ini->ReadBool(kGeneral, QStringLiteral("AutoAdd"), true);
    const int count = NumberedKeyCount(*ini, kGeneral, QStringLiteral("Count"), kAddresses,
                                       QStringLiteral("URL"));
    for (int n = 1; n <= count; ++n) {
        const QString url = ReadText(*ini, kAddresses, QStringLiteral("URL") + QString::number(n));
        if (!url.isEmpty())
            sites.URLs.append(url);
    }
    FinishLoad(*ini);
}

namespace {

void writeNews(IniFileBuilder* ini, const NewsSites& sites) {
    int written = 0;
    for (const QString& entry : sites.URLs) {
        if (entry.isEmpty())
            continue;
        if (written > kLastAddressBefore)
            break;
        // Addresses are stored as they are: a line break would split the file's line.
        QString url = entry;
        url.replace(u'\r', u' ').replace(u'\n', u' ');
        ++written;
        ini->WriteString(kAddresses, QStringLiteral("URL") + QString::number(written), url);
    }
    ini->WriteInteger(kGeneral, QStringLiteral("Count"), written);
    ini->WriteBool(kGeneral, QStringLiteral("AutoAdd"), sites.AutoAdd);
}

} // namespace

QByteArray NewsFileBytes(const NewsSites& sites) {
    IniFileBuilder file;
    writeNews(&file, sites);
    return file.Bytes();
}

void SaveNews(const NewsSites& sites, const QString& path) {
    auto ini = OpenForSave(path);
    writeNews(ini.get(), sites);
    FinishSave(*ini);
}
