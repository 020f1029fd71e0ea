// One game: the platform services and every subsystem's state, as play and the shell see it.
// A lower layer's screens take their own context (ScreenContext, LayoutContext,
// RosterContext, EngineContext), which this game is as well; other operations are handed only
// the parts they touch.
#pragma once

#include "engine/engine_context.h"
#include "play/best_scores.h"

namespace zimbrook {

struct Game : EngineContext {
    Game(Console& c, Files& f) : ScreenContext(c, f), EngineContext(c, f) {}

    // The main menu waits for a choice: no screen holds a layout in memory or a save set open,
    // so the web page may write a layout's files.
    bool atMainMenu = false;
    // Every best of this run, kept here as well for a play directory that cannot keep them.
    BestScores bestScores;
};

}  // namespace zimbrook
