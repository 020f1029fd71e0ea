// The terminal's output when nobody reads it: a write waits but a wake ends it, and the
// leaving bytes take a deadline, not a wait.
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace zimbrook {
namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose far end never reads, its output already full.
struct StalledTerminal {
    StalledTerminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        // Full once no write gets in, even after the terminal has moved what it could on.
        const std::string block(4096, 'x');
        const TerminalOutput probe(slave);
        for (int quiet = 0; quiet < 3;) {
            if (::write(probe.fd(), block.data(), block.size()) > 0) {
                quiet = 0;
                continue;
            }
            ++quiet;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~StalledTerminal() {
        ::close(slave);
        ::close(master);
    }
    int master = -1, slave = -1;
};

TEST(TerminalOutput, AWriteToAFullTerminalWaitsUntilTheWakeEndsIt) {
    StalledTerminal t;
    TerminalOutput out(t.slave);
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        [[maybe_unused]] const ssize_t n = ::write(wake[1], "s", 1);
    });
    const auto start = Clock::now();
    struct Woken {};
    EXPECT_THROW(out.write("screen", wake[0], [] { throw Woken{}; }), Woken);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    signal.join();
    EXPECT_GE(waited, 0.09) << "it waited for room";
    ::close(wake[0]);
    ::close(wake[1]);
}

TEST(TerminalOutput, TheLeavingBytesTakeADeadlineAndMakeRoomForThemselves) {
    StalledTerminal t;
    const TerminalOutput out(t.slave);
    const auto start = Clock::now();
    EXPECT_TRUE(writeWithin(out.fd(), "bye", 3, 100));
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(took, 0.09) << "the terminal was given its deadline first";
    EXPECT_LT(took, 0.5);
    // Unread output was dropped to make room for them: they come last.
    ::fcntl(t.master, F_SETFL, O_NONBLOCK);
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = ::read(t.master, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    EXPECT_TRUE(got.ends_with("bye")) << got.size() << " bytes";
}

}  // namespace
}  // namespace zimbrook
