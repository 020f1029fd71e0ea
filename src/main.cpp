// The program: the terminal, the speaker, the clock and the files around one game.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game.h"
#include "layouts/layout.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/files/files.h"
#include "platform/files/play_directory.h"
#include "platform/files/play_directory_lock.h"
#include "platform/sound/speaker.h"
#include "platform/terminal/sdl_speaker.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_display.h"
#include "shell/command_line.h"
#include "shell/layout_transfer.h"
#include "shell/shell.h"

namespace {
namespace fs = std::filesystem;

// The data set beside an installed game (in bin, or in games as Debian installs it), or the
// source tree's for a game run from its build.
std::vector<fs::path> dataSetCandidates() {
    std::error_code ec;
    const fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    std::vector<fs::path> candidates{exeDir / ZIMBROOK_DATA_FROM_BIN};
    if (exeDir.filename() == "games") candidates.emplace_back(exeDir / ZIMBROOK_DATA_FROM_GAMES);
    if (fs::equivalent(exeDir, ZIMBROOK_BUILD_DIR, ec))
        candidates.emplace_back(ZIMBROOK_SOURCE_DATA);
    return candidates;
}

zimbrook::PlayPlace playPlace(const zimbrook::CommandLine& line) {
    zimbrook::PlaceInputs in;
    std::error_code ec;
    in.current = fs::current_path(ec);
    if (line.dir) in.requested = fs::path(*line.dir);
    in.dataHome = zimbrook::xdgBaseDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                             ".local/share");
    in.trackFileBytes = zimbrook::layoutRowCount * zimbrook::layoutColCount;
    in.dataSet = zimbrook::findDataSet(dataSetCandidates(), in.trackFileBytes);
    return zimbrook::choosePlayDirectory(in);
}

// The display belongs to main, so that it outlives everything here that refers to it and main can
// end it before printing a message. The lock and the files both use ".", so main must have entered
// the play directory first.
int play(std::unique_ptr<zimbrook::TerminalDisplay>& display) {
    using namespace zimbrook;
    const PlayDirectoryLock hold(".");  // before the terminal is touched
    display = std::make_unique<TerminalDisplay>();
    // After the display, so that whatever the audio drivers print goes to the log.
    SdlSpeaker speaker;
    TerminalClock clock(*display);
    Xoshiro random;
    Console console(*display, speaker, clock, random);
    Files files(".");
    Game game(console, files);
    runGame(game);
    return 0;
}

// Reads the answer on standard input: y or yes, in any case, is yes; anything else, and no
// input at all, is no.
bool askOnStandardInput(const std::string& question) {
    std::fprintf(stderr, "zimbrook: %s [y/N] ", question.c_str());
    std::fflush(stderr);
    std::string answer;
    int ch;
    while ((ch = std::getchar()) != EOF && ch != '\n') answer += static_cast<char>(ch);
    if (ch == EOF) std::fputc('\n', stderr);
    while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

// --export and --import: no terminal, what was done on standard output, why nothing was on
// standard error.
int transfer(const zimbrook::CommandLine& line) {
    using namespace zimbrook;
    const PlayPlace place = playPlace(line);
    if (!place.error.empty()) {
        std::fprintf(stderr, "zimbrook: %s\n", place.error.c_str());
        return 1;
    }
    const AskYesNo ask = [&line](const std::string& question) {
        return line.yes || askOnStandardInput(question);
    };
    try {
        Files files(place.directory);
        std::string done;
        if (line.action == CommandLine::Action::exportLayout) {
            std::optional<fs::path> file;
            if (line.file) file = fs::path(*line.file);
            done = exportLayout(files, line.layoutName, file, ask);
        } else {
            // A game playing there would not see the new files, and its next save would race.
            const PlayDirectoryLock hold(place.directory);
            done = importLayout(files, fs::path(*line.file), ask);
        }
        std::printf("%s\n", done.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zimbrook: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using zimbrook::CommandLine;
    const CommandLine line = zimbrook::parseCommandLine({argv + std::min(argc, 1), argv + argc});
    switch (line.action) {
        case CommandLine::Action::help:
            std::fputs(zimbrook::usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::version:
            std::fputs(zimbrook::versionText(ZIMBROOK_VERSION).c_str(), stdout);
            return 0;
        case CommandLine::Action::usageError:
            std::fprintf(stderr, "zimbrook: %s\nTry 'zimbrook --help'.\n", line.error.c_str());
            return 2;
        case CommandLine::Action::exportLayout:
        case CommandLine::Action::importLayout:
            return transfer(line);
        case CommandLine::Action::play:
            break;
    }
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("zimbrook: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    const zimbrook::PlayPlace place = playPlace(line);
    std::error_code ec;
    if (place.error.empty()) fs::current_path(place.directory, ec);
    if (!place.error.empty() || ec) {
        const std::string why =
            place.error.empty() ? "cannot enter " + place.directory.string() + ": " + ec.message()
                                : place.error;
        std::fprintf(stderr, "zimbrook: %s\n", why.c_str());
        return 1;
    }
    std::unique_ptr<zimbrook::TerminalDisplay> display;
    try {
        const int status = play(display);
        display.reset();
        return status;
    } catch (const zimbrook::LeftAtSizeMessage&) {
        display.reset();
        return 0;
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
