// One game per play directory: an advisory lock on the directory itself.
#pragma once

#include <filesystem>

namespace zimbrook {

// Holds a play directory for as long as it lives. The hold is a lock on the open directory,
// so a read-only directory can be held too, and it ends with the process however the
// process ends; no file is written.
class PlayDirectoryLock {
  public:
    // Throws std::runtime_error "another game is running in DIR" (DIR absolute) when another
    // process holds dir, and touches nothing then. Where the directory cannot be read or
    // the file system has no such locks, the game plays unheld.
    explicit PlayDirectoryLock(const std::filesystem::path& dir);
    ~PlayDirectoryLock();
    PlayDirectoryLock(const PlayDirectoryLock&) = delete;
    PlayDirectoryLock& operator=(const PlayDirectoryLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace zimbrook
