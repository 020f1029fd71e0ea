// Look-ahead and the collision check against the published positions and the crossings.
#include "play/collision.h"

#include "engine/crossings.h"
#include "engine/engine_context.h"
#include "engine/train_body.h"
#include "layouts/cells.h"

namespace zimbrook {
namespace {

bool sameLine(Heading headingA, Heading headingB) {
    const LineClass a = lineClass(headingA);
    return a != LineClass::none && a == lineClass(headingB);
}

// Running into a car: the selected train knocks the other train off, and so does the ball
// unless the car belongs to the selected train; anything else is a crash.
Verdict carVerdict(const PlayState& play, int m, int t) {
    const bool knocks = m == play.selectedTrain || (m == ballMover && t != play.selectedTrain);
    if (!knocks) return {Collision::crash};
    return {Collision::knockOff, t};
}

}  // namespace

Verdict lookAhead(EngineContext& game) {
    const int m = game.play.currentMover;
    TrainState& mover = game.movers[m];
    const Heading h = mover.heading;
    if (h.isCompass()) {
        mover.nextRow = mover.headRow + rowChange(h);
        mover.nextCol = mover.headCol + colChange(h);
        if (m != ballMover) mover.locoGlyph.assign(1, static_cast<char>(locoGlyphCode(h)));
    }
    // A no-op for every position the game produces; it keeps a stray one off the array ends.
    wrapPosition(mover);
    mover.prevCellCode = mover.nextCellCode;
    mover.nextCellCode = game.layout.code(mover.nextRow, mover.nextCol);
    return checkCollision(game);
}

Verdict checkCollision(EngineContext& game) {
    const PlayState& play = game.play;
    Movers& movers = game.movers;
    const int m = play.currentMover;
    TrainState& mover = movers[m];
    const int r = mover.nextRow;
    const int c = mover.nextCol;

    const auto passAtCrossing = [&](Verdict verdict) {
        if (const CrossingList::Entry* e = findCrossing(game.crossings, r, c)) {
            mover.nextCellCode = e->code;
            return Verdict{};
        }
        return verdict;
    };

    for (int k = 1; k <= play.trainsInPlay; ++k) {
        if (k == m) continue;
        const TrainState& other = movers[k];
        if (other.headCellRow != r || other.headCellCol != c) continue;
        const Verdict crash{Collision::crash};
        return sameLine(other.heading, mover.heading) ? crash : passAtCrossing(crash);
    }

    const std::uint8_t code = game.layout.code(r, c);
    for (int t = 1; t <= play.trainsInPlay; ++t) {
        if (t == m) continue;
        const int first = firstSlot(t);
        const int last = first + game.roster.carCount(t) - 1;
        for (int s = first; s <= last; ++s) {
            const CarCell& car = movers.slot(s);
            if (car.row != r || car.col != c) continue;
            if (sameLine(mover.heading, car.heading)) return carVerdict(play, m, t);
            if (isBridge(code)) return {};
            return passAtCrossing(carVerdict(play, m, t));
        }
    }
    return {};
}

}  // namespace zimbrook
