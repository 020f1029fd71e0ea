// Putting trains at the start, the edge wrap, and the cars and trail following the locomotive.
#include "engine/train_body.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "colours/screen_context.h"
#include "engine/cell_drawing.h"
#include "layouts/cells.h"
#include "roster/roster.h"

namespace zimbrook {
namespace {

// Only the coordinate along the stretch is compared, so a car bent round a curve on another
// row or column is hidden too while its heading runs along the stretch.
bool carHidden(const TrainState& mover, const CarCell& car) {
    if (mover.hideAxis == Axis::row) {
        if (car.heading == Heading::east)
            return mover.hideFirstCol <= car.col && car.col <= mover.hideLastCol;
        if (car.heading == Heading::west)
            return mover.hideLastCol <= car.col && car.col <= mover.hideFirstCol;
    } else if (mover.hideAxis == Axis::column) {
        if (car.heading == Heading::south)
            return mover.hideFirstRow <= car.row && car.row <= mover.hideLastRow;
        if (car.heading == Heading::north)
            return mover.hideLastRow <= car.row && car.row <= mover.hideFirstRow;
    }
    return false;
}

// Clears a stretch once the last car is through: the count passes cars + its length - 1.
void clearFinishedStretch(TrainState& mover, int cars, Axis axis, int& first, int& last) {
    if (mover.hideAxis != axis || first <= 0) return;
    const int d = std::abs(first - last);
    ++mover.hideClearSteps;
    if (mover.hideClearSteps > cars + d) {
        mover.hideClearSteps = 0;
        mover.hideAxis = Axis::none;
        first = 0;
        last = 0;
    }
}

}  // namespace

void wrapPosition(TrainState& mover) {
    if (mover.nextRow > layoutRowCount) mover.nextRow = 1;
    if (mover.nextRow < 1) mover.nextRow = layoutRowCount;
    if (mover.nextCol > layoutColCount) mover.nextCol = 1;
    if (mover.nextCol < 1) mover.nextCol = layoutColCount;
}

void lineUpCars(Movers& movers, const Roster& roster, int t) {
    const int cars = roster.carCount(t);
    for (int k = 1; k <= maxCars; ++k) movers.slot(firstSlot(t) + k - 1).col = 1 + cars - k;
    movers[t].headCellRow = 1;
    movers[t].headCellCol = 1 + cars;
}

void placeTrain(ScreenContext& screen, Movers& movers, const Roster& roster, int t) {
    TrainState& mover = movers[t];
    const int cars = roster.carCount(t);
    mover.locoGlyph.assign(1, static_cast<char>(locoGlyphCode(Heading::east)));
    mover.headRow = 1;
    mover.headCol = 1 + cars;
    screen.trainColours(t);
    drawCode(screen.console, mover.headRow, mover.headCol, locoGlyphCode(Heading::east));
    if (cars > 0) {
        int glyph = 1;
        for (int s = firstSlot(t); s < firstSlot(t) + maxCars; ++s) {
            const CarCell& car = movers.slot(s);
            if (car.row <= 0 || car.col <= 0) continue;
            screen.console.printAt(car.row, car.col, roster.trainCars[t][glyph]);
            ++glyph;
        }
    }
    screen.normalColours();
    mover.heading = Heading::east;
    mover.launched = true;
}

void advanceCars(ScreenContext& screen, Movers& movers, const Roster& roster, int i,
                 std::optional<int> turnAbout) {
    TrainState& mover = movers[i];
    const int cars = roster.carCount(i);
    const int first = firstSlot(i);
    const int last = first + cars - 1;
    const bool turning = turnAbout.has_value();

    const CarCell vacated =
        turning ? CarCell{mover.headRow, mover.headCol, Heading::stopped} : movers.slot(last);

    if (turning) {
        // The cars keep their cells in reverse order: the old last car leads.
        for (int a = first, b = last; a < b; ++a, --b) std::swap(movers.slot(a), movers.slot(b));
    } else {
        for (int s = last; s > first; --s) movers.slot(s) = movers.slot(s - 1);
        movers.slot(first) = CarCell{mover.headRow, mover.headCol, mover.heading};
    }

    // Car k's glyph goes to the k-th slot whether or not the car before it was drawn.
    const auto& glyphs = roster.trainCars[i];
    bool trainColoursSet = false;
    for (int s = first, carPaintIndex = 1; s <= last; ++s, ++carPaintIndex) {
        const CarCell& car = movers.slot(s);
        if (carHidden(mover, car)) continue;
        if (!trainColoursSet) {
            screen.trainColours(i);
            trainColoursSet = true;
        }
        screen.console.printAt(car.row, car.col, glyphs[carPaintIndex]);
    }

    clearFinishedStretch(mover, cars, Axis::row, mover.hideFirstCol, mover.hideLastCol);
    clearFinishedStretch(mover, cars, Axis::column, mover.hideFirstRow, mover.hideLastRow);

    screen.normalColours();
    screen.console.locate(vacated.row, vacated.col);
    Table<int, 8>& trail = mover.trailCodes;
    if (turning) {
        // The locomotive's old cell shows again what lay under it.
        screen.console.print(static_cast<char>(trail[1]));
        reverseTrail(mover, cars, *turnAbout);
        return;
    }
    screen.console.print(static_cast<char>(trail[cars + 1]));
    for (int k = cars + 1; k >= 2; --k) trail[k] = trail[k - 1];
    trail[1] = mover.nextCellCode;
}

void reverseTrail(TrainState& mover, int cars, int jumpCellCode) {
    // The codes under the cars turn round with them; the locomotive stands on the jump cell.
    for (int a = 2, b = cars + 1; a < b; ++a, --b)
        std::swap(mover.trailCodes[a], mover.trailCodes[b]);
    mover.trailCodes[1] = jumpCellCode;
}

std::optional<TurnAboutJump> turnAboutJump(const TrainState& mover, Heading heading, int reach) {
    struct TurnAbout {
        Heading from;
        bool alongRow;
        int direction;  // the jump goes this way from the head
    };
    static constexpr std::array<TurnAbout, 4> turnAbouts{{
        {Heading::east, true, -1},
        {Heading::south, false, -1},
        {Heading::west, true, +1},
        {Heading::north, false, +1},
    }};
    const Heading to = heading.reversed();
    for (const TurnAbout& t : turnAbouts) {
        if (t.from != heading) continue;
        if (t.alongRow)
            return TurnAboutJump{mover.nextRow, mover.headCol + t.direction * reach, to, true};
        return TurnAboutJump{mover.headRow + t.direction * reach, mover.nextCol, to, false};
    }
    return std::nullopt;
}

}  // namespace zimbrook
