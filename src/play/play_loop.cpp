// Starting play on a chosen layout, the play loop with its turn scheduling, and the key poll.
#include "play/play_loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "colours/screen_colours.h"
#include "engine/motion_step.h"
#include "engine/train_body.h"
#include "game.h"
#include "layouts/charting.h"
#include "layouts/layout_file.h"
#include "platform/ascii.h"
#include "platform/keys/keys.h"
#include "play/collision.h"
#include "play/controls.h"
#include "play/game_reset.h"
#include "play/score.h"

namespace zimbrook {
namespace {

// Knocked off and not yet relaunched.
bool isOffTheLayout(const Movers& movers, int mover) {
    return mover < ballMover && movers[mover].knockedOff && !movers[mover].launched;
}

// Steps in one turn of every mover: at least the round chooseNextMover makes, since a train
// off the layout, which it passes over, still counts here.
int stepsInRound(const PlayState& play, const Movers& movers) {
    int steps = 0;
    for (int t = 1; t <= play.trainsInPlay && t < ballMover; ++t)
        steps += std::max(1, movers[t].stepsPerCycle);
    if (play.ballInFlight) steps += std::max(1, movers[ballMover].stepsPerCycle);
    return std::max(1, steps);
}

// The keys that end a poll, and so act one a step: the launches, the ball and Esc.
bool actsAtAStep(const std::string& key) {
    return key.size() == 1 &&
           (key[0] == ' ' || key[0] == keys::escape || (key[0] >= '1' && key[0] <= '3'));
}

// A refused step takes no time, so a held train costs the others nothing; only a whole round
// in which nothing moved waits for the next frame, so a game of held trains sleeps.
void paceRefusedStep(Console& console, PlayState& play, const Movers& movers) {
    if (++play.refusedSteps < stepsInRound(play, movers)) return;
    play.refusedSteps = 0;
    console.endStep(0);
}

}  // namespace

void drawPlayScreen(Console& console, const Settings& settings, const Layout& layout,
                    const PlayState& play, const Movers& movers) {
    normalColours(console, settings);
    drawLayout(console, layout);
    if (!play.indicatorHidden) showPlayKeyLine(console, settings, play, movers);
}

void startPlay(Game& game) {
    for (bool notFound = false;; notFound = true) {
        if (!chooseTrackFile(game, notFound)) return;
        if (layoutExists(game.files, game.layout)) break;
    }
    readRouteFactor(game.files, game.layout);
    loadLayoutRows(game.files, game.layout);
    resetGame(game.console, game.play, game.movers, game.roster);
    loadSwitchFiles(game.files, game.layout);
    setPlayStartValues(game.console, game.play);
    lineUpCars(game.movers, game.roster, game.play.currentMover);
    playLoop(game);
}

StepEnd playStep(Game& game) {
    PlayState& play = game.play;
    chooseNextMover(play, game.movers);
    const Verdict ahead = lookAhead(game);
    // The pending mark goes first, then the indicator, exactly as the step always drew them.
    clearMark(game, game.movers[play.currentMover]);
    if (play.currentMover == play.selectedTrain && !play.indicatorHidden)
        showIndicator(game.console, game.settings, play);
    const StepResult end = stepTrain(game, ahead);
    if (end == StepResult::refused) {
        paceRefusedStep(game.console, play, game.movers);
    } else {
        play.refusedSteps = 0;
    }
    const bool crashed = end == StepResult::crash;
    if (crashed) endGame(game);
    if (++play.scoreTick > 20) {
        play.scoreTick = 0;
        refreshScore(game.console, game.settings, play, game.roster, game.layout.routeFactor);
    }
    if (crashed) {
        play.relaunchPending = false;  // a relaunch still due belonged to the game that ended
        lineUpCars(game.movers, game.roster, play.currentMover);
        return StepEnd::crashed;
    }
    if (end == StepResult::knockOff) {
        play.relaunchTrain = ahead.hitTrain;
        play.relaunchPending = true;  // no keys now; the next poll relaunches
        return StepEnd::knockedOff;
    }
    return StepEnd::ran;
}

void playLoop(Game& game) {
    // Keys typed faster than play takes them are thinned as they come, for as long as play
    // runs: none acts late, and a flood is read as fast as it arrives.
    struct Thinning {
        Console& console;
        ~Thinning() { console.setKeyThinning({}); }
    } const thinning{game.console};
    game.console.setKeyThinning([&play = game.play](std::vector<std::string>& keys) {
        keepStepKeysOfASecond(keys, play.moveDelay);
    });
    for (;;) {
        drawPlayScreen(game.console, game.settings, game.layout, game.play, game.movers);
        for (;;) {
            const StepEnd end = playStep(game);
            if (end == StepEnd::crashed) break;  // the game was reset: a fresh play screen
            if (end == StepEnd::knockedOff) continue;
            if (!pollPlayKeys(game)) return;
        }
    }
}

void chooseNextMover(PlayState& play, Movers& movers) {
    if (play.currentMover < 1 || play.currentMover > ballMover) play.currentMover = 1;
    TrainState& current = movers[play.currentMover];
    // A knocked-off train stands at (1, 0) until relaunched: its turn is over at once, or its
    // next step would paint it off the screen.
    if (isOffTheLayout(movers, play.currentMover)) {
        current.stepsTaken = 0;
    } else {
        ++current.stepsTaken;
        if (current.stepsTaken < current.stepsPerCycle) return;
        current.stepsTaken = 0;
    }
    int& next = play.currentMover;
    ++next;
    // Every knocked-off train is passed over, as one not in play is; each pass moves on, so
    // the loop ends within a rotation.
    for (;;) {
        if (next > play.trainsInPlay && next < 5 && play.ballInFlight) {
            next = ballMover;
            return;
        }
        if (next > play.trainsInPlay && next >= 5 && play.ballInFlight) next = 1;
        if (next > play.trainsInPlay || !isOffTheLayout(movers, next)) break;
        ++next;
    }
    if (next > play.trainsInPlay) {
        if (!movers[1].knockedOff)
            next = 1;
        else if (!movers[2].knockedOff)
            next = 2;
        else
            next = 3;
    }
}

void keepStepKeysOfASecond(std::vector<std::string>& keys, float moveDelay) {
    // Far more keys than anyone types, or a held key repeats, between two polls: a longer
    // backlog is a flood, whose oldest keys go, so that the terminal's backlog limit is never
    // reached and the flood is read as fast as it comes.
    constexpr std::size_t mostKeys = 1024;
    const double step = std::max(static_cast<double>(moveDelay), frameSeconds);
    const std::size_t most = std::max<std::size_t>(1, static_cast<std::size_t>(1.0 / step + 1e-6));
    std::size_t kept = 0;
    bool escAfter = false;
    std::vector<std::string> left;
    // From the newest back: the latest step keys stay, and none typed before an Esc, which
    // then acts at the next poll; the last Esc always stays.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const bool lastEsc = !escAfter && (*it)[0] == keys::escape && it->size() == 1;
        if (!lastEsc && left.size() >= mostKeys) continue;
        if (actsAtAStep(*it)) {
            if (escAfter || (kept >= most && !lastEsc)) continue;
            ++kept;
        }
        escAfter = escAfter || lastEsc;
        left.push_back(*it);
    }
    keys.assign(left.rbegin(), left.rend());
}

bool pollPlayKeys(Game& game) {
    PlayState& play = game.play;
    for (;;) {
        std::string key = upperKey(game.console.pollKey());
        if (play.relaunchPending) {
            play.relaunchPending = false;
            key = std::to_string(play.relaunchTrain);  // the key actually read is dropped
        }
        if (key.empty()) return true;
        switch (applyPlayKey(game, key)) {
            case KeyOutcome::continuePolling:
                break;
            case KeyOutcome::nextStep:
                return true;
            case KeyOutcome::endRun:
                return false;
        }
    }
}

}  // namespace zimbrook
