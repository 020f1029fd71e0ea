// The crossing list: looking a cell up and recording a newly entered bridge.
#include "engine/crossings.h"

namespace zimbrook {

const CrossingList::Entry* findCrossing(const CrossingList& list, int row, int col) {
    const int last =
        list.crossingNext < CrossingList::capacity ? list.crossingNext : CrossingList::capacity;
    for (int k = 1; k <= last; ++k) {
        const CrossingList::Entry& e = list.entries[k];
        if (e.row == row && e.col == col) return &e;
    }
    return nullptr;
}

void recordCrossing(CrossingList& list, int row, int col, int code) {
    if (list.crossingNext == 0) list.crossingNext = 1;
    if (findCrossing(list, row, col)) return;
    // Every layout cell fits, so this only guards a list that was filled by other means.
    if (list.crossingNext > CrossingList::capacity) return;
    list.entries[list.crossingNext] = {row, col, code};
    ++list.crossingNext;
}

}  // namespace zimbrook
