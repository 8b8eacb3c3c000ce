#include "notes/CompareNotes.h"

#include <QStringView>

#include <algorithm>
#include <cstdlib>

namespace {

// A UTF-16 unit moved so that units compare in code point order (and so in the order of the
// UTF-8 bytes of their characters): surrogates go above the rest of the basic plane.
char32_t codePointOrder(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return char32_t(unit) + 0x2000;
    if (unit >= 0xE000)
        return char32_t(unit) - 0x800;
    return unit;
}

char16_t asciiUpper(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}

// True when name1 with a-z in upper case sorts after name2.
bool nameAfter(QStringView name1, QStringView name2) {
    const qsizetype common = std::min(name1.size(), name2.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char32_t c1 = codePointOrder(asciiUpper(name1[i].unicode()));
        const char32_t c2 = codePointOrder(asciiUpper(name2[i].unicode()));
        if (c1 != c2)
            return c1 > c2;
    }
    return name1.size() > name2.size();
}

} // namespace

int CompareNotes(const TNotes* note1, const TNotes* note2, int sortColumn) {
    if (!note1 || !note2)
        return 0;
    bool after = false;
    switch (std::abs(sortColumn)) {
    case 1:
        after = nameAfter(note1->Name, note2->Name);
        break;
    case 2:
        after = note1->Importance > note2->Importance;
        break;
    case 3:
        after = note1->DateEntered > note2->DateEntered;
        break;
    case 4:
        after = note1->DateModified > note2->DateModified;
        break;
    case 5:
        after = note1->DateRead > note2->DateRead;
        break;
    default:
        return 0;
    }
    const int result = after ? 1 : -1;
    return sortColumn < 0 ? -result : result;
}

int NextNoteSortColumn(int sortColumn, int clickedColumn) {
    if (clickedColumn == std::abs(sortColumn))
        return -sortColumn;
    return sortColumn >= 0 ? clickedColumn : -clickedColumn;
}

void SortNotes(std::vector<TNotes*>& notes, int sortColumn) {
    // CompareNotes never calls two records equal, which no sort algorithm can take as it is:
    // a record goes first only when the comparison says so both ways round.
    std::stable_sort(notes.begin(), notes.end(), [sortColumn](const TNotes* a, const TNotes* b) {
        return CompareNotes(a, b, sortColumn) < 0 && CompareNotes(b, a, sortColumn) > 0;
    });
}
