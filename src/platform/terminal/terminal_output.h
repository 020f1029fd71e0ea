// The terminal's output on a descriptor of its own that never blocks: the game's writes wait
// for room beside the signal pipe, and the leaving bytes get a deadline instead of a wait.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace zimbrook {

class TerminalOutput {
  public:
    // Opens the terminal behind fd again, non-blocking, so that the shell's own description
    // keeps its modes; where it cannot, writes go to a copy of fd and may block.
    explicit TerminalOutput(int fd);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    int fd() const { return fd_; }
    // Writes all of bytes, waiting while the terminal takes none; when wakeFd (the signal
    // pipe, or -1) is readable meanwhile, calls woken, which may throw to end the wait. False
    // when the terminal is gone.
    bool write(std::string_view bytes, int wakeFd, const std::function<void()>& woken);

  private:
    int fd_ = -1;
};

// Writes what the terminal takes of bytes within milliseconds; a terminal that stops reading
// gets its pending output discarded to make room, once. True when all of it went. Safe in a
// signal handler.
bool writeWithin(int fd, const char* bytes, std::size_t length, int milliseconds);

}  // namespace zimbrook
