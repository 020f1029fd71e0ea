// The start-up sequence that leads to the main menu.
#include <optional>
#include <string>

#include "game.h"
#include "platform/game_error.h"
#include "roster/train_files.h"
#include "shell/config_files.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

void showPleaseWait(Console& console) {
    console.clearScreen();
    console.locate(12, 19);
    console.hideCursor();
    console.print("***  PLEASE WAIT  ***");
}

// Said once, when start-up sets a journal aside: the save it records was never finished,
// and the files it names are left as they are.
void showSetAsideNotice(ScreenContext& screen, const std::string& asideName) {
    Console& console = screen.console;
    screen.normalColours();
    console.clearScreen();
    console.hideCursor();
    console.printAt(10, 15, "A SAVE THAT WAS NEVER FINISHED COULD NOT BE COMPLETED.");
    console.printAt(11, 15, "IT IS SET ASIDE AS " + asideName + ", AND NO FILE WAS CHANGED.");
    console.printAt(13, 15, "PRESS ANY KEY");
    console.waitKey(1);
}

// The settings, the layout's name, the editor and the play values start as their structs
// give them; every game of play starts from the reset.
void runStartUpSteps(Game& game) {
    const std::optional<std::string> asideName = game.files.recover();
    if (asideName) showSetAsideNotice(game, *asideName);
    loadColourFile(game.files, game.settings);
    showPleaseWait(game.console);
    loadDefaultTrains(game.files, game.roster);
    rebuildConsists(game.roster);
}

}  // namespace

void startUp(Game& game) {
    try {
        runStartUpSteps(game);
    } catch (const GameError& e) {
        // The remaining steps are skipped; the trap's reset sets the trains as usual.
        errorTrap(game, e.number());
    }
}

}  // namespace zimbrook
