/*
 * Turns header and footer settings into a pattern text, and pattern text into aligned sections.
 * HeaderFooterPatternText builds the pattern from the ticked parts and escapes the values so their
 * ampersands are not read as codes. ParseHeaderFooterPattern then splits the pattern, filling in
 * the title, dates, times and file names at once but leaving kPageMarker in the text.
 * SectionTextForPage replaces that marker with each page's number.
 */
#include "printing/HeaderFooterPattern.h"

#include <QFileInfo>

namespace {

// Values put into a pattern are text, not codes.
QString literal(const QString& text) {
    QString escaped = text;
    // Doubling each ampersand lets the parser's "&&" case turn it back into one: "R&D" becomes
    // "R&&D" and prints as "R&D".
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

} // namespace

QList<HeaderSection> ParseHeaderFooterPattern(const QString& pattern, const PatternValues& values) {
    QList<HeaderSection> sections;
    if (pattern.isEmpty())
        return sections;

    HeaderSection current;
    bool open = false; // text before the first section code still makes a left section
    // Closes the section under way and opens a new one. The old section is kept if a code opened
    // it, even when it is empty, or if it holds text: "&l&r" yields an empty left section and a
    // right one, while "&lA" yields only the left "A".
    auto startSection = [&](Qt::Alignment alignment) {
        if (open || !current.Text.isEmpty())
            sections.append(current);
        current = HeaderSection{alignment, QString()};
        open = true;
    };

    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'&') {
            current.Text += c;
            continue;
        }
        // A lone "&" at the end reads as a null character and falls to the default case, adding a
        // blank.
        const QChar code = i + 1 < pattern.size() ? pattern.at(++i) : QChar();
        switch (code.unicode()) {
        case 'l':
            startSection(Qt::AlignLeft);
            break;
        case 'c':
            startSection(Qt::AlignHCenter);
            break;
        case 'r':
            startSection(Qt::AlignRight);
            break;
        case 'p':
            current.Text += kPageMarker;
            break;
        case 'i':
            current.Text += values.Title;
            break;
        case 'd':
            current.Text += values.Locale.toString(values.Now.date(), QLocale::ShortFormat);
            break;
        case 'D':
            current.Text += values.Locale.toString(values.Now.date(), QLocale::LongFormat);
            break;
        case 't':
            current.Text += values.Locale.toString(values.Now.time(), QLocale::ShortFormat);
            break;
        case 'T':
            current.Text += values.Locale.toString(values.Now.time(), QLocale::LongFormat);
            break;
        case 'f':
            current.Text += QFileInfo(values.OutputFileName).fileName();
            break;
        case 'F':
            current.Text += values.OutputFileName;
            break;
        case '&':
            current.Text += u'&';
            break;
        default:
            current.Text += u' ';
            break;
        }
    }
    // The last section is closed the same way, so "abc" with no codes gives one left section.
    if (open || !current.Text.isEmpty())
        sections.append(current);
    return sections;
}

QString SectionTextForPage(const QString& text, int page) {
    QString result = text;
    result.replace(kPageMarker, QString::number(page));
    return result;
}

QString HeaderFooterPatternText(const HeaderFooterSettings& settings, bool footer,
                                const QString& kindWord, const QString& userName,
                                const QString& dateTimeText) {
    if (!settings.Print)
        return QString();
    // A custom text is returned unescaped, so its codes take effect.
    if (settings.Custom)
        return settings.CustomText;
    QString text;
    // Each ticked part starts its own left section and the page number a right one; title "Tasks"
    // with the page number gives "&lTasks&rPage {$PAGE}".
    if (settings.Title)
        text += QStringLiteral("&l") + literal(kindWord);
    if (settings.Name)
        text += QStringLiteral("&lPrinted by ") + literal(userName);
    if (settings.Date)
        text += QStringLiteral("&l") + (footer ? QString() : QStringLiteral("Date: ")) +
                literal(dateTimeText);
    if (settings.PageNb)
        text += QStringLiteral("&rPage ") + kPageMarker;
    return text;
}
