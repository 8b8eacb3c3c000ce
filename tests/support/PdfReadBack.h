#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A PDF read back with poppler's tools, and pictures of pages compared by their rows of ink.

// The number of pages pdfinfo finds; -1 when it cannot read the file.
int PdfPageCount(const QString& path);
// One field of pdfinfo ("Title", "Page size"), trimmed; empty when missing.
QString PdfInfoField(const QString& path, const QString& field);
// The text of one page (or of the whole document for page 0) as pdftotext lays it out;
// ligatures read back as their letters.
QString PdfText(const QString& path, int page = 0);
// The lines of text that hold something, each with its blanks run together.
QStringList TextLines(const QString& text);
// One page rendered at dpi; the PNG is written at prefix + ".png".
QImage PdfPageImage(const QString& path, int page, int dpi, const QString& prefix);

// The runs of rows that hold ink, from the top.
QList<QPair<int, int>> InkRows(const QImage& image);
// The leftmost and rightmost columns that hold ink.
QPair<int, int> InkColumns(const QImage& image);
// Where two pictures of one page differ by more than tolerance pixels in size, rows or columns
// of ink, a line for each difference; empty when they match.
QStringList InkDifferences(const QImage& expected, const QImage& actual, int tolerance = 2);
