// One game per play directory: an advisory lock on the directory itself.
#include "platform/files/play_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zimbrook {
namespace {

std::string shownName(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::canonical(dir, ec);
    if (ec) shown = std::filesystem::absolute(dir, ec).lexically_normal();
    std::string text = shown.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

PlayDirectoryLock::PlayDirectoryLock(const std::filesystem::path& dir) {
    // A directory that cannot be read cannot be held either; it plays unheld, as before.
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    do r = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("another game is running in " + shownName(dir));
    }
}

PlayDirectoryLock::~PlayDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zimbrook
