// The program: the terminal, the speaker, the clock and the files around one game.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/speaker.h"
#include "platform/terminal/sdl_speaker.h"
#include "platform/terminal/terminal_display.h"
#include "shell/shell.h"

namespace {

int play(std::unique_ptr<zimbrook::TerminalDisplay>& display) {
    using namespace zimbrook;
    display = std::make_unique<TerminalDisplay>();
    // After the display, so that whatever the audio drivers print goes to the log.
    SdlSpeaker speaker;
    SystemClock clock;
    Xoshiro random;
    Console console(*display, speaker, clock, random);
    Files files(".");
    Game game(console, files);
    runGame(game);
    return 0;
}

}  // namespace

int main() {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("zimbrook: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    std::unique_ptr<zimbrook::TerminalDisplay> display;
    try {
        const int status = play(display);
        display.reset();
        return status;
    } catch (const zimbrook::Interrupted& stop) {
        display.reset();
        return stop.exitStatus();
    } catch (const std::exception& e) {
        display.reset();
        std::fprintf(stderr, "zimbrook: %s\n", e.what());
        return 1;
    } catch (...) {
        display.reset();
        std::fputs("zimbrook: unexpected failure\n", stderr);
        return 1;
    }
}
