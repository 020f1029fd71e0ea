// The web page's program: the browser back end, the preloaded data set and the play
// directory kept in the browser's storage, around each game played; and the page's layout-set
// calls.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "game.h"
#include "layouts/layout_set.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/files/play_directory.h"
#include "platform/game_error.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_display.h"
#include "platform/web/web_speaker.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// The page mounts the browser's stored play directory here and the data set under /data.
constexpr const char* playDir = "/play";
constexpr const char* dataDir = "/data";

zimbrook::WebDisplay* display = nullptr;
// The game running, if any: the page writes a layout's files only while it waits at the main
// menu, or once it has ended.
const zimbrook::Game* running = nullptr;
bool started = false;
std::string answer;

char* copyOut(const std::string& bytes) {
    auto* out = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    return out;
}

// Why a layout set cannot be loaded now, or nothing. The editor would save its drawing over
// the set's files, play holds its layout in memory, and a set written while a save set is
// open would meet its journal; a tab that does not play has not read the stored files.
const char* notNowReason() {
    if (!started)
        return "Loading is off in this tab: Zimbrook plays in another tab of this browser.";
    if (running != nullptr && !running->atMainMenu)
        return "Layout sets load at the main menu: leave this screen first. Nothing was loaded.";
    return nullptr;
}

std::string failureText(const std::exception& e) {
    if (const auto* g = dynamic_cast<const zimbrook::GameError*>(&e)) {
        return "File error " + std::to_string(g->number()) + ".";
    }
    return e.what();
}

}  // namespace

// Tells the page the game has ended and sleeps until the player asks to play again.
EM_ASYNC_JS(void, zbAwaitPlayAgain, (const char* message),
            { await Module.zimbrookBackend.ended(UTF8ToString(message)); });

extern "C" {

// The layouts whose four files are all there, one name per line.
EMSCRIPTEN_KEEPALIVE const char* zimbrookLayouts() {
    answer.clear();
    try {
        const zimbrook::Files files(playDir);
        for (const std::string& name : zimbrook::completeLayouts(files)) answer += name + "\n";
    } catch (const std::exception&) {
        answer.clear();
    }
    return answer.c_str();
}

// The set of one layout, malloc'ed for the page to free; *length is its size, or -1 with the
// reason in the buffer instead.
EMSCRIPTEN_KEEPALIVE char* zimbrookPackLayout(const char* name, int* length) {
    try {
        zimbrook::Files files(playDir);
        const std::string set = zimbrook::packLayoutSet(files, name);
        *length = static_cast<int>(set.size());
        return copyOut(set);
    } catch (const std::exception& e) {
        *length = -1;
        return copyOut(failureText(e));
    }
}

// What loading a set would do, writing nothing: "NEW NAME", "REPLACES NAME" when a layout of
// that name has any of its files here, or the reason the set cannot be loaded.
EMSCRIPTEN_KEEPALIVE const char* zimbrookCheckLayout(const char* bytes, int length) {
    if (const char* reason = notNowReason()) return reason;
    try {
        const zimbrook::Files files(playDir);
        const zimbrook::LayoutSetCheck check = zimbrook::checkLayoutSet(
            files, std::string_view(bytes, static_cast<std::size_t>(length)));
        answer = (check.replaces ? "REPLACES " : "NEW ") + check.layoutName;
    } catch (const std::exception& e) {
        answer = failureText(e);
    }
    return answer.c_str();
}

// Writes the layout of a set; answers "OK NAME" or the reason it could not.
EMSCRIPTEN_KEEPALIVE const char* zimbrookUnpackLayout(const char* bytes, int length) {
    if (const char* reason = notNowReason()) return reason;
    try {
        zimbrook::Files files(playDir);
        answer = "OK " + zimbrook::unpackLayoutSet(
                             files, std::string_view(bytes, static_cast<std::size_t>(length)));
    } catch (const std::exception& e) {
        answer = failureText(e);
    }
    return answer.c_str();
}

// Whether the page may load a set now: empty when it may, otherwise why not.
EMSCRIPTEN_KEEPALIVE const char* zimbrookLoadRefusal() {
    const char* reason = notNowReason();
    return reason != nullptr ? reason : "";
}

// The largest set the page may hand in; a file or link beyond it is refused unread.
EMSCRIPTEN_KEEPALIVE double zimbrookMaxLayoutSetBytes() {
    return double(zimbrook::maxLayoutSetBytes);
}

EMSCRIPTEN_KEEPALIVE double zimbrookFramesSent() {
    return display ? double(display->frames) : 0;
}
EMSCRIPTEN_KEEPALIVE double zimbrookBytesSent() {
    return display ? double(display->bytesSent) : 0;
}

}  // extern "C"

namespace {

// What the page's calls see of the game for as long as it runs.
class ShownToPage {
  public:
    ShownToPage(const zimbrook::Game& game, zimbrook::WebDisplay& webDisplay) {
        running = &game;
        display = &webDisplay;
    }
    ~ShownToPage() {
        running = nullptr;
        display = nullptr;
    }
    ShownToPage(const ShownToPage&) = delete;
    ShownToPage& operator=(const ShownToPage&) = delete;
};

// One game until the player quits; the ending for the page to show.
std::string playOnce() {
    using namespace zimbrook;
    try {
        // The default data set, without touching any file the player already has.
        seedPlayDirectory(playDir, dataDir);
        fs::current_path(playDir);
        WebDisplay webDisplay;
        WebSpeaker speaker;
        WebClock clock;
        Xoshiro random;
        Console console(webDisplay, speaker, clock, random);
        Files files(".");
        Game game(console, files);
        const ShownToPage shown(game, webDisplay);
        runGame(game);
        return "The game has ended.";
    } catch (const std::exception& e) {
        return std::string("The game stopped: ") + e.what();
    } catch (...) {
        return "The game stopped unexpectedly.";
    }
}

}  // namespace

// Every game played in the page's life; the files stay between them.
int main() {
    started = true;
    for (;;) zbAwaitPlayAgain(playOnce().c_str());
}
