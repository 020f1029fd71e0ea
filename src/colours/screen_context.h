// What every screen works with: the console, the files and the colour settings.
#pragma once

#include "colours/screen_colours.h"
#include "colours/settings.h"
#include "platform/console.h"
#include "platform/files/files.h"

namespace zimbrook {

// The base of every subsystem's context; a virtual base, so a game holds one of it.
struct ScreenContext {
    ScreenContext(Console& c, Files& f) : console(c), files(f) {}

    Console& console;
    Files& files;
    Settings settings;

    // Normal text colours and the highlight colours, as every screen uses them.
    void normalColours() { zimbrook::normalColours(console, settings); }
    void highlightColours() { zimbrook::highlightColours(console, settings); }
    void trainColours(int t) { zimbrook::trainColours(console, settings, t); }
};

}  // namespace zimbrook
