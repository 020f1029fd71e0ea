// Non-blocking writes to the terminal: waits in ppoll, deadlines with poll and discarding.
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zimbrook {
namespace {

long long nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Writes until done or the deadline passes; the bytes written so far.
std::size_t writeUntil(int fd, const char* bytes, std::size_t length, long long deadline) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return done;
        const long long left = deadline - nowMs();
        if (left <= 0) return done;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return done;
}

}  // namespace

TerminalOutput::TerminalOutput(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    fd_ = ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        if (const char* name = ::ttyname(fd))
            fd_ = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd_ < 0) fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

TerminalOutput::~TerminalOutput() {
    if (fd_ >= 0) ::close(fd_);
}

bool TerminalOutput::write(std::string_view bytes, int wakeFd, const std::function<void()>& woken) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::ppoll(fds, wakeFd >= 0 ? 2 : 1, nullptr, nullptr);
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return false;
        if (ready > 0 && wakeFd >= 0 && (fds[1].revents & POLLIN) != 0) woken();
    }
    return true;
}

bool writeWithin(int fd, const char* bytes, std::size_t length, int milliseconds) {
    const long long deadline = nowMs() + milliseconds;
    if (writeUntil(fd, bytes, length, deadline) == length) return true;
    // The terminal stopped reading: what it was sent will never be seen before we leave, and
    // discarding it makes room for the bytes that give the terminal back.
    ::tcflush(fd, TCOFLUSH);
    return writeUntil(fd, bytes, length, nowMs() + milliseconds / 2) == length;
}

}  // namespace zimbrook
