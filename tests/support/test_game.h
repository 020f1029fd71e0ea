// A whole Game on the headless back end, a virtual clock, a recording speaker and a
// temporary play directory, for tests, fuzzers and benchmarks.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/headless/headless.h"
#include "platform/sound/speaker.h"

namespace zimbrook::testing {

// Gives the queued values in turn, then repeats the last one (0.0 when none was queued).
class ScriptedRandom final : public RandomSource {
  public:
    double random() override {
        if (values.empty()) return last;
        last = values.front();
        values.pop_front();
        return last;
    }
    void seed(std::uint64_t) override { ++seeds; }
    std::deque<double> values;
    double last = 0.0;
    int seeds = 0;
};

// A fresh, empty directory removed again with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file with exactly these bytes.
    void write(const std::string& name, std::string_view bytes) const;
    // The bytes of a file ("" when absent).
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

struct TestGame {
    TestGame();
    TempDir dir;
    HeadlessDisplay display;
    RecordingSpeaker speaker;
    VirtualClock clock;
    ScriptedRandom random;
    Console console{display, speaker, clock, random};
    Files files{dir.path()};
    Game game{console, files};

    // Copies the shipped default data set (data/KORVA*) into the play directory, without the
    // shipped colours: the tests start from the colour file's defaults.
    void copyDefaultData() const;
    // Screen row as UTF-8 text, columns first..last.
    std::string row(int r, int first = 1, int last = 80) const {
        return rowText(console.screen(), r, first, last);
    }
};

// Turns a picture of glyphs (UTF-8, one string per row, from row 1 column 1) into layout
// rows: cells not drawn are open ground. "·" is open ground too.
void setLayoutPicture(Layout& layout, const std::vector<std::string>& picture, int firstRow = 1,
                      int firstCol = 1);
// UTF-8 text to CP437 codes by the game's own table (unknown characters become '?').
std::string toCp437(std::string_view utf8);
// CP437 codes to UTF-8 glyphs.
std::string fromCp437(std::string_view codes);

}  // namespace zimbrook::testing
