// The key line on row 25, which no screen of the game uses: a one-line legend of the keys in
// play and in the layout editor, and what a waiting blank screen is waiting for.
#include "layouts/key_line.h"

#include <cstdio>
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

// The pause with its unit in at most five columns: hundredths of a second while they fit,
// whole minutes from a thousand seconds on.
std::string paceText(float seconds) {
    char text[16];
    const double s = seconds < 0 ? 0.0 : seconds;
    if (s >= 999.5) {
        const double minutes = s / 60;
        if (minutes >= 999.5) return "999m+";
        std::snprintf(text, sizeof text, "%.0fm", minutes);
    } else {
        const int decimals = s < 9.995 ? 2 : s < 99.95 ? 1 : 0;
        std::snprintf(text, sizeof text, "%.*fs", decimals, s);
    }
    return text;
}

}  // namespace

// In code page 437: \xB3 is the bar between groups, \x18 \x19 \x1B \x1A the four arrows.
std::string_view keyLineText(KeyLine line) {
    switch (line) {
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

std::string playKeyLineText(float moveDelay, int stepsPerTurn) {
    return "1-3 send\xB3"
           "A-C pick\xB3\x18\x19\x1B\x1A steer\xB3R turn\xB3"
           "F S steps " +
           std::to_string(stepsPerTurn) + "\xB3" + "F3 F4 " + paceText(moveDelay) +
           "\xB3Spc ball\xB3L N D\xB3"
           "Esc";
}

std::string crashKeyLineText(const std::optional<BestScoreNote>& best) {
    if (!best) return "Crash! Press any key to start a new game on this layout.";
    return std::string("Crash! ") + (best->justSet ? "New best" : "Best") + " on " +
           best->layoutName + ": " + std::to_string(best->best) + ". Press any key for a new game.";
}

void showKeyLine(Console& console, const Settings& settings, KeyLine line) {
    writeKeyLine(console, settings, keyLineText(line));
}

void showKeyLine(Console& console, const Settings& settings, std::string_view text) {
    writeKeyLine(console, settings, text);
}

void hideKeyLine(Console& console, const Settings& settings) {
    writeKeyLine(console, settings, {});
}

}  // namespace zimbrook
