// The key line on row 25, which no screen of the game uses: a one-line legend of the keys in
// play and in the layout editor, and what a waiting blank screen is waiting for.
#include "layouts/key_line.h"

#include <string>

#include "colours/screen_colours.h"

namespace zimbrook {
namespace {

constexpr int keyLineRow = 25;
constexpr std::size_t keyLineWidth = 79;

void writeKeyLine(Console& console, const Settings& settings, std::string_view text) {
    const int row = console.row(), col = console.col();
    const int fg = console.foreground(), bg = console.background();
    std::string padded(text);
    padded.resize(keyLineWidth, ' ');
    normalColours(console, settings);
    console.printAt(keyLineRow, 1, padded);
    console.setColours(fg, bg);
    console.locate(row, col);
}

}  // namespace

// In code page 437: \xB3 is the bar between groups, \x18 \x19 \x1B \x1A the four arrows.
std::string_view keyLineText(KeyLine line) {
    switch (line) {
        case KeyLine::play:
            return "1-3 launch\xB3"
                   "A-C select\xB3\x18\x19\x1B\x1A steer\xB3R turn\xB3"
                   "F S steps\xB3"
                   "F3 F4 pace\xB3Spc ball\xB3L N D\xB3"
                   "Esc";
        case KeyLine::crash:
            return "Crash! Press any key to start a new game on this layout.";
        case KeyLine::editor:
            return "Track - | / \\ ( ) [ ] + < > { } @\xB3\x18\x19\x1B\x1A move\xB3"
                   "Del\xB3"
                   "F1 as loaded\xB3"
                   "F10 save\xB3"
                   "Esc quit";
        case KeyLine::editorBlank:
            return "F1 dropped your edits: press a key to see the layout as it was loaded.";
    }
    return {};
}

void showKeyLine(Console& console, const Settings& settings, KeyLine line) {
    writeKeyLine(console, settings, keyLineText(line));
}

void hideKeyLine(Console& console, const Settings& settings) {
    writeKeyLine(console, settings, {});
}

}  // namespace zimbrook
