// POSIX helpers behind the file services: descriptors, whole reads and writes, temporary
// files, syncing, directory scans, and errno turned into the game's error numbers.
#include "platform/files/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/files/dos_names.h"
#include "platform/game_error.h"

namespace zimbrook::posix {

namespace fs = std::filesystem;

// Errors with no case of their own, such as EXDEV from a rename across file systems, come out as
// pathFileAccessError (75).
int errorFor(int e) {
    switch (e) {
        case EMFILE:
        case ENFILE:
            return err::tooManyFiles;
        case EROFS:
        case EACCES:
        case EPERM:
            return err::writeProtected;
        case ENOENT:
            return err::fileNotFound;
        case ENOTDIR:
            return err::pathNotFound;
        case EIO:
            return err::deviceIoError;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return err::diskFull;
        default:
            return err::pathFileAccessError;
    }
}

void fail(int e) {
    throw GameError(errorFor(e));
}

// The self-check matters: resetting first would close the very descriptor about to be taken over.
Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        reset();
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

// Clearing fd_ makes a second reset, or the destructor after one, do nothing.
void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Fd::syncAndClose() {
    // The descriptor leaves the object first, so when fail throws, the destructor does not close
    // the same number again.
    const int fd = std::exchange(fd_, -1);
    if (fd < 0) return;
    // Without the sync a power cut after the rename can leave an empty file in place.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        // Saved now because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        fail(e);
    }
    // After EINTR the close is not repeated: on Linux the number is already free and may belong to
    // another file.
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // A write may take only part: if 60 of 100 bytes went out, the loop goes on with the other
        // 40.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void pwriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // pwrite leaves the file position alone, so the offset must advance by hand: 60 bytes
        // written at 100 continue at 160.
        offset += n;
    }
}

std::string preadUpTo(int fd, std::size_t size, off_t offset) {
    std::string out(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, out.data() + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts the zero fill that was never read over: asked for 10 bytes with 6 left in the file, the
    // result has 6.
    out.resize(got);
    return out;
}

// Opening a pipe for reading would otherwise wait for a writer, so the open is non-blocking; once
// the file proves regular, the flag is taken off again.
Fd openRegular(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(errno);
    Fd file(fd);
    struct stat st {};
    // Checks the open descriptor, not the path, so the file examined is the one handed back. Fd
    // already owns it and closes it on a throw.
    if (::fstat(fd, &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) throw GameError(err::pathFileAccessError);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::pair<Fd, fs::path> createTemp(const fs::path& dir) {
    std::random_device rd;
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(tempPrefix);
        // sizeof counts the closing NUL, so subtracting 1 leaves the 62 letters and digits.
        for (int i = 0; i < 10; ++i) name += digits[rd() % (sizeof digits - 1)];
        const fs::path path = dir / name;
        // O_EXCL makes the open fail with EEXIST on a taken name, so an existing file is never
        // reused; only that error earns another try.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {Fd(fd), path};
        if (errno != EEXIST) fail(errno);
    }
    throw GameError(err::pathFileAccessError);
}

// The prefix alone is not enough, and a slash is refused, so a name read from a journal cannot
// lead out of the directory.
bool isTempName(std::string_view name) {
    return name.size() > tempPrefix.size() && name.substr(0, tempPrefix.size()) == tempPrefix &&
           name.find('/') == std::string_view::npos;
}

void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Fd d(fd);
    // Only a real I/O error is reported.
    if (::fsync(fd) != 0 && errno == EIO) fail(errno);
}

void renameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail(errno);
}

// The result is ignored, so clean-up while handling an error does not replace that error with its
// own.
void removeQuietly(const fs::path& path) {
    ::unlink(path.c_str());
}

namespace {

// Calls visit(dirfd, name) for every entry of dir but "." and "..".
template <typename Visit>
void forEachEntry(const fs::path& dir, Visit visit) {
    DIR* d = ::opendir(dir.c_str());
    // A missing directory becomes ENOTDIR, so callers get pathNotFound (76) rather than
    // fileNotFound (53).
    if (d == nullptr) fail(errno == ENOENT ? ENOTDIR : errno);
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // A visitor returns false to end the scan early.
        if (!visit(::dirfd(d), entry->d_name)) break;
    }
    ::closedir(d);
}

}  // namespace

std::vector<std::string> entryNames(const fs::path& dir) {
    std::vector<std::string> names;
    forEachEntry(dir, [&](int, const char* name) {
        names.emplace_back(name);
        return true;
    });
    return names;
}

std::vector<std::string> plainNames(const fs::path& dir) {
    std::vector<std::string> names;
    forEachEntry(dir, [&](int dirFd, const char* name) {
        if (!isPlainDosName(name)) return true;
        struct stat st {};
        // Flag 0 follows symlinks: a link to a regular file is listed, a dangling one is left out.
        if (::fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)) names.emplace_back(name);
        return true;
    });
    return names;
}

std::optional<std::string> findEntry(const fs::path& dir, std::string_view name) {
    const std::string_view wanted = withoutEmptyExtension(name);
    std::optional<std::string> found;
    forEachEntry(dir, [&](int, const char* entry) {
        const std::string_view candidate = entry;
        if (!isPlainDosName(candidate)) return true;
        if (!sameIgnoringCase(withoutEmptyExtension(candidate), wanted)) return true;
        if (candidate == name) {
            found = std::string(candidate);
            return false;
        }
        // Without an exact match the smallest name in byte order wins, so the answer does not
        // depend on the order readdir gives. Asked for Save.dat, SAVE.DAT beats save.dat.
        if (!found || candidate < *found) found = std::string(candidate);
        return true;
    });
    return found;
}

}  // namespace zimbrook::posix
