/*
 * Keeps a folded copy of each record's texts for every item kind and matches typed words against
 * it. Each kind's shelf is filled in full on the first search, then patched by index from the
 * store's signals, so its entries follow the store's order. A search tests each word with a
 * prebuilt QStringMatcher and puts name matches first. It also remembers its words and matches, so
 * that a next search whose words contain every old word only re-checks the old matches. Any store
 * change forgets that memory and emits Changed.
 */
#include "search/SearchIndex.h"

#include "search/FoldedText.h"
#include "shell/OrganizerData.h"

#include <QStringMatcher>

namespace {

// Each record's texts, the name first.
QStringList textsOf(const TTask& task) {
    return {task.Name, task.Description, task.Category, task.InCharge};
}
QStringList textsOf(const TAppointment& appointment) {
    return {appointment.Name, appointment.Description, appointment.WithWho, appointment.Where};
}
QStringList textsOf(const TAlarm& alarm) {
    return {alarm.Name, alarm.Description};
}
QStringList textsOf(const TNotes& note) {
    return {note.Name, note.Contents};
}

// The words of one search, each with its skip table made once for every record.
class WordMatchers {
public:
    explicit WordMatchers(const QStringList& words) {
        for (const QString& word : words)
            m_matchers.emplace_back(word);
    }
    // A text holds all the words when each one occurs somewhere in it, in any order, even
    // overlapping.
    bool HoldsAll(QStringView text) const {
        for (const QStringMatcher& matcher : m_matchers)
            if (matcher.indexIn(text) < 0)
                return false;
        return true;
    }

private:
    std::vector<QStringMatcher> m_matchers;
};

// Whatever holds every new word holds every old one when each old word lies inside a new one:
// then the new matches are among the old.
bool narrows(const QStringList& oldWords, const QStringList& newWords) {
    // For example, old "den" and new "dentist": "den" lies inside "dentist", so the new matches
    // are among the old ones. Old "dentist" and new "den" does not narrow.
    for (const QString& old : oldWords) {
        bool inside = false;
        for (const QString& word : newWords)
            if (word.contains(old)) {
                inside = true;
                break;
            }
        if (!inside)
            return false;
    }
    return true;
}

} // namespace

bool SearchResults::IsEmpty() const {
    return Total() == 0;
}

int SearchResults::Total() const {
    int total = 0;
    for (int count : totals)
        total += count;
    return total;
}

SearchIndex::SearchIndex(OrganizerData& data, QObject* parent) : QObject(parent) {
    attach(SearchTasks, data.TaskItems);
    attach(SearchAppointments, data.AppointmentItems);
    attach(SearchAlarms, data.AlarmItems);
    attach(SearchNotes, data.NoteItems);
}

SearchIndex::~SearchIndex() = default;

template <class Store>
void SearchIndex::attach(SearchKind kind, Store& store) {
    Shelf& shelf = m_shelves[kind];
    shelf.store = &store;
    // These functions keep a reference to the store, so the store must outlive the index.
    shelf.count = [&store] { return store.Count(); };
    shelf.entryAt = [&store](int index) {
        const auto* record = store.At(index);
        QStringList folded;
        for (const QString& text : textsOf(*record))
            folded << FoldForSearch(text);
        // The fields are joined with a line break. Words are split at whitespace, so no word
        // contains one, and a match never spans two fields. nameLength lets the search test the
        // folded name alone, since it comes first.
        return Entry{OrganizerItem(record), folded.join(u'\n'), folded.first().size()};
    };

    // Until the first search nothing is folded; from then on the entries follow the store.
    auto changed = [this] {
        // The remembered matches are indexes into the old list, so any change makes them stale.
        forgetLastSearch();
        emit Changed();
    };
    connect(&store, &ItemStoreSignals::RecordAdded, this, [&shelf, changed](int index) {
        // Inserted at the store's own index. An unbuilt shelf is left alone, since build reads the
        // whole store later.
        if (shelf.built)
            shelf.entries.insert(shelf.entries.begin() + index, shelf.entryAt(index));
        changed();
    });
    connect(&store, &ItemStoreSignals::RecordAboutToBeRemoved, this, [&shelf, changed](int index) {
        // Handled before the record goes, while the index still points at it.
        if (shelf.built)
            shelf.entries.erase(shelf.entries.begin() + index);
        changed();
    });
    connect(&store, &ItemStoreSignals::RecordChanged, this, [&shelf, changed](int index) {
        if (shelf.built)
            shelf.entries[std::size_t(index)] = shelf.entryAt(index);
        changed();
    });
    connect(&store, &ItemStoreSignals::RecordMoved, this, [&shelf, changed](int from, int to) {
        if (shelf.built) {
            // The entry is taken out at from, then put back at position to of the shortened list.
            Entry moved = std::move(shelf.entries[std::size_t(from)]);
            shelf.entries.erase(shelf.entries.begin() + from);
            shelf.entries.insert(shelf.entries.begin() + to, std::move(moved));
        }
        changed();
    });
    // The old records go with the old list.
    connect(&store, &ItemStoreSignals::ListAboutToBeReset, this, [&shelf, changed] {
        shelf.entries.clear();
        shelf.built = false;
        changed();
    });
    connect(&store, &ItemStoreSignals::ListReset, this, changed);
}

// Folds every record of the store. Search calls this for a shelf that is not built yet.
void SearchIndex::build(Shelf& shelf) {
    const int count = shelf.count();
    shelf.entries.clear();
    shelf.entries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        shelf.entries.push_back(shelf.entryAt(i));
    shelf.built = true;
}

void SearchIndex::forgetLastSearch() {
    m_lastValid = false;
    m_lastWords.clear();
    for (Shelf& shelf : m_shelves)
        shelf.lastMatches.clear();
}

SearchResults SearchIndex::Search(const QString& typed, int limitPerKind) {
    SearchResults results;
    const QStringList words = SearchWords(typed);
    if (words.isEmpty()) {
        forgetLastSearch();
        return results;
    }
    // For example, "den" followed by "dent" re-checks only the matches of "den", while "dent"
    // followed by "den" scans the whole shelf.
    const bool narrowing = m_lastValid && narrows(m_lastWords, words);
    const WordMatchers matchers(words);

    for (int kind = 0; kind < SearchKindCount; ++kind) {
        Shelf& shelf = m_shelves[std::size_t(kind)];
        if (!shelf.built)
            build(shelf);

        std::vector<int> matches;
        auto consider = [&](int index) {
            if (matchers.HoldsAll(shelf.entries[std::size_t(index)].folded))
                matches.push_back(index);
        };
        // lastMatches is in ascending order, so narrowing keeps the list order as well.
        if (narrowing) {
            for (int index : shelf.lastMatches)
                consider(index);
        } else {
            for (int index = 0; index < int(shelf.entries.size()); ++index)
                consider(index);
        }

        // Names that hold every word first; the order of the list within each part.
        std::vector<int> byName;
        std::vector<int> byOther;
        for (int index : matches) {
            const Entry& entry = shelf.entries[std::size_t(index)];
            (matchers.HoldsAll(QStringView(entry.folded).left(entry.nameLength)) ? byName : byOther)
                .push_back(index);
        }
        auto& hits = results.hits[std::size_t(kind)];
        // A negative limit means no limit. With 40 matches and a limit of 10, hits gets the first
        // 10 (name matches first), while totals still records 40.
        const std::size_t limit =
            limitPerKind < 0 ? matches.size() : std::min(matches.size(), std::size_t(limitPerKind));
        hits.reserve(limit);
        for (const auto* part : {&byName, &byOther})
            for (int index : *part) {
                if (hits.size() >= limit)
                    break;
                hits.push_back(shelf.entries[std::size_t(index)].item);
            }
        results.totals[std::size_t(kind)] = int(matches.size());
        // Every match is kept, not only the hits returned, so the next narrowing search can
        // re-check all of them.
        shelf.lastMatches = std::move(matches);
    }
    // Saved only after every kind is done, so a narrowing search has matches for all four kinds.
    m_lastWords = words;
    m_lastValid = true;
    return results;
}
