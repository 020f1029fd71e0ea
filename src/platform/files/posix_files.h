// POSIX helpers behind the file services: descriptors, whole reads and writes, temporary
// files, syncing, directory scans, and errno turned into the game's error numbers.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zimbrook::posix {

// Temporary files start with this; the leading dot keeps them from ever being plain names.
inline constexpr std::string_view tempPrefix = ".zb-tmp-";

// The game's error number for a failed system call's errno.
int errorFor(int e);
// Throws the GameError for errno e.
[[noreturn]] void fail(int e);

// An owned file descriptor.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();
    // Syncs, then closes; reports a late write failure (some file systems report it only
    // at fsync or close).
    void syncAndClose();

  private:
    int fd_ = -1;
};

void writeAll(int fd, std::string_view bytes);
void pwriteAll(int fd, std::string_view bytes, off_t offset);
// Reads up to size bytes at offset; fewer only at the end of the file.
std::string preadUpTo(int fd, std::size_t size, off_t offset);

// Opens an existing file without blocking on a special file, and refuses anything that is
// not a regular file (a directory named like the file, a pipe).
Fd openRegular(const std::filesystem::path& path, int flags);
// A new, empty temporary file in dir, with its path.
std::pair<Fd, std::filesystem::path> createTemp(const std::filesystem::path& dir);
bool isTempName(std::string_view name);

// Makes renames and removals in dir durable; file systems that cannot sync are let be.
void syncDirectory(const std::filesystem::path& dir);
// Renames from over to; throws the matching error on failure.
void renameOver(const std::filesystem::path& from, const std::filesystem::path& to);
void removeQuietly(const std::filesystem::path& path);

// The names of every entry of dir (throws 76 when dir is missing).
std::vector<std::string> entryNames(const std::filesystem::path& dir);
// The plain-named regular files of dir (other entries never reach the game).
std::vector<std::string> plainNames(const std::filesystem::path& dir);
// The entry of dir that names the same file as name, ignoring case; an exact match wins.
std::optional<std::string> findEntry(const std::filesystem::path& dir, std::string_view name);

}  // namespace zimbrook::posix
