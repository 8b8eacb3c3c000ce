/*
 * Reads a PDF back through poppler's command-line tools, each run to completion by run(), and
 * compares page renderings by where their dark pixels lie. PdfPageCount is built on PdfInfoField,
 * and PdfText sends its output through the same runner. InkDifferences is built on InkRows and
 * InkColumns, which both convert to 8-bit gray and count values below 150 as ink.
 */
#include "PdfReadBack.h"

#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that fails to start or runs past 60 seconds yields a null string, which callers
    // then see as no match or no text.
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int PdfPageCount(const QString& path) {
    const QString pages = PdfInfoField(path, QStringLiteral("Pages"));
    bool ok = false;
    const int count = pages.toInt(&ok);
    // A missing Pages field leaves an empty string, which toInt rejects, so an unreadable file
    // ends up as -1.
    return ok ? count : -1;
}

QString PdfInfoField(const QString& path, const QString& field) {
    // Multiline mode lets ^ and $ match at every line of pdfinfo's output, and escape keeps a
    // field such as "Page size" literal; for the line "Pages:          3" the capture is "3".
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(field)),
                           QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString PdfText(const QString& path, int page) {
    QStringList arguments{QStringLiteral("-layout")};
    // Only a positive page limits pdftotext to that single page with -f and -l; 0 or a negative
    // number gives the whole document.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // The trailing "-" sends the text to standard output for run() to capture; NFKC normalization
    // splits ligature characters back into their letters.
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"))
        .normalized(QString::NormalizationForm_KC);
}

QStringList TextLines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        // simplified() trims both ends and collapses inner whitespace, so layout padding does not
        // change comparisons; lines left empty are dropped.
        line = line.simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QImage PdfPageImage(const QString& path, int page, int dpi, const QString& prefix) {
    // -singlefile stops pdftoppm from adding a page number to the name, so the file lands exactly
    // at prefix + ".png"; if rendering fails the image loaded below is null.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QList<QPair<int, int>> InkRows(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<QPair<int, int>> runs;
    int start = -1;
    // The loop goes one row past the bottom, counted as blank, so a run touching the last row
    // still closes; ink on rows 3-5 and 9 of a 10-row image gives (3,5) and (9,9).
    for (int y = 0; y <= gray.height(); ++y) {
        bool ink = false;
        if (y < gray.height()) {
            const uchar* line = gray.constScanLine(y);
            for (int x = 0; x < gray.width() && !ink; ++x)
                ink = line[x] < 150;
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            runs.append({start, y - 1});
            start = -1;
        }
    }
    return runs;
}

QPair<int, int> InkColumns(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Starting left at the width and right at -1 means an image with no ink returns (width, -1).
    int left = gray.width(), right = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (line[x] < 150) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    }
    return {left, right};
}

QStringList InkDifferences(const QImage& expected, const QImage& actual, int tolerance) {
    QStringList differences;
    auto far = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    // Sizes may differ by one pixel in each direction whatever the tolerance; a larger gap is
    // reported.
    if (std::abs(expected.width() - actual.width()) > 1 ||
        std::abs(expected.height() - actual.height()) > 1)
        differences << QStringLiteral("size %1x%2 against %3x%4")
                           .arg(expected.width())
                           .arg(expected.height())
                           .arg(actual.width())
                           .arg(actual.height());
    const QList<QPair<int, int>> expectedRows = InkRows(expected);
    const QList<QPair<int, int>> actualRows = InkRows(actual);
    if (expectedRows.size() != actualRows.size())
        differences << QStringLiteral("%1 rows of ink against %2")
                           .arg(expectedRows.size())
                           .arg(actualRows.size());
    // Runs are paired by index up to the shorter list, so one extra run shifts every later pair;
    // with tolerance 2, (10,20) against (12,23) is reported only because 23 is 3 from 20.
    for (qsizetype i = 0; i < qMin(expectedRows.size(), actualRows.size()); ++i)
        if (far(expectedRows[i].first, actualRows[i].first) ||
            far(expectedRows[i].second, actualRows[i].second))
            differences << QStringLiteral("ink row %1: %2-%3 against %4-%5")
                               .arg(i)
                               .arg(expectedRows[i].first)
                               .arg(expectedRows[i].second)
                               .arg(actualRows[i].first)
                               .arg(actualRows[i].second);
    const QPair<int, int> expectedColumns = InkColumns(expected);
    const QPair<int, int> actualColumns = InkColumns(actual);
    // The outer ink columns are compared with the same tolerance as the rows.
    if (far(expectedColumns.first, actualColumns.first) ||
        far(expectedColumns.second, actualColumns.second))
        differences << QStringLiteral("ink columns %1-%2 against %3-%4")
                           .arg(expectedColumns.first)
                           .arg(expectedColumns.second)
                           .arg(actualColumns.first)
                           .arg(actualColumns.second);
    return differences;
}
