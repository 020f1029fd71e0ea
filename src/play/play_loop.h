// Starting play and the play loop with its turn scheduling.
#pragma once

#include <string>
#include <vector>

namespace zimbrook {
class Console;
struct Game;
struct Layout;
struct Movers;
struct PlayState;
struct Settings;

// Menu choice P: chooser, existence check, route factor, layout and switch files, reset,
// then playLoop.
void startPlay(Game& game);
// Runs games on the loaded layout until Escape and Y. Meanwhile the keys typed are thinned
// (keepStepKeysOfASecond) as they come.
void playLoop(Game& game);

enum class StepEnd { ran, knockedOff, crashed };
// One step of the next mover: look-ahead, indicator, motion step, the wait for the next frame
// after a round of refused steps, the end of a crashed game and the score refresh. After knockedOff
// the next key poll relaunches the train; after crashed a new game is ready on a screen still to be
// drawn.
StepEnd playStep(Game& game);
// Picks play.currentMover for the next step.
void chooseNextMover(PlayState& play, Movers& movers);
// The layout in the normal colours and, unless D hid it, the key line.
void drawPlayScreen(Console& console, const Settings& settings, const Layout& layout,
                    const PlayState& play, const Movers& movers);
// Reads and applies the waiting keys; false when the play run is to end.
bool pollPlayKeys(Game& game);
// Of the keys that act one a step (launches, the ball, Esc), keeps the newest that play takes
// in about a second at this pace, and none typed before the last Esc; all other keys stay, in
// their order, up to a thousand (the oldest of a flood beyond that go). A held key's
// repeats beyond that are dropped, as a full type-ahead buffer dropped them, and Esc acts at
// the next poll.
void keepStepKeysOfASecond(std::vector<std::string>& keys, float moveDelay);

}  // namespace zimbrook
