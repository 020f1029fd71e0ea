// The key line on row 25, which no screen of the game uses: a one-line legend of the keys in
// play and in the layout editor, and what a waiting blank screen is waiting for.
#pragma once

#include <string_view>

namespace zimbrook {

class Console;
struct Settings;

enum class KeyLine {
    play,         // the play keys
    crash,        // after a crash, while the game waits for a key
    editor,       // the layout editor's commonest keys
    editorBlank,  // the blank screen of the editor's F1
};

// The legend's text, at most 79 columns so that writing it never scrolls the screen.
std::string_view keyLineText(KeyLine line);

// Writes the legend on row 25 in the normal colours; the print position and the colours are
// left as they were.
void showKeyLine(Console& console, const Settings& settings, KeyLine line);
// Blanks row 25 in the normal colours, likewise leaving the position and colours.
void hideKeyLine(Console& console, const Settings& settings);

}  // namespace zimbrook
