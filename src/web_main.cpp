// The web page's program: the browser back end, the preloaded data set and the play
// directory kept in the browser's storage, around one game; and the page's layout-set calls.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "game.h"
#include "layouts/layout_set.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/game_error.h"
#include "platform/play_directory.h"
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
std::string answer;

char* copyOut(const std::string& bytes) {
    auto* out = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    return out;
}

std::string failureText(const std::exception& e) {
    if (const auto* g = dynamic_cast<const zimbrook::GameError*>(&e)) {
        return "File error " + std::to_string(g->number()) + ".";
    }
    return e.what();
}

}  // namespace

EM_JS(void, zbEnded, (const char* message),
      { Module.zimbrookBackend.ended(UTF8ToString(message)); });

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
    try {
        zimbrook::Files files(playDir);
        answer = "OK " + zimbrook::unpackLayoutSet(
                             files, std::string_view(bytes, static_cast<std::size_t>(length)));
    } catch (const std::exception& e) {
        answer = failureText(e);
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double zimbrookFramesSent() {
    return display ? double(display->frames) : 0;
}
EMSCRIPTEN_KEEPALIVE double zimbrookBytesSent() {
    return display ? double(display->bytesSent) : 0;
}

}  // extern "C"

int main() {
    using namespace zimbrook;
    std::string ending = "The game has ended.";
    try {
        // The default data set, without touching any file the player already has.
        seedPlayDirectory(playDir, dataDir);
        fs::current_path(playDir);
        WebDisplay webDisplay;
        display = &webDisplay;
        WebSpeaker speaker;
        WebClock clock;
        Xoshiro random;
        Console console(webDisplay, speaker, clock, random);
        Files files(".");
        Game game(console, files);
        runGame(game);
        display = nullptr;
    } catch (const std::exception& e) {
        display = nullptr;
        ending = std::string("The game stopped: ") + e.what();
    } catch (...) {
        display = nullptr;
        ending = "The game stopped unexpectedly.";
    }
    zbEnded(ending.c_str());
    return 0;
}
