// Save sets: several files replaced together through a journal, so that a failure leaves
// them all old and a kill leaves them all old or, once start-up completes the journal, all
// new; and the start-up clean-up of what killed games left behind.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <sstream>

#include "platform/files.h"
#include "platform/game_error.h"
#include "platform/open_file.h"
#include "platform/posix_files.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

// The journal names each temporary file and the file it replaces. It appears whole (written
// under a temporary name, synced, renamed) only once every new version is on disk, and is
// removed once all are in place; while it exists the new versions are the truth.
constexpr std::string_view journalName = ".zb-journal";
constexpr std::string_view journalHeader = "zimbrook save set";
constexpr std::string_view journalEnd = "end";
constexpr std::size_t maxJournalSize = 64 * 1024;

struct JournalEntry {
    std::string temp;
    std::string target;
};

// Nothing when there is no journal; an empty list when it is not one the game wrote, which
// is then ignored rather than trusted with renames.
std::optional<std::vector<JournalEntry>> readJournal(const fs::path& dir) {
    const int fd = ::open((dir / journalName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        posix::fail(errno);
    }
    const posix::Fd journal(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::vector<JournalEntry>{};
    std::istringstream text(posix::preadUpTo(fd, maxJournalSize, 0));
    std::string line;
    if (!std::getline(text, line) || line != journalHeader) return std::vector<JournalEntry>{};
    std::vector<JournalEntry> entries;
    while (std::getline(text, line)) {
        if (line == journalEnd) return entries;
        std::istringstream words(line);
        JournalEntry e;
        std::string extra;
        if (!(words >> e.temp >> e.target) || (words >> extra) || !posix::isTempName(e.temp) ||
            !isPlainDosName(e.target))
            break;
        entries.push_back(std::move(e));
    }
    return std::vector<JournalEntry>{};
}

// Puts in place every new version the journal names that is still waiting; the others were
// put in place before the process ended.
void completeJournal(const fs::path& dir) {
    const std::optional<std::vector<JournalEntry>> entries = readJournal(dir);
    if (!entries) return;
    for (const JournalEntry& e : *entries) {
        struct stat st {};
        if (::lstat((dir / e.temp).c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            posix::fail(errno);
        }
        posix::renameOver(dir / e.temp, dir / e.target);
    }
    posix::syncDirectory(dir);
    posix::removeQuietly(dir / journalName);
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
        posix::renameOver(r.temp, r.target);
    } catch (const GameError&) {
        posix::removeQuietly(r.temp);
        throw;
    }
    posix::syncDirectory(dir_);
}

void Files::beginSaveSet() {
    abandonSaveSet();
    // A journal left by a failed commit must be completed before a new one replaces it.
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

void Files::recover() {
    completeJournal(dir_);
    for (const std::string& name : posix::entryNames(dir_))
        if (posix::isTempName(name)) posix::removeQuietly(dir_ / name);
}

}  // namespace zimbrook
