// What the motion engine works with: the layout and the roster below it, the movers, the
// play values and the crossing list.
#pragma once

#include "engine/crossings.h"
#include "engine/play_state.h"
#include "engine/train_state.h"
#include "layouts/layout_context.h"
#include "roster/roster_context.h"

namespace zimbrook {

struct EngineContext : LayoutContext, RosterContext {
    EngineContext(Console& c, Files& f)
        : ScreenContext(c, f), LayoutContext(c, f), RosterContext(c, f) {}

    Movers movers;
    PlayState play;
    CrossingList crossings;
};

}  // namespace zimbrook
