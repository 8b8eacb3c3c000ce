#pragma once

#include "printing/PageSink.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class TfrmPrint;

// An item of a small test document, laid out the way the organizer's item layouts are: two
// empty lines, a shaded bold title, a shaded table of details, then the body lines.
struct TestItem {
    QString Name;
    QString Kind = QStringLiteral("Test");
    QStringList Body;
};

inline const QString kTestKindWord = QStringLiteral("Entry");

void AddTestItem(TfrmPrint& frm, const TestItem& item, bool first, bool continued, bool last);
// The whole list: first for the first item, continued for every later one, last for the last.
void AddTestItems(TfrmPrint& frm, const QList<TestItem>& items);

// Keeps what a print run sends.
class RecordingSink : public PageSink {
public:
    bool BeginJob(const QString& title, const QSizeF& pageSize) override;
    void SendPage(const QPicture& page, int pageNumber) override;
    void EndJob() override { ++ended; }

    QString title;
    QSizeF pageSize;
    int jobs = 0;
    int ended = 0;
    QList<int> pages;
    // Called after each page is taken, with the number of pages taken so far.
    std::function<void(int)> afterPage;
};
