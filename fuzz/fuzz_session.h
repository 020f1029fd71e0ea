// A fuzz run: the default data set with one file replaced by the fuzzer's bytes, then the
// real program on the headless back end: start-up, the menu, play on KORVA for a few hundred
// steps with trains launched and a ball thrown, and a new game after a crash; or first the
// layout editor with its charting. Or the fuzzer's bytes typed as keys on the default data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/headless/headless.h"
#include "platform/sound/speaker.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook::fuzzing {

// Keys from a script; once it is used up, a poll gives "no key" pollBudget more times and a
// wait gets a spare Space a few times (the crash's "any key", the trap's report), then both
// end the session with ScriptEnded. Every screen thus ends within a bounded number of keys.
class FuzzDisplay final : public Display {
  public:
    explicit FuzzDisplay(std::string_view script) : keys_(script.begin(), script.end()) {}
    void present(const Screen&) override {}
    std::optional<std::uint8_t> pollByte() override {
        if (!keys_.empty()) return take();
        if (pollBudget-- <= 0) throw ScriptEnded();
        return std::nullopt;
    }
    std::uint8_t waitByte() override {
        if (!keys_.empty()) return take();
        if (spareKeys-- <= 0) throw ScriptEnded();
        return ' ';
    }
    long pollBudget = 300;
    int spareKeys = 3;

  private:
    std::uint8_t take() {
        const std::uint8_t b = keys_.front();
        keys_.pop_front();
        return b;
    }
    std::deque<std::uint8_t> keys_;
};

// The shipped data set, read once per process.
inline const std::vector<std::pair<std::string, std::string>>& defaultData() {
    static const auto files = [] {
        std::vector<std::pair<std::string, std::string>> out;
        const auto data = std::filesystem::path(ZIMBROOK_SOURCE_DIR) / "data";
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("KORVA", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            out.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return out;
    }();
    return files;
}

// One play directory for the whole fuzz run, emptied and refilled before each session:
// making and removing a fresh directory costs more than the session itself.
inline const std::filesystem::path& playDirectory() {
    static const testing::TempDir dir;
    std::error_code ec;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove_all(entry.path(), ec);
    for (const auto& [name, bytes] : defaultData()) dir.write(name, bytes);
    return dir.path();
}

// P, the layout name, then play keys: launch B and C, throw the ball, steer, speed up.
inline std::string playKeys() {
    return "PKORVA\r23 " + key(scan::up) + "F" + key(scan::f3) + key(scan::f3) + key(scan::f3) +
           key(scan::f3) + key(scan::right) + " R";
}

// S, the layout name, one cell of track drawn, F10 to chart and save; then the play keys on
// the files the charting wrote.
inline std::string editThenPlayKeys() {
    return "SKORVA\r-" + key(scan::down) + "|" + key(scan::f10) + playKeys();
}

// The program on the default data set (with whatever the caller has put in the play
// directory), typing keys; the chance is drawn from the first bytes of input.
inline void runProgram(const std::filesystem::path& dir, std::string_view keys,
                       const std::uint8_t* data, std::size_t size) {
    FuzzDisplay display(keys);
    RecordingSpeaker speaker;
    VirtualClock clock;
    testing::ScriptedRandom random;
    // Draws stay within [1/258, 1): the game draws again until a draw falls in its range, and
    // a scripted source repeats its last value for ever, so 0 would never end the redrawing.
    for (std::size_t i = 0; i < size && i < 16; ++i) random.values.push_back((1 + data[i]) / 258.0);
    Console console{display, speaker, clock, random};
    Files files{dir};
    Game game{console, files};
    try {
        runGame(game);
    } catch (const ScriptEnded&) {
        // The scripted player stopped typing: the session is over.
    }
}

// The default data set with fileName holding the fuzzer's bytes, then the program typing keys.
inline void runSession(const std::string& fileName, const std::uint8_t* data, std::size_t size,
                       const std::string& keys = playKeys()) {
    const std::filesystem::path& dir = playDirectory();
    {
        std::ofstream out(dir / fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    runProgram(dir, keys, data, size);
}

}  // namespace zimbrook::fuzzing
