// The general error trap: the report over the current screen, a key, and the game reset.
#include "engine/train_body.h"
#include "game.h"
#include "platform/game_error.h"
#include "play/game_reset.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

// Names the default files whichever file was missing.
constexpr const char* missingFileLines[] = {
    "A FILE NOT FOUND, START CHECKING THESE:",
    "KORVA.TRK; KORVA.SW1; KORVA.SW2; KORVA.RT; KORVAA.CAR",
    "KORVAB.CAR; KORVAC.CAR",
};

void missingFileReport(Console& console) {
    for (const char* line : missingFileLines) {
        console.printZone();
        console.print(line);
        console.newLine();
    }
}

void report(ScreenContext& screen, int number) {
    Console& console = screen.console;
    screen.normalColours();
    console.locate(23, 20);
    console.hideCursor();
    if (number == err::fileNotFound) {
        missingFileReport(console);
        return;
    }
    console.printZone();
    console.print("ERROR NUMBER ");
    console.printNumber(static_cast<float>(number));
    console.newLine();
}

// The movers and play values as a new game has them, with the selected train lined up.
void resetAfterError(Console& console, PlayState& play, Movers& movers, const Roster& roster) {
    resetGame(console, play, movers, roster);
    lineUpCars(movers, roster, play.currentMover);
}

// Each stage of the trap is guarded on its own: an error raised inside the trap ends that
// stage only and must not send it round again, so the trap always ends and the caller goes
// on to redraw the menu.
template <class Stage>
void guarded(Stage stage) {
    try {
        stage();
    } catch (const GameError&) {
    }
}

}  // namespace

void errorTrap(Game& game, int number) {
    guarded([&] { report(game, number); });
    guarded([&] { game.console.waitKey(1); });
    guarded([&] { resetAfterError(game.console, game.play, game.movers, game.roster); });
}

}  // namespace zimbrook
