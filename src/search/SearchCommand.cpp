/*
 * Runs a search from the command line. It loads the item files read-only into a fresh
 * OrganizerData, builds a SearchIndex over it and prints each hit as one TAB-separated line.
 */
#include "search/SearchCommand.h"

#include "search/FoldedText.h"
#include "search/SearchIndex.h"
#include "search/SearchTexts.h"
#include "shell/OrganizerData.h"
#include "shell/ReadOnlyData.h"
#include "storage/Clock.h"

#include <QTextStream>

namespace {

// A field of one line: a name may hold line breaks or TABs (a hand-edited file).
QString oneLine(QString text) {
    // Replaces TABs and line breaks with spaces, so each hit stays on one line with exactly three
    // TAB-separated fields.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

} // namespace

int RunSearch(const QString& text, QTextStream& out, QTextStream& err) {
    // Checked before any file is read, so a blank text, or one made only of lone accent marks,
    // returns 2 at once.
    if (SearchWords(text).isEmpty()) {
        err << QStringLiteral("Dorvane98: give a text to search for, for example "
                              "--search \"dentist\".\n");
        err.flush();
        return 2;
    }

    OrganizerData data;
    const QStringList errors = ReadItemFilesReadOnly(data);
    SearchIndex index(data);
    const SearchResults results = index.Search(text);
    const TDateTime now = Clock::Now();
    for (int kind = 0; kind < SearchKindCount; ++kind)
        for (const OrganizerItem& item : results.hits[std::size_t(kind)])
            out << SearchKindWord(SearchKind(kind)) << u'\t' << oneLine(ItemName(item)) << u'\t'
                << ItemDateText(item, now) << u'\n';
    out.flush();
    // The errors come after the results, and the results of whatever could be read are still
    // printed.
    for (const QString& error : errors)
        err << QStringLiteral("Dorvane98: ") << error << u'\n';
    err.flush();
    return errors.isEmpty() ? 0 : 1;
}
