#include "PrintTestDocument_support.h"

#include "printing/ui/TfrmPrint.h"

void AddTestItem(TfrmPrint& frm, const TestItem& item, bool first, bool continued, bool last) {
    frm.AddItem(kTestKindWord, item.Name, first, continued, last, [&] {
        TPagePrinter& prn = frm.Prn();
        const QString separator(prn.TokenSeparator());
        prn.AdvanceLine();
        prn.AdvanceLine();
        prn.Font().Style |= FontBold | FontUnderline;
        prn.Font().Size += 3;
        prn.FillBand(3, ColorFromBgr(15724527));
        prn.WriteTextLine(item.Name);
        prn.SetBrush(Qt::NoBrush);

        prn.SetFont(frm.DefaultFont());
        prn.Font().Style |= FontBold;
        prn.Font().Size -= 1;
        prn.SetTableFormat(QStringLiteral("<-2") + separator + QStringLiteral("<-3"));
        prn.FillBand(2, ColorFromBgr(16250871));
        prn.WriteTableRow(QStringLiteral("Kind: ") + separator + item.Kind);
        prn.WriteTableRow(QStringLiteral("Lines: ") + separator +
                          QString::number(item.Body.size()));
        prn.SetBrush(Qt::NoBrush);

        prn.SetFont(frm.DefaultFont());
        prn.AdvanceLine();
        for (const QString& line : item.Body)
            prn.WriteTextLine(line);
    });
}

void AddTestItems(TfrmPrint& frm, const QList<TestItem>& items) {
    for (qsizetype i = 0; i < items.size(); ++i)
        AddTestItem(frm, items[i], i == 0, i != 0, i == items.size() - 1);
}

bool RecordingSink::BeginJob(const QString& title, const QSizeF& pageSize) {
    this->title = title;
    this->pageSize = pageSize;
    ++jobs;
    return true;
}

void RecordingSink::SendPage(const QPicture&, int pageNumber) {
    pages << pageNumber;
    if (afterPage)
        afterPage(int(pages.size()));
}
