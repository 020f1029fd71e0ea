// Files the player names by path outside the play directory: whole reads with a limit, and
// whole writes through a temporary file that replace only when told to.
#include "platform/files/outside_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/posix_files.h"
#include "platform/game_error.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const std::string& what, const fs::path& path, const std::string& why) {
    throw OutsideFileError(OutsideFileError::Kind::failed,
                           "cannot " + what + " " + path.string() + ": " + why);
}

std::string systemWords(int e) {
    return std::system_category().message(e);
}

}  // namespace

std::string readOutsideFile(const fs::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) refuse("read", path, systemWords(errno));
    const posix::Fd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) refuse("read", path, systemWords(errno));
    if (S_ISDIR(st.st_mode)) refuse("read", path, "it is a directory");
    if (!S_ISREG(st.st_mode)) refuse("read", path, "it is not a regular file");
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::size_t>(st.st_size) > maxBytes) refuse("read", path, tooLarge);
    try {
        // One byte more than allowed shows a file that grew since fstat.
        std::string bytes = posix::preadUpTo(fd, maxBytes + 1, 0);
        if (bytes.size() > maxBytes) refuse("read", path, tooLarge);
        return bytes;
    } catch (const GameError& e) {
        refuse("read", path, errorWords(e.number()));
    }
}

bool outsidePathTaken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

void writeOutsideFile(const fs::path& path, std::string_view bytes, Replace replace) {
    const auto exists = [&] {
        return OutsideFileError(OutsideFileError::Kind::exists, path.string() + " already exists");
    };
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) refuse("write", path, "it is a directory");
        if (replace == Replace::never) throw exists();
        if (!S_ISREG(st.st_mode)) refuse("write", path, "it is not a regular file");
    } else if (errno != ENOENT) {
        refuse("write", path, systemWords(errno));
    }
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::stat(dir.c_str(), &st) != 0) refuse("write", path, systemWords(errno));
    fs::path temp;
    try {
        auto [fd, tempPath] = posix::createTemp(dir);
        temp = tempPath;
        posix::writeAll(fd.get(), bytes);
        fd.syncAndClose();
        if (replace == Replace::allowed) {
            posix::renameOver(temp, path);
        } else if (::link(temp.c_str(), path.c_str()) == 0) {
            // A link appears only where no file is: nothing that came meanwhile is replaced.
            posix::removeQuietly(temp);
        } else if (errno == EEXIST) {
            posix::removeQuietly(temp);
            throw exists();
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
            // A file system without hard links: the check above is the best there is.
            if (outsidePathTaken(path)) {
                posix::removeQuietly(temp);
                throw exists();
            }
            posix::renameOver(temp, path);
        } else {
            const int e = errno;
            posix::removeQuietly(temp);
            refuse("write", path, systemWords(e));
        }
        posix::syncDirectory(dir);
    } catch (const GameError& e) {
        if (!temp.empty()) posix::removeQuietly(temp);
        refuse("write", path, errorWords(e.number()));
    }
}

}  // namespace zimbrook
