// What the car editor and the train files work with: the screen context and the roster.
#pragma once

#include "colours/screen_context.h"
#include "roster/roster.h"

namespace zimbrook {

struct RosterContext : virtual ScreenContext {
    RosterContext(Console& c, Files& f) : ScreenContext(c, f) {}

    Roster roster;
    CarEditorState carEditor;
};

}  // namespace zimbrook
