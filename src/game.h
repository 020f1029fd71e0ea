// One game: the platform services and every subsystem's state, as play and the shell see it.
// Each lower layer works on its own context (ScreenContext, LayoutContext, RosterContext,
// EngineContext), which this game is as well.
#pragma once

#include "engine/engine_context.h"

namespace zimbrook {

struct Game : EngineContext {
    Game(Console& c, Files& f) : ScreenContext(c, f), EngineContext(c, f) {}
};

}  // namespace zimbrook
