// Save sets: several files replaced together through a journal, so that a failure leaves
// them all old and a kill leaves them all old or, once start-up completes the journal, all
// new; and the start-up clean-up of what killed games left behind.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/open_file.h"
#include "platform/files/posix_files.h"
#include "platform/game_error.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

// The journal names each temporary file and the file it replaces. It appears whole (written
// under a temporary name, synced, renamed) only once every new version is on disk, and is
// removed once all are in place; while it exists the new versions are the truth.
constexpr std::string_view journalName = ".zb-journal";
constexpr std::string_view journalHeader = "zimbrook save set";
constexpr std::string_view journalEnd = "end";
// Where a journal that cannot be completed is moved (with "-2", "-3" ... when taken).
constexpr std::string_view asideName = ".zb-journal-aside";
constexpr std::size_t maxJournalSize = 64 * 1024;

struct JournalEntry {
    std::string temp;
    std::string target;
};

// A journal as found in the directory. Only ours is obeyed; a symlink is never followed, and
// one that is not a readable regular file is neither obeyed nor left to block later saves.
struct Journal {
    enum class Kind { absent, symlink, unreadable, foreign, ours } kind;
    std::vector<JournalEntry> entries;
};

Journal readJournal(const fs::path& dir) {
    const int fd =
        ::open((dir / journalName).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {Journal::Kind::absent, {}};
        if (errno == ELOOP) return {Journal::Kind::symlink, {}};
        if (errno == EACCES || errno == EPERM) return {Journal::Kind::unreadable, {}};
        // Anything else (no file numbers left, a failing disk) may pass: try again later.
        posix::fail(errno);
    }
    const posix::Fd journal(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {Journal::Kind::unreadable, {}};
    std::istringstream text(posix::preadUpTo(fd, maxJournalSize, 0));
    std::string line;
    if (!std::getline(text, line) || line != journalHeader) return {Journal::Kind::foreign, {}};
    std::vector<JournalEntry> entries;
    while (std::getline(text, line)) {
        if (line == journalEnd) return {Journal::Kind::ours, std::move(entries)};
        std::istringstream words(line);
        JournalEntry e;
        std::string extra;
        if (!(words >> e.temp >> e.target) || (words >> extra) || !posix::isTempName(e.temp) ||
            !isPlainDosName(e.target))
            break;
        entries.push_back(std::move(e));
    }
    return {Journal::Kind::foreign, {}};
}

// The type of the entry path names itself, never what a symlink there points to; nothing
// when it is missing.
std::optional<mode_t> entryType(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return mode_t{0};
    }
    return st.st_mode & S_IFMT;
}

// Whether every rename the journal still owes can be made: each waiting new version is a
// regular file, and no target is anything but a file or a symlink (which a rename replaces
// without following). A temporary that is a symlink is never put in place.
bool canComplete(const fs::path& dir, const std::vector<JournalEntry>& entries) {
    bool can = true;
    for (const JournalEntry& e : entries) {
        const std::optional<mode_t> temp = entryType(dir / e.temp);
        if (!temp) continue;  // put in place before the process ended
        const std::optional<mode_t> target = entryType(dir / e.target);
        if (*temp != S_IFREG || (target && *target != S_IFREG && *target != S_IFLNK)) can = false;
    }
    return can;
}

// Moves the journal to the first free set-aside name and returns that name.
std::string setAside(const fs::path& dir) {
    for (int n = 1; n <= 99; ++n) {
        std::string name(asideName);
        if (n > 1) name += "-" + std::to_string(n);
        if (entryType(dir / name)) continue;
        posix::renameOver(dir / journalName, dir / name);
        posix::syncDirectory(dir);
        return name;
    }
    throw GameError(err::pathFileAccessError);
}

// Puts in place every new version the journal names that is still waiting (the others were
// put in place before the process ended). A journal that cannot be completed is set aside,
// so that it is obeyed no further and never blocks a later save; then the name it now has.
std::optional<std::string> completeJournal(const fs::path& dir) {
    const Journal journal = readJournal(dir);
    switch (journal.kind) {
        case Journal::Kind::absent:
            return std::nullopt;
        case Journal::Kind::symlink:
        case Journal::Kind::foreign:
            posix::removeQuietly(dir / journalName);
            return std::nullopt;
        case Journal::Kind::unreadable:
            return setAside(dir);
        case Journal::Kind::ours:
            break;
    }
    if (!canComplete(dir, journal.entries)) return setAside(dir);
    for (const JournalEntry& e : journal.entries)
        if (entryType(dir / e.temp)) posix::renameOver(dir / e.temp, dir / e.target);
    posix::syncDirectory(dir);
    posix::removeQuietly(dir / journalName);
    return std::nullopt;
}

}  // namespace

void Files::replace(Replacement r) {
    if (saveSet_) {
        for (Replacement& earlier : *saveSet_) {
            if (earlier.target != r.target) continue;
            // A second version of the same file in one set supersedes the first.
            posix::removeQuietly(earlier.temp);
            earlier = std::move(r);
            step(SaveStep::fileWritten);
            return;
        }
        saveSet_->push_back(std::move(r));
        step(SaveStep::fileWritten);
        return;
    }
    try {
        step(SaveStep::fileWritten);
        posix::renameOver(r.temp, r.target);
    } catch (const GameError&) {
        posix::removeQuietly(r.temp);
        throw;
    }
    posix::syncDirectory(dir_);
}

void Files::beginSaveSet() {
    abandonSaveSet();
    // A journal left by a failed commit must be completed (or set aside, its failure having
    // been reported when the commit failed) before a new one replaces it.
    completeJournal(dir_);
    saveSet_.emplace();
}

void Files::abandonSaveSet() {
    if (!saveSet_) return;
    for (auto& slot : files_)
        if (slot && slot->inSaveSet) slot.reset();
    for (const Replacement& r : *saveSet_) posix::removeQuietly(r.temp);
    saveSet_.reset();
}

void Files::commitSaveSet() {
    if (!saveSet_) return;
    for (int n = 1; n <= maxFiles; ++n)
        if (files_[n] && files_[n]->inSaveSet) closeFile(n);
    const std::vector<Replacement> set = std::move(*saveSet_);
    saveSet_.reset();
    if (set.empty()) return;

    std::ostringstream text;
    text << journalHeader << '\n';
    for (const Replacement& r : set)
        text << r.temp.filename().string() << ' ' << r.target.filename().string() << '\n';
    text << journalEnd << '\n';
    fs::path journalTemp;
    try {
        auto [fd, path] = posix::createTemp(dir_);
        journalTemp = path;
        posix::writeAll(fd.get(), text.str());
        fd.syncAndClose();
        posix::renameOver(journalTemp, dir_ / journalName);
    } catch (const GameError&) {
        if (!journalTemp.empty()) posix::removeQuietly(journalTemp);
        for (const Replacement& r : set) posix::removeQuietly(r.temp);
        throw;
    }
    // From here on the set is committed: whatever fails, start-up finishes the renames.
    posix::syncDirectory(dir_);
    step(SaveStep::journalWritten);
    for (const Replacement& r : set) {
        posix::renameOver(r.temp, r.target);
        step(SaveStep::fileReplaced);
    }
    posix::syncDirectory(dir_);
    // A journal that outlives a power cut names no waiting file, so it only gets removed.
    posix::removeQuietly(dir_ / journalName);
    step(SaveStep::journalRemoved);
}

std::optional<std::string> Files::recover() {
    std::optional<std::string> asideAs = completeJournal(dir_);
    for (const std::string& name : posix::entryNames(dir_))
        if (posix::isTempName(name)) posix::removeQuietly(dir_ / name);
    return asideAs;
}

}  // namespace zimbrook
