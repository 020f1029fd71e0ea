// One game: the platform services and every subsystem's state, passed down explicitly.
#pragma once

#include "engine/crossings.h"
#include "engine/train_state.h"
#include "layouts/layout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "play/play_state.h"
#include "roster/roster.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace zimbrook {

struct Game {
    Game(Console& c, Files& f) : console(c), files(f) {}

    Console& console;
    Files& files;
    Settings settings;
    ShellState shell;
    Layout layout;
    EditorState editor;
    Roster roster;
    CarEditorState carEditor;
    Movers movers;
    PlayState play;
    CrossingList crossings;

    // Normal text colours and the highlight colours, as every screen uses them.
    void normalColours() { console.setColours(settings.trackColour, settings.backgroundColour); }
    void highlightColours() {
        console.setColours(settings.highlightForeground, settings.highlightBackground);
    }
    void trainColours(int t) { console.setColours(settings.trainForeground(t), settings.trainBackground(t)); }
};

}  // namespace zimbrook
