// The log that takes stderr while the game has the terminal: where it lies, its size limit,
// and the dated line that starts each run.
#include "platform/terminal/run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/environment.h"

namespace zimbrook {

std::filesystem::path runLogPath() {
    const auto state =
        xdgBaseDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), ".local/state");
    if (!state) return {};
    return *state / "zimbrook" / "zimbrook.log";
}

std::string runStartLine(std::time_t now) {
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %z", &local);
    return "--- zimbrook started " + std::string(stamp) + " (pid " + std::to_string(::getpid()) +
           ") ---\n";
}

int openRunLog(const std::filesystem::path& path, std::time_t now, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (const std::uintmax_t size = fs::file_size(path, ec); !ec && size > limit) {
        fs::rename(path, fs::path(path) += ".old", ec);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const std::string line = runStartLine(now);
    // A log that will not take the line still takes the libraries' messages.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    return fd;
}

}  // namespace zimbrook
