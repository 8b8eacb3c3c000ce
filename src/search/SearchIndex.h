#pragma once

#include "search/OrganizerItem.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class ItemStoreSignals;
class OrganizerData;

// What a search found: per kind, the records in the order to show them (those whose name holds
// every word first, then the others, each in list order), at most the limit asked for, and how
// many there were in all.
struct SearchResults {
    std::array<std::vector<OrganizerItem>, SearchKindCount> hits;
    std::array<int, SearchKindCount> totals{};

    bool IsEmpty() const;
    int Total() const;
};

// Finds tasks, appointments, alarms and notes by their texts: the name, description or
// contents, the department and the person in charge, with-who and where. Every word typed must
// occur in one of the record's texts; case and accents do not count.
//
// Each record's texts are folded once and kept beside it; the item stores' announcements keep
// them current, so a keystroke only scans. A list loaded anew is folded on the first search
// after it. When the typed text only grows (letter by letter), only the records that matched
// the last time are looked at again.
class SearchIndex : public QObject {
    Q_OBJECT
public:
    explicit SearchIndex(OrganizerData& data, QObject* parent = nullptr);
    ~SearchIndex() override;

    // limitPerKind < 0: every match.
    SearchResults Search(const QString& typed, int limitPerKind = -1);

signals:
    // A record came, went or changed: earlier results may name records that are gone.
    void Changed();

private:
    struct Entry {
        OrganizerItem item;
        QString folded; // every text, folded, one per line; the name first
        qsizetype nameLength = 0;
    };
    struct Shelf {
        ItemStoreSignals* store = nullptr;
        std::function<int()> count;
        std::function<Entry(int)> entryAt;
        std::vector<Entry> entries;
        bool built = false;
        std::vector<int> lastMatches; // indexes into entries, for the last words
    };

    template <class Store>
    void attach(SearchKind kind, Store& store);
    void build(Shelf& shelf);
    void forgetLastSearch();

    std::array<Shelf, SearchKindCount> m_shelves;
    QStringList m_lastWords;
    bool m_lastValid = false;
};
