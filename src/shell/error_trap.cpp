// The general error trap: the report over the current screen, a key, and the game reset.
#include "engine/train_body.h"
#include "game.h"
#include "platform/game_error.h"
#include "play/game_reset.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

// Names the default files whichever file was missing.
void missingFileReport(Console& console) {
    console.printZone();
    console.print("A FILE NOT FOUND, START CHECKING THESE:");
    console.newLine();
    console.printZone();
    console.print("KORVA.TRK; KORVA.SW1; KORVA.SW2; KORVA.RT; KORVAA.CAR");
    console.newLine();
    console.printZone();
    console.print("KORVAB.CAR; KORVAC.CAR");
    console.newLine();
}

void report(Game& game, int number) {
    Console& console = game.console;
    game.normalColours();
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

}  // namespace

// Each stage is guarded on its own: an error raised inside the trap must not send it round
// again, so the trap always ends and the caller goes on to redraw the menu.
void errorTrap(Game& game, int number) {
    // What the failed operation had half written is dropped, and its file numbers are free:
    // otherwise the next open of the same number would fail with error 55 for good.
    game.files.abandonAll();
    try {
        report(game, number);
    } catch (const GameError&) {
    }
    try {
        game.console.waitKey(1);
    } catch (const GameError&) {
    }
    try {
        resetGame(game);
        lineUpCars(game, game.play.currentMover);
    } catch (const GameError&) {
    }
}

}  // namespace zimbrook
