// One game per play directory: a second hold is refused until the first ends, however the
// holding process ends.
#include "platform/files/play_directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/test_game.h"

namespace zimbrook {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The message a second hold of dir gives, or "" when it is granted.
std::string refusal(const fs::path& dir) {
    try {
        const PlayDirectoryLock second(dir);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(PlayDirectoryLock, SecondHoldIsRefusedWhileTheFirstLasts) {
    TempDir dir;
    const std::string expected = "another game is running in " + fs::canonical(dir.path()).string();
    {
        const PlayDirectoryLock first(dir.path());
        EXPECT_EQ(refusal(dir.path()), expected);
        // The same directory by another name is the same directory.
        EXPECT_EQ(refusal(dir.path() / "."), expected);
    }
    EXPECT_EQ(refusal(dir.path()), "");
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the hold must write nothing";
}

TEST(PlayDirectoryLock, ReadOnlyDirectoryCanBeHeld) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const PlayDirectoryLock first(dir.path());
        EXPECT_NE(refusal(dir.path()), "");
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST(PlayDirectoryLock, HoldEndsWithAKilledProcess) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const PlayDirectoryLock hold(dir.path());
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_NE(refusal(dir.path()), "");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(refusal(dir.path()), "");
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace zimbrook
