// The crossing list: every bridge cell a mover has entered, kept for the whole program.
#pragma once

#include "layouts/layout.h"
#include "platform/table.h"

namespace zimbrook {

// Room for every layout cell, so a crossing is never forgotten.
struct CrossingList {
    struct Entry {
        int row = 0, col = 0, code = 0;
    };
    static constexpr int capacity = layoutRowCount * layoutColCount;
    Table<Entry, capacity + 1> entries;
    int crossingNext = 0;  // next free entry; 0 until the first record
};

// The recorded crossing at (row, col), or nullptr.
const CrossingList::Entry* findCrossing(const CrossingList& list, int row, int col);
// Records the bridge at (row, col) with its code, unless that cell is already recorded.
void recordCrossing(CrossingList& list, int row, int col, int code);

}  // namespace zimbrook
