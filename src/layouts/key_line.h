// The key line on row 25, which no screen of the game uses: a one-line legend of the keys in
// play and in the layout editor, and what a waiting blank screen is waiting for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zimbrook {

class Console;
struct Settings;

enum class KeyLine {
    editor,       // the layout editor's commonest keys
    editorBlank,  // the blank screen of the editor's F1
};

// A layout's best score as the crash line tells it.
struct BestScoreNote {
    std::string layoutName;
    long long best = 0;
    bool justSet = false;  // the game that just ended set it
};

// Every legend is at most 79 columns, so that writing it never scrolls the screen.
std::string_view keyLineText(KeyLine line);
// The play keys with the pace (seconds of pause after a step) and the selected train's steps
// per turn beside the keys that change them.
std::string playKeyLineText(float moveDelay, int stepsPerTurn);
// After a crash, while the game waits for a key: the layout's best score when there is one.
std::string crashKeyLineText(const std::optional<BestScoreNote>& best);

// Writes a legend on row 25 in the normal colours; the print position and the colours are
// left as they were.
void showKeyLine(Console& console, const Settings& settings, KeyLine line);
void showKeyLine(Console& console, const Settings& settings, std::string_view text);
// Blanks row 25 in the normal colours, likewise leaving the position and colours.
void hideKeyLine(Console& console, const Settings& settings);

}  // namespace zimbrook
