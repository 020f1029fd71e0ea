// The run log: a dated line per run, appended, and the size limit that keeps it small.
#include "platform/terminal/run_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "support/test_game.h"
#include "terminal/pty_terminal.h"

namespace zimbrook {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs the log opener on files in a temporary directory and compares the whole text that results.
// Each call of runOnce plays one start of the program: openRunLog puts the dated line in the file,
// then the run's own output goes through the returned descriptor, which is closed again. The size
// can only be judged at opening, so a run may overshoot the limit and the next one moves the file
// aside. The path rules are checked apart from this, through the environment.
void runOnce(const fs::path& path, std::uintmax_t limit, const std::string& chatter = "") {
    const int fd = openRunLog(path, 1'800'000'000, limit);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, chatter.data(), chatter.size()), static_cast<ssize_t>(chatter.size()));
    ::close(fd);
}

TEST(RunLog, EachRunStartsWithADatedLineAndAppends) {
    const std::regex line(
        R"(--- zimbrook started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4} \(pid \d+\) ---\n)");
    EXPECT_TRUE(std::regex_match(runStartLine(1'800'000'000), line)) << runStartLine(0);

    TempDir dir;
    // Neither state nor state/zimbrook exists yet, so the first opening has to create both
    // directories.
    const fs::path log = dir.path() / "state" / "zimbrook" / "zimbrook.log";
    runOnce(log, 1000, "ALSA says hello\n");
    runOnce(log, 1000, "ALSA again\n");
    // One string serves for both runs because the time is fixed and the pid is that of the test
    // process.
    const std::string start = runStartLine(1'800'000'000);
    EXPECT_EQ(dir.read("state/zimbrook/zimbrook.log"),
              start + "ALSA says hello\n" + start + "ALSA again\n");
}

TEST(RunLog, ALogPastTheLimitMovesAsideReplacingTheOlderOne) {
    TempDir dir;
    const fs::path log = dir.path() / "zimbrook.log";
    const std::string start = runStartLine(1'800'000'000);
    const std::string big(150, 'x');
    runOnce(log, 100, big);  // 150 + the line: over the limit at the next start
    runOnce(log, 100, "second\n");
    EXPECT_EQ(dir.read("zimbrook.log.old"), start + big);
    EXPECT_EQ(dir.read("zimbrook.log"), start + "second\n");
    // The log holds the dated line and seven bytes here, about 70 in all, so the limit of 100 is
    // not yet passed.
    runOnce(log, 100, big);  // still under: appended
    runOnce(log, 100, "fourth\n");
    EXPECT_EQ(dir.read("zimbrook.log.old"), start + "second\n" + start + big);
    EXPECT_EQ(dir.read("zimbrook.log"), start + "fourth\n");
}

TEST(RunLog, ALogThatCannotBeOpenedGivesMinusOne) {
    TempDir dir;
    // A directory in the log's place makes opening for writing fail even for root, whom file
    // permissions would not stop.
    fs::create_directories(dir.path() / "zimbrook.log");
    EXPECT_EQ(openRunLog(dir.path() / "zimbrook.log", 0), -1);
}

TEST(RunLog, PathFollowsTheXdgRules) {
    struct Case {
        const char* state;
        const char* home;
        fs::path want;
    };
    // A relative path counts as no path: "rel" falls back to HOME, and when HOME is relative too
    // the result is empty.
    const Case cases[] = {
        {"/s", "/h", "/s/zimbrook/zimbrook.log"},
        {"rel", "/h", "/h/.local/state/zimbrook/zimbrook.log"},
        {nullptr, "/h", "/h/.local/state/zimbrook/zimbrook.log"},
        {"rel", "rel", ""},
    };
    for (const Case& c : cases) {
        const testing::ScopedEnv state("XDG_STATE_HOME", c.state ? c.state : "");
        const testing::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(runLogPath(), c.want) << (c.state ? c.state : "(unset)");
    }
}

}  // namespace
}  // namespace zimbrook
