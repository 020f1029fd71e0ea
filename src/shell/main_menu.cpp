// The main menu: its drawing, the colours renewed at each drawing, and its dispatch.
#include <string>
#include <string_view>

#include "colours/colour_setup.h"
#include "game.h"
#include "layouts/layout_editor.h"
#include "platform/ascii.h"
#include "platform/game_error.h"
#include "platform/keys/keys.h"
#include "play/play_loop.h"
#include "play/score.h"
#include "roster/car_editor.h"
#include "shell/config_files.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

enum class Choice { quit, redraw, none };

// The colours every screen draws with, renewed from the monitor file each time the menu is
// drawn; only a failure of that file brings the whole game in, through the error trap.
void renewSettings(Game& game) {
    Settings& s = game.settings;
    deriveColours(s);
    game.normalColours();
    game.console.clearScreen();
    try {
        readMonitorType(game.files, s);
    } catch (const GameError& e) {
        // An unreadable monitor file is reported, and the menu is still shown: the player
        // must always be able to reach the quit choice.
        errorTrap(game, e.number());
        game.normalColours();
    }
    s.colourTable[4] = {s.trackColour, s.backgroundColour};
}

// The menu's texts where they stand on the screen.
struct MenuText {
    int row, col;
    std::string_view text;
};
constexpr MenuText menuTexts[] = {
    {2, 1, "  Zimbrook  -  a model railway for the text screen"},
    {6, 25, "Yardmoor Main Menu"},
    {8, 15, "C  Color Set Up"},
    {9, 15, "S  Screen Layout, Create Or Edit"},
    {10, 15, "E  Edit, Create Or Select Train Cars"},
    {11, 15, "P  Play Zimbrook"},
    {13, 15, "Q  Or ESC  To Quit"},
};

void drawMenu(Console& console) {
    console.clearScreen();
    console.hideCursor();
    for (const MenuText& t : menuTexts) console.printAt(t.row, t.col, t.text);
}

// One key, upper-cased; an extended key's leading 0 is a key of no choice, so its scan code is
// read as the next key.
char readChoiceKey(Console& console) {
    console.locate(14, 15);
    console.showCursor(CursorShape::block);
    const std::string k = console.waitKey(1);
    return upperAscii(k.empty() ? '\0' : k[0]);
}

// The trap for a screen that keeps its unsaved work after a failed save: the report, the key
// and the reset, then back into that screen.
ReportError trapAndReturn(Game& game) {
    return [&game](int number) { errorTrap(game, number); };
}

// Each choice runs its screen, which may touch any part of the game.
Choice dispatch(Game& game, char choice) {
    switch (choice) {
        case keys::escape:
        case 'Q':
            game.console.clearScreen();
            return Choice::quit;
        case 'C':
            if (askMonitorType(game)) colourMenu(game);
            return Choice::redraw;
        case 'S':
            layoutEditor(
                game,
                [&game] {
                    refreshScore(game.console, game.settings, game.play, game.roster,
                                 game.layout.routeFactor);
                },
                trapAndReturn(game));
            return Choice::redraw;
        case 'E':
            carEditorMenu(game, trapAndReturn(game));
            return Choice::redraw;
        case 'P':
            startPlay(game);
            return Choice::redraw;
        default:
            return Choice::none;
    }
}

}  // namespace

void mainMenu(Game& game) {
    for (;;) {
        try {
            renewSettings(game);
            drawMenu(game.console);
            Choice choice = Choice::none;
            while (choice == Choice::none) {
                game.atMainMenu = true;
                const char key = readChoiceKey(game.console);
                game.atMainMenu = false;
                choice = dispatch(game, key);
            }
            if (choice == Choice::quit) return;
        } catch (const GameError& e) {
            // The screen that failed is abandoned; the loop goes round to the redraw.
            game.atMainMenu = false;
            errorTrap(game, e.number());
        }
    }
}

}  // namespace zimbrook
