// The start-up sequence that leads to the main menu.
#include "game.h"
#include "platform/game_error.h"
#include "play/game_reset.h"
#include "roster/train_files.h"
#include "shell/config_files.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

// The layout editor's and the trains' values before the first visit to either.
void setEditorAndTrainStartValues(Game& game) {
    EditorState& e = game.editor;
    e.nextSwitchNumber = 1;
    e.cursorRow = 1;
    e.cursorCol = 9;
    e.rowBuffer.clear();

    game.play.currentMover = 1;
    game.play.trainsInPlay = 0;
    game.play.selectedTrain = 1;
    for (int i = 1; i <= ballMover; ++i)
        for (int k = 1; k <= 8; ++k)
            game.movers[i].trailCodes[static_cast<std::size_t>(k)] = openGround;
    for (int t = 1; t <= 3; ++t) {
        game.movers[t].headRow = 1;
        game.movers[t].headCol = 8;
        game.movers[t].heading = Heading::east;
    }
    for (int slot = 1; slot <= 21; ++slot) {
        game.movers.slot(slot).row = 1;
        game.movers.slot(slot).heading = Heading::east;
    }
}

void runStartUpSteps(Game& game) {
    Console& console = game.console;
    Settings& s = game.settings;
    game.files.recover();

    s.monitorType = MonitorType::unanswered;
    s.monitorAsked = false;
    game.play.selectedLetter = "A";
    console.setMusic("T255");
    console.setMusic("MB");

    game.layout.layoutName = "KORVA";
    game.play.moveDelay = 0.2f;
    s.trackColour = 15;
    s.backgroundColour = 1;
    // Until the colour file is read the trains share the screen colours, so a colour file
    // that cannot be read never leaves a train drawn black on black.
    for (std::size_t t = 1; t <= 3; ++t) {
        s.colourTable[1][t] = s.trackColour;
        s.colourTable[2][t] = s.backgroundColour;
    }
    loadColourFile(game);

    console.clearScreen();
    console.locate(12, 19);
    console.hideCursor();
    console.print("***  PLEASE WAIT  ***");

    setInitialValues(game);
    game.files.closeFile(1);

    loadDefaultTrains(game);
    rebuildConsists(game.roster);
    setEditorAndTrainStartValues(game);
}

}  // namespace

void startUp(Game& game) {
    try {
        runStartUpSteps(game);
    } catch (const GameError& e) {
        // The remaining steps are skipped, but the editor and play must still find their
        // start values when they first run; the trap's reset then sets the trains as usual.
        setEditorAndTrainStartValues(game);
        errorTrap(game, e.number());
    }
}

}  // namespace zimbrook
