#pragma once

#include <QString>
#include <QStringList>

// EMailHist.dat: the recipient texts used before, most recent first, at most 100.
constexpr int kMaxEMailHistory = 100;

QStringList LoadEMailHistory(const QString& path);
void SaveEMailHistory(const QStringList& history, const QString& path);
