// Moving stderr to the run log and back.
#include "platform/terminal/stderr_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/terminal/run_log.h"

namespace zimbrook {

// Redirects descriptor 2 itself, so libraries writing straight to it follow too; a negative saved_
// means restore() has nothing to undo.
StderrToLog::StderrToLog() {
    std::fflush(stderr);
    int fd = -1;
    if (const std::filesystem::path path = runLogPath(); !path.empty()) {
        fd = openRunLog(path, std::time(nullptr));
    }
    // Without a log, messages are discarded instead of landing on the game's screen.
    if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0) ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

void StderrToLog::restore() {
    if (saved_ < 0) return;
    // Text still buffered belongs to the log, so it goes out before the descriptor switches back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    // Makes a repeated call return early.
    saved_ = -1;
}

}  // namespace zimbrook
