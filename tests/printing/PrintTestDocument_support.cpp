/*
 * Helpers shared by the printing tests. They build a small document through PrintDocument and
 * TPagePrinter, give a fixed moment and the user name for headers, and change stored print
 * settings. They also read a page's margins or body back through ReadPage, converting inch
 * geometry to device units by multiplying by UnitsPerInch. RecordingSink keeps what a print run
 * sends: title, page size, job and end counts, and page numbers.
 */
#include "PrintTestDocument_support.h"

#include "printing/PrintDocument.h"
#include "printing/PrintSettings.h"
#include "printing/TPagePrinter.h"
#include "storage/PreferenceStore.h"

#include <QLocale>
#include <QPicture>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

void AddTestItem(PrintDocument& doc, const TestItem& item, bool first, bool continued, bool last) {
    // The lambda captures doc and item by reference, so both must still exist whenever
    // PrintDocument calls it.
    doc.AddItem(kTestKindWord, item.Name, first, continued, last, [&] {
        TPagePrinter& prn = doc.Prn();
        // Cells are joined with the printer's current token separator, so rows and the table
        // format agree with whatever separator is set.
        const QString separator(prn.TokenSeparator());
        prn.AdvanceLine();
        prn.AdvanceLine();
        prn.Font().Style |= FontBold | FontUnderline;
        prn.Font().Size += 3;
        prn.FillBand(3, ColorFromBgr(15724527));
        prn.WriteTextLine(item.Name);
        // Clearing the brush ends the shaded band; otherwise the text that follows would keep a
        // background.
        prn.SetBrush(Qt::NoBrush);

        // Restoring the default font undoes the bold, underline and size changes made through
        // Font() for the title.
        prn.SetFont(doc.DefaultFont());
        prn.Font().Style |= FontBold;
        prn.Font().Size -= 1;
        // Negative column widths give table cells without grid lines.
        prn.SetTableFormat(QStringLiteral("<-2") + separator + QStringLiteral("<-3"));
        prn.FillBand(2, ColorFromBgr(16250871));
        prn.WriteTableRow(QStringLiteral("Kind: ") + separator + item.Kind);
        prn.WriteTableRow(QStringLiteral("Lines: ") + separator +
                          QString::number(item.Body.size()));
        prn.SetBrush(Qt::NoBrush);

        prn.SetFont(doc.DefaultFont());
        prn.AdvanceLine();
        for (const QString& line : item.Body)
            prn.WriteTextLine(line);
    });
}

void AddTestItems(PrintDocument& doc, const QList<TestItem>& items) {
    // For three items the (first, continued, last) flags are (true, false, false), (false, true,
    // false), (false, true, true); a single item gets (true, false, true).
    for (qsizetype i = 0; i < items.size(); ++i)
        AddTestItem(doc, items[i], i == 0, i != 0, i == items.size() - 1);
}

QStringList TestBodyLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Body line %1").arg(i);
    return lines;
}

TDateTime TestNow() {
    return EncodeDate(2024, 3, 5) + EncodeTime(14, 7);
}

QString TestNowText() {
    return QLocale::system().toString(ToQDateTime(TestNow()), QLocale::ShortFormat);
}

QString TestUserName() {
    // getpwuid returns null when the uid has no passwd entry, so the fallback name keeps the
    // header text defined.
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("Unknown");
}

void StoreTestPrintSettings(const std::function<void(PrintSettings&)>& change) {
    // Load, change, then Save, so every preference that change leaves alone is written back as it
    // was loaded.
    PreferenceStore store;
    PrintSettings settings = PrintSettings::Load(store);
    change(settings);
    settings.Save(store);
}

QStringList MarginTexts(const TPagePrinter& prn, int page, bool footer) {
    constexpr double U = TPagePrinter::UnitsPerInch;
    const DrawnPage drawn = ReadPage(*prn.Page(page));
    // The footer band runs from the top of the bottom margin to the foot of the page; the header
    // band from the page top to the top margin.
    const double top = footer ? (prn.PageSize().height() - prn.MarginBottom()) * U : 0;
    const double bottom = footer ? prn.PageSize().height() * U : prn.MarginTop() * U;
    QList<DrawnText> texts = drawn.textsBetween(top, bottom);
    std::sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.baseline.x() < b.baseline.x();
    });
    QStringList result;
    for (const DrawnText& text : texts)
        result << text.text;
    return result;
}

QList<DrawnText> BodyTexts(const TPagePrinter& prn, int page) {
    constexpr double U = TPagePrinter::UnitsPerInch;
    return ReadPage(*prn.Page(page))
        .textsBetween(prn.MarginTop() * U, (prn.PageSize().height() - prn.MarginBottom()) * U);
}

bool RecordingSink::BeginJob(const QString& title, const QSizeF& pageSize) {
    this->title = title;
    this->pageSize = pageSize;
    ++jobs;
    return true;
}

// afterPage gets the count of pages taken, not the page number: with pages 2 and 3 sent it is
// called with 1, then 2.
void RecordingSink::SendPage(const TPagePrinter&, int pageNumber) {
    pages << pageNumber;
    if (afterPage)
        afterPage(int(pages.size()));
}
