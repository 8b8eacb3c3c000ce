#pragma once

#include <QString>
#include <QStringList>

// The News page's site list as News.dat keeps it.
struct NewsSites {
    QStringList URLs;
    bool AutoAdd = true;
};

// News.dat; the same contract as LoadAlarms and SaveAlarms.
void LoadNews(NewsSites& sites, const QString& path);
void SaveNews(const NewsSites& sites, const QString& path);
// The bytes SaveNews writes.
QByteArray NewsFileBytes(const NewsSites& sites);
