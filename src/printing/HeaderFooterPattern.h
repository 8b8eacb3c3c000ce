#pragma once

#include "printing/PrintSettings.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// One column of a header or footer line.
struct HeaderSection {
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString Text; // may hold the page marker, replaced on each page

    bool operator==(const HeaderSection&) const = default;
};

// What the codes of a pattern stand for, taken when the pattern is set.
struct PatternValues {
    QString Title;          // "&i"
    QString OutputFileName; // "&f" (name only) and "&F" (with its folder)
    QDateTime Now;          // "&d", "&D", "&t", "&T"
    QLocale Locale = QLocale::system();
};

// The text that stands for the page number on every page ("&p" becomes it too).
inline constexpr QLatin1String kPageMarker("{$PAGE}");

// Splits a header or footer pattern into its sections: "&l", "&c" and "&r" start a left,
// centred or right-aligned section; "&p" the page number; "&i" the title; "&d"/"&D" the short
// and long date, "&t"/"&T" the short and long time; "&f"/"&F" the output file without and with
// its folder; "&&" one "&"; "&" before any other character a blank. Text before the first
// section code is a left-aligned section. An empty pattern has no sections.
QList<HeaderSection> ParseHeaderFooterPattern(const QString& pattern, const PatternValues& values);

// A section's text as printed on the given page.
QString SectionTextForPage(const QString& text, int page);

// The pattern of the standard or custom header (or footer) the options describe, for a document
// of the given kind word. Empty when the header is switched off or none of its parts is ticked.
QString HeaderFooterPatternText(const HeaderFooterSettings& settings, bool footer,
                                const QString& kindWord, const QString& userName,
                                const QString& dateTimeText);
