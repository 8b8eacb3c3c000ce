#pragma once

#include "DrawnPage_support.h"

#include "printing/PageSink.h"
#include "storage/Clock.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class PrintDocument;
class TPagePrinter;
struct PrintSettings;

// An item of a small test document, laid out the way the organizer's item layouts are: two
// empty lines, a shaded bold title, a shaded table of details, then the body lines.
struct TestItem {
    QString Name;
    QString Kind = QStringLiteral("Test");
    QStringList Body;
};

inline const QString kTestKindWord = QStringLiteral("Entry");

void AddTestItem(PrintDocument& doc, const TestItem& item, bool first, bool continued, bool last);
// The whole list: first for the first item, continued for every later one, last for the last.
void AddTestItems(PrintDocument& doc, const QList<TestItem>& items);

// "Body line 1" to "Body line <count>".
QStringList TestBodyLines(int count);

// The moment the tests build their documents at, and its text in headers and footers.
TDateTime TestNow();
QString TestNowText();

// The name the header's "Printed by" shows.
QString TestUserName();

// Changes the stored printing preferences.
void StoreTestPrintSettings(const std::function<void(PrintSettings&)>& change);

// The texts in the top margin (header) or bottom margin (footer) of a page, left to right.
QStringList MarginTexts(const TPagePrinter& prn, int page, bool footer);
// The texts between the margins of a page, in drawing order.
QList<DrawnText> BodyTexts(const TPagePrinter& prn, int page);

// Keeps what a print run sends.
class RecordingSink : public PageSink {
public:
    bool BeginJob(const QString& title, const QSizeF& pageSize) override;
    void SendPage(const TPagePrinter& printer, int pageNumber) override;
    void EndJob() override { ++ended; }

    QString title;
    QSizeF pageSize;
    int jobs = 0;
    int ended = 0;
    QList<int> pages;
    // Called after each page is taken, with the number of pages taken so far.
    std::function<void(int)> afterPage;
};
