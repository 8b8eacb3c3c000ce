#pragma once

#include "notes/Note.h"

#include <vector>

// The Notes page's order. sortColumn is the page's signed sort state: its absolute value is the
// 1-based column (1 Name, 2 Priority, 3 Date entered, 4 Last modified, 5 Last read), a negative
// value sorts descending, 0 leaves the list order.
//
// 1 or -1, never 0 for two records (equal keys give -1, negated when descending); 0 only when a
// record is missing or the column is 0 or beyond 5. Names compare with a-z taken as upper case,
// character by character in the order of their UTF-8 bytes.
int CompareNotes(const TNotes* note1, const TNotes* note2, int sortColumn);

// The sort state after a click on the 1-based column: the same column reverses the direction,
// another column keeps the current direction.
int NextNoteSortColumn(int sortColumn, int clickedColumn);

// Puts the records into CompareNotes order. Records whose keys are equal keep their relative
// order, as does everything when the sort state leaves the order alone.
void SortNotes(std::vector<TNotes*>& notes, int sortColumn);
