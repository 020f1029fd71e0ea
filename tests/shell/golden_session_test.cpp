// The golden session: one long scripted game through every screen, its screens and tones
// compared with a committed transcript. Regenerate with scripts/golden.sh after a change
// that alters behaviour on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/headless/headless.h"
#include "platform/sound/speaker.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook::testing {
namespace {

namespace fs = std::filesystem;

// Plays one fixed list of key groups through a whole game and checks the log it leaves against a
// stored one. runSession wires a GoldenDisplay, which serves the game as both screen and keyboard,
// to a recording speaker, a virtual clock and a temporary directory. The display logs each key
// group as it is taken, each present that changed something and the tones queued before it, in the
// order they happen. Once the game returns, sizes and checksums of its files end the log. One test
// compares that text line by line or rewrites it, the other compares two runs with each other.
const fs::path fixtureDir = fs::path(ZIMBROOK_SOURCE_DIR) / "tests/fixtures/golden";
const fs::path transcriptPath = fixtureDir / "session.txt";

// Keys become due after a number of empty key polls since the previous keys were taken, so
// play keys land between steps; a blocking wait takes the next keys whether due or not.
struct Keys {
    // With {20, "2"} twenty polls come back empty and the twenty-first returns the '2'; with 0 the
    // very next poll delivers.
    int afterPolls;
    std::string bytes;
};

std::string esc() {
    return "\x1b";
}

// The session: colours, a new train and the selection, an edit and charting, a missing
// layout, then a long game with every play key, a prompt answered N, and the quit.
std::vector<Keys> sessionScript() {
    std::vector<Keys> s = {
        {0, "C"},   {0, "Y"}, {0, "3"},       {0, "E"},       {0, "Q"},
        {0, "Q"},   {0, "E"}, {0, "C"},       {0, "GOLDX\r"}, {0, "abc\r"},
        {0, "\r"},  {0, "S"}, {0, "GOLDX\r"}, {0, "\r"},      {0, "\r"},
        {0, "Q\r"}, {0, "Q"}, {0, "S"},       {0, "GOLD\r"},
    };
    // Seven downs, one right and four characters form a single group, so the editor receives them
    // with no empty poll in between.
    std::string edit;
    for (int k = 0; k < 7; ++k) edit += key(scan::down);
    edit += key(scan::right);
    edit += "-=@%";
    s.push_back({0, edit});
    s.push_back({0, key(scan::f1)});
    s.push_back({0, "x"});
    s.push_back({0, esc()});
    s.push_back({0, "N"});
    s.push_back({0, key(scan::f10)});
    s.push_back({0, "P"});
    s.push_back({0, "KORVA\r"});
    s.push_back({0, "GOLD\r"});
    const std::vector<Keys> play = {
        {20, "2"},
        {30, key(scan::up)},
        {10, key(scan::right)},
        {40, "3"},
        {20, "b"},
        {10, key(scan::left) + key(scan::left)},
        {30, " "},
        {40, "L"},
        // The crash's wait takes the first D, so the crash message is on show; the second
        // hides the key line and the indicator.
        {1000, "D"},
        {0, "D"},
        {20, "N"},
        {20, "N"},
        {10, "FF"},
        {30, "S"},
        {10, "R"},
        {20, key(scan::f4) + key(scan::f4)},
        {50, key(scan::f3) + key(scan::f3) + key(scan::f3) + key(scan::f3) + key(scan::f3)},
        {100, "A "},
        {150, key(scan::f4) + key(scan::f4)},
        {100, esc()},
        {0, "x"},
        {0, "N"},
        {200, "c "},
        {200, "1" + key(scan::down)},
        {300, "L"},
        {300, esc()},
        {0, "Y"},
        {0, "Q"},
    };
    s.insert(s.end(), play.begin(), play.end());
    return s;
}

// The file listings show the free disk space, which no two runs share: its digits become '#'.
Screen withoutFreeSpace(Screen screen) {
    const std::string mark = " Bytes free";
    for (int r = 1; r <= screenRows; ++r) {
        std::string text;
        for (int c = 1; c <= screenCols; ++c) text += static_cast<char>(screen.at(r, c).code);
        const std::size_t at = text.find(mark);
        if (at == std::string::npos) continue;
        // The text counts from 0 and the screen from 1, so c is the column of the character text[c
        // - 1]. In " 1234 Bytes free" the mark is found at 5; columns 5 down to 2 become '#', and
        // the blank in column 1 ends the loop.
        for (std::size_t c = at; c > 0 && text[c - 1] >= '0' && text[c - 1] <= '9'; --c)
            screen.at(r, static_cast<int>(c)).code = '#';
    }
    return screen;
}

// Makes key bytes readable on one log line. A zero byte is joined with the byte after it, so 0 and
// 72 give "<72>"; other bytes outside 32 to 126 print as a number, Enter as "^13". A zero that
// ends the group has no partner and prints as "^0".
std::string describeKeys(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char buf[16];
        if (b == 0 && i + 1 < bytes.size()) {
            std::snprintf(buf, sizeof buf, "<%u>", static_cast<unsigned char>(bytes[++i]));
        } else if (b < 32 || b > 126) {
            std::snprintf(buf, sizeof buf, "^%u", b);
        } else {
            buf[0] = static_cast<char>(b);
            buf[1] = '\0';
        }
        out += buf;
    }
    return out;
}

// Plays the script and writes what changed at every present, with the tones queued since.
class GoldenDisplay final : public Display {
  public:
    // The speaker and the clock are kept by reference and must outlive the display; runSession
    // declares them first for that reason.
    GoldenDisplay(std::vector<Keys> script, RecordingSpeaker& speaker, VirtualClock& clock)
        : script_(script.begin(), script.end()), speaker_(speaker), clock_(clock) {}

    void present(const Screen& shownByGame) override {
        // A loop that keeps drawing without asking for keys would never meet ScriptEnded, so this
        // limit ends it instead.
        if (++presents_ > 2000000) throw std::runtime_error("the session does not end");
        const Screen screen = withoutFreeSpace(shownByGame);
        std::string changes;
        for (int r = 1; r <= screenRows; ++r) {
            int c = 1;
            while (c <= screenCols) {
                if (screen.at(r, c) == shown_.at(r, c)) {
                    ++c;
                    continue;
                }
                const Cell& first = screen.at(r, c);
                const int start = c;
                std::string codes;
                // A run ends at the first unchanged cell, at a change of either colour or at the
                // right edge, so one colour pair describes the whole logged line.
                while (c <= screenCols && !(screen.at(r, c) == shown_.at(r, c)) &&
                       screen.at(r, c).fg == first.fg && screen.at(r, c).bg == first.bg)
                    codes += static_cast<char>(screen.at(r, c++).code);
                char head[32];
                std::snprintf(head, sizeof head, "  %02d,%02d %02d/%d ", r, start, first.fg,
                              first.bg);
                // A lone Q changed at row 3, column 5 in colours 15 on 1 is logged as "  03,05
                // 15/1 Q|". The closing bar makes trailing blanks visible.
                changes += head + fromCp437(codes) + "|\n";
            }
        }
        // The cursor is no part of the cells, so a move or a change of shape has to be compared
        // separately.
        if (!(screen.cursor == shown_.cursor)) {
            const Cursor& k = screen.cursor;
            char line[64];
            std::snprintf(line, sizeof line, "  cursor %02d,%02d %s\n", k.row, k.col,
                          !k.visible                      ? "hidden"
                          : k.shape == CursorShape::block ? "block"
                                                          : "line");
            changes += line;
        }
        // The masked copy is what is remembered, so the free-space digits are compared as '#' on
        // both sides.
        shown_ = screen;
        if (changes.empty() && speaker_.tones.empty()) return;
        // Tones go out ahead of the screen line, since they were queued before this present. When
        // there are tones but no changes, the heading still follows them, with nothing beneath it.
        flushTones();
        char head[64];
        std::snprintf(head, sizeof head, "screen t=%.3f\n", clock_.monotonic);
        out_ << head << changes;
    }

    // Hands out the bytes of a group already taken first, one per call, without counting polls.
    // Only when they are gone does it count empty polls towards the next group. A game that still
    // asks after the last group gets ScriptEnded, which runSession does not catch, so the test
    // fails.
    std::optional<std::uint8_t> pollByte() override {
        if (pending_.empty()) {
            if (script_.empty()) throw ScriptEnded();
            if (polls_ < script_.front().afterPolls) {
                ++polls_;
                return std::nullopt;
            }
            take();
        }
        return next();
    }

    std::uint8_t waitByte() override {
        if (pending_.empty()) {
            if (script_.empty()) throw ScriptEnded();
            take();
        }
        return next();
    }

    // Tones queued after the last present have no later screen to carry them, so they are flushed
    // here before the text is read.
    std::string transcript() {
        flushTones();
        return out_.str();
    }
    // Both queues count: the last group may have been taken while some of its bytes were never
    // read.
    bool scriptUsedUp() const { return script_.empty() && pending_.empty(); }

  private:
    // Called only with pending_ empty and script_ not empty, because assign discards whatever is
    // pending. The keys line is written before the game sees the first byte, so the log shows a
    // cause ahead of its effects. Each group needs at least one byte, as next() reads the front
    // straight afterwards.
    void take() {
        pending_.assign(script_.front().bytes.begin(), script_.front().bytes.end());
        out_ << "keys " << describeKeys(script_.front().bytes) << "\n";
        script_.pop_front();
        polls_ = 0;
    }
    std::uint8_t next() {
        const auto b = static_cast<std::uint8_t>(pending_.front());
        pending_.pop_front();
        return b;
    }
    // Empties the speaker's list after writing it, so no tone is logged twice. An event tone of
    // 440 for 2 ticks appears as " 440/2*".
    void flushTones() {
        if (speaker_.tones.empty()) return;
        out_ << "tones";
        for (const RecordingSpeaker::Tone& t : speaker_.tones) {
            char buf[48];
            // An event sound's notes are marked "*": they are never dropped, steps may be.
            std::snprintf(buf, sizeof buf, " %g/%g%s", t.freq, t.ticks, isEvent(t.kind) ? "*" : "");
            out_ << buf;
        }
        out_ << "\n";
        speaker_.tones.clear();
    }

    std::deque<Keys> script_;
    std::deque<char> pending_;
    int polls_ = 0;
    long presents_ = 0;
    RecordingSpeaker& speaker_;
    VirtualClock& clock_;
    // Begins as a default Screen, so the first present logs just what differs from that.
    Screen shown_;
    std::ostringstream out_;
};

std::string runSession() {
    // The game reads and writes this copy, which leaves the committed fixtures untouched. The
    // transcript is not copied, as it is no game data.
    TempDir dir;
    for (const auto& entry : fs::directory_iterator(fixtureDir))
        if (entry.path().filename() != transcriptPath.filename())
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    RecordingSpeaker speaker;
    VirtualClock clock;
    // Has to start from the same state in every run, or IsRepeatable fails.
    Xoshiro random;
    GoldenDisplay display(sessionScript(), speaker, clock);
    Console console(display, speaker, clock, random);
    Files files(dir.path());
    Game game(console, files);
    runGame(game);
    // An ASSERT would not compile in a function that returns a value; with EXPECT the transcript
    // is still completed for the comparison.
    EXPECT_TRUE(display.scriptUsedUp()) << "the game quit before the script ended";
    std::string transcript = display.transcript();
    transcript += "files";
    for (const char* name :
         {"KORVACLR", "KORVACMP", "GOLD.TRK", "GOLD.SW1", "GOLD.SW2", "GOLD.RT", "GOLDX.CAR"}) {
        const std::string bytes = dir.read(name);
        unsigned sum = 0;
        // The sum wraps as unsigned arithmetic does. The bytes 65 and 66 give 65 * 31 + 66 = 2081,
        // logged as 00000821. The cast keeps bytes above 127 from counting as negative where char
        // is signed.
        for (const char c : bytes) sum = sum * 31 + static_cast<unsigned char>(c);
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s:%zu:%08x", name, bytes.size(), sum);
        transcript += buf;
    }
    return transcript + "\n";
}

// A file that cannot be opened yields an empty string, which the test's check for an empty
// transcript then reports.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(GoldenSession, ScreensTonesAndFilesMatchTheTranscript) {
    const std::string actual = runSession();
    // The variable only has to be set, whatever its value. The run is reported as skipped, since
    // it has compared nothing.
    if (std::getenv("ZIMBROOK_GOLDEN_UPDATE") != nullptr) {
        std::ofstream(transcriptPath, std::ios::binary) << actual;
        GTEST_SKIP() << "transcript rewritten: " << transcriptPath;
    }
    const std::vector<std::string> want = lines(readFile(transcriptPath));
    const std::vector<std::string> got = lines(actual);
    ASSERT_FALSE(want.empty()) << "no transcript at " << transcriptPath;
    const std::size_t common = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (want[i] == got[i]) continue;
        std::string context;
        // Shows up to six lines before the first difference; they are the same in both texts. For
        // i = 10 these are indexes 4 to 9, and the test on i keeps the unsigned subtraction from
        // wrapping near the start.
        for (std::size_t k = i >= 6 ? i - 6 : 0; k < i; ++k) context += "    " + got[k] + "\n";
        FAIL() << "transcript line " << i + 1 << " differs\n"
               << context << "  want: " << want[i] << "\n  got:  " << got[i]
               << "\n(scripts/golden.sh rewrites it when the change is meant)";
    }
    // Reached only when the common part agrees, so a difference here means one text is the
    // beginning of the other.
    EXPECT_EQ(want.size(), got.size()) << "the transcript is longer or shorter";
}

// The same keys give the same session: nothing in it depends on the real time or memory.
TEST(GoldenSession, IsRepeatable) {
    EXPECT_EQ(runSession(), runSession());
}

}  // namespace
}  // namespace zimbrook::testing
