// The start-up sequence that leads to the main menu.
#include <optional>
#include <string>

#include "game.h"
#include "platform/game_error.h"
#include "play/game_reset.h"
#include "roster/train_files.h"
#include "shell/config_files.h"
#include "shell/shell.h"

namespace zimbrook {
namespace {

// The colours before the colour file is read. Until then the trains share the screen
// colours, so a colour file that cannot be read never leaves a train drawn black on black.
void setStartSettings(Settings& s) {
    s.monitorType = MonitorType::unanswered;
    s.monitorAsked = false;
    s.trackColour = 15;
    s.backgroundColour = 1;
    for (std::size_t t = 1; t <= 3; ++t) {
        s.colourTable[1][t] = s.trackColour;
        s.colourTable[2][t] = s.backgroundColour;
    }
}

void showPleaseWait(Console& console) {
    console.clearScreen();
    console.locate(12, 19);
    console.hideCursor();
    console.print("***  PLEASE WAIT  ***");
}

// The layout editor's values before its first visit.
void setEditorStartValues(EditorState& e) {
    e.nextSwitchNumber = 1;
    e.cursorRow = 1;
    e.cursorCol = 9;
}

// The trains' places and the selection before the first play.
void setTrainStartValues(PlayState& play, Movers& movers) {
    play.currentMover = 1;
    play.trainsInPlay = 0;
    play.selectedTrain = 1;
    for (int i = 1; i <= ballMover; ++i)
        for (int k = 1; k <= 8; ++k) movers[i].trailCodes[static_cast<std::size_t>(k)] = openGround;
    for (int t = 1; t <= 3; ++t) {
        movers[t].headRow = 1;
        movers[t].headCol = 8;
        movers[t].heading = Heading::east;
    }
    for (int slot = 1; slot <= 21; ++slot) {
        movers.slot(slot).row = 1;
        movers.slot(slot).heading = Heading::east;
    }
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

void runStartUpSteps(Game& game) {
    const std::optional<std::string> asideName = game.files.recover();
    setStartSettings(game.settings);
    if (asideName) showSetAsideNotice(game, *asideName);
    game.play.selectedLetter = "A";
    game.play.moveDelay = 0.2f;
    game.layout.layoutName = "KORVA";
    game.console.setMusic("T255");
    game.console.setMusic("MB");

    loadColourFile(game.files, game.settings);
    showPleaseWait(game.console);
    setInitialValues(game.play, game.movers, game.roster);

    loadDefaultTrains(game.files, game.roster);
    rebuildConsists(game.roster);
    setEditorStartValues(game.editor);
    setTrainStartValues(game.play, game.movers);
}

}  // namespace

void startUp(Game& game) {
    try {
        runStartUpSteps(game);
    } catch (const GameError& e) {
        // The remaining steps are skipped, but the editor and play must still find their
        // start values when they first run; the trap's reset then sets the trains as usual.
        setEditorStartValues(game.editor);
        setTrainStartValues(game.play, game.movers);
        errorTrap(game, e.number());
    }
}

}  // namespace zimbrook
