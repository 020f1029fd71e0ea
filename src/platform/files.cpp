// File services: numbered files, plain DOS names, text and record modes, atomic saves.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "platform/console.h"
#include "platform/game_error.h"
#include "platform/number_format.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

// Each open file sits in a numbered slot, found by matching a plain DOS name against the directory
// without regard to case. Input is read through a sliding buffer, output gathers in a temporary
// file, and changed records wait in memory; closing a slot commits the last two by renaming a
// finished file over the target. Until then the old contents stay in place, and dropping a slot
// without a commit discards the changes. Record files need setFields before setField or field, and
// putRecord before a changed buffer counts. Failed system calls mostly surface as GameError
// numbers.
constexpr std::size_t maxLineLength = 255;
constexpr std::size_t chunkSize = 64 * 1024;
constexpr int maxRecordLength = 32767;
// Record numbers stay within what the classic files allowed, so an offset never overflows.
constexpr long maxRecordNumber = 16777215;
constexpr int entryWidth = 18;
constexpr int screenColumns = 80;

// Maps a failed system call to the error number the game reports.
int errorFor(int e) {
    switch (e) {
        case EMFILE:
        case ENFILE:
            return err::tooManyFiles;
        case EROFS:
        case EACCES:
        case EPERM:
            // openFile relies on this number to fall back to reading when a record file refuses
            // write access.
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
        // Whatever is not listed above, such as EISDIR, is reported as a general access error.
        default:
            return err::pathFileAccessError;
    }
}

[[noreturn]] void fail(int e) {
    throw GameError(errorFor(e));
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// "NAME." and "NAME" are the same DOS name.
std::string_view withoutEmptyExtension(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return name;
}

std::pair<std::string_view, std::string_view> splitName(std::string_view name) {
    // The first dot divides the name, so "A.B.C" gives "A" and "B.C"; without a dot the extension
    // is empty.
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// DOS wildcards within one part of a name: "*" any run, "?" any one character.
bool globMatch(std::string_view pattern, std::string_view text) {
    // Matches greedily and remembers the latest star and where its run began. For "*AB" against
    // "AAB" the star first takes nothing, B fails on the second A, and the star then takes one
    // character, after which AB fits.
    std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes just
            // after it; earlier stars need no second try.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means no match: "KORVA?" does not match "KORVA", since the question mark
    // needs a character.
    return p == pattern.size();
}

bool patternMatches(std::string_view pattern, std::string_view name) {
    // Since the parts are matched separately, "*" finds only names without an extension, while
    // "*.*" finds those with and without one.
    const auto [patBase, patExt] = splitName(pattern);
    const auto [base, ext] = splitName(name);
    return globMatch(patBase, base) && globMatch(patExt, ext);
}

// The plain regular-file names in dir (other entries never reach the game).
std::vector<std::string> plainNames(const fs::path& dir) {
    DIR* d = ::opendir(dir.c_str());
    // A missing directory is turned into ENOTDIR, so that it is reported as a path not found
    // rather than a file not found.
    if (d == nullptr) fail(errno == ENOENT ? ENOTDIR : errno);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        // This also drops ".", ".." and the temporary files, whose part before the first dot is
        // empty.
        if (!isPlainDosName(name)) continue;
        struct stat st {};
        // The status call follows symbolic links, so a link to a regular file is listed under its
        // own name.
        if (::fstatat(::dirfd(d), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

// The entry of dir that names the same file as name, ignoring case; an exact match wins.
std::optional<std::string> findEntry(const fs::path& dir, std::string_view name) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) fail(errno == ENOENT ? ENOTDIR : errno);
    const std::string_view wanted = withoutEmptyExtension(name);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view candidate = entry->d_name;
        if (!isPlainDosName(candidate)) continue;
        if (!sameIgnoringCase(withoutEmptyExtension(candidate), wanted)) continue;
        // Compared with the name as given, including a trailing dot, and nothing can beat it, so
        // the search ends here.
        if (candidate == name) {
            found = std::string(candidate);
            break;
        }
        // Among several spellings the lowest in byte order wins, whatever order the directory
        // yields: asked for "korva.trk", "KORVA.TRK" is taken before "Korva.trk". The type of the
        // entry is not looked at here; the opening code checks it.
        if (!found || candidate < *found) found = std::string(candidate);
    }
    ::closedir(d);
    return found;
}

// Owns one descriptor and closes it when destroyed; -1 means none. It can be moved but not copied,
// so two objects never come to close the same descriptor through a copy.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // A failure to close is ignored here, which is why finished files go through closeChecked
    // before they are renamed.
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Closes and reports a late write failure (some file systems report it only here).
    void closeChecked() {
        // The member is emptied before closing, so the destructor does not close the number again
        // when fail throws. An interrupted close counts as done, as Linux has released the
        // descriptor by then.
        const int fd = std::exchange(fd_, -1);
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) fail(errno);
    }

  private:
    int fd_ = -1;
};

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // A write may take only part of the bytes; the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Writes at an explicit offset and leaves the descriptor's own position alone, so records can be
// placed in any order.
void pwriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

// Reads up to size bytes at offset; fewer only at the end of the file.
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
    // Cut to what was read, so callers can tell the end of the file by the length.
    out.resize(got);
    return out;
}

// Opens an existing file without blocking on a special file, and refuses anything that is
// not a regular file (a directory named like the file, a pipe).
Fd openRegular(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(errno);
    // Owned from here on, so the throws below close the descriptor.
    Fd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) throw GameError(err::pathFileAccessError);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

// A new temporary file beside the target; its name is never a plain DOS name, so the game
// never sees it.
std::pair<Fd, fs::path> createTemp(const fs::path& dir) {
    std::random_device rd;
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".zb-tmp-";
        // The size less one leaves out the terminating zero, so that it never gets into a name.
        for (int i = 0; i < 10; ++i) name += digits[rd() % (sizeof digits - 1)];
        const fs::path path = dir / name;
        // O_EXCL makes the call fail with EEXIST rather than open a file that is already there,
        // and the loop then tries another name. The file is made in the target's directory because
        // rename works only within one file system.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {Fd(fd), path};
        if (errno != EEXIST) fail(errno);
    }
    throw GameError(err::pathFileAccessError);
}

void removeQuietly(const fs::path& path) {
    ::unlink(path.c_str());
}

}  // namespace

bool isPlainDosName(std::string_view name) {
    // Only the first dot is looked for, and a second is refused as a character of the extension:
    // "A.B.C" fails although "B.C" is three long. "NAME." passes with an empty extension.
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    const auto allowed = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 33 && u <= 126 &&
               std::string_view("/\\:*?\"<>|.").find(c) == std::string_view::npos;
    };
    return std::all_of(base.begin(), base.end(), allowed) &&
           std::all_of(ext.begin(), ext.end(), allowed);
}

// Stores the low 16 bits, low byte first: -2 becomes FE FF, and 70000 wraps to 4464.
std::string packInt(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Reverses packInt: FE FF is 65534 unsigned and comes back as -2 through the signed 16-bit cast.
// Missing bytes count as zero, and bytes after the second are ignored.
int unpackInt(std::string_view bytes) {
    const auto byteAt = [&](std::size_t i) -> unsigned {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byteAt(0) | (byteAt(1) << 8)));
}

// The state of one open file; the mode decides which group of members is in use. Destroying it
// closes the descriptors and deletes a temporary file not yet renamed, so commit must be called
// first for changes to last.
struct Files::OpenFile {
    FileMode mode = FileMode::input;
    fs::path target;
    Fd fd;

    // Input: a window on the file, refilled as it is consumed, so a big file is never
    // read whole.
    std::string inBuf;
    std::size_t inPos = 0;
    bool inEof = false;

    // Output: everything goes to temp, renamed over target at commit.
    fs::path temp;
    Fd tempFd;
    std::string outBuf;
    bool broken = false;  // a write failed: the old contents are kept
    // Set only when the target already exists; a new file keeps the mode it was created with.
    std::optional<mode_t> targetMode;

    // Random: records changed since open live in overlay until commit.
    int recordLength = 128;
    // The working record that the fields lie over. getRecord replaces it, setField edits it, and
    // putRecord copies it into the overlay.
    std::string record;
    std::vector<std::pair<int, int>> fields;  // offset, width
    // Keyed by record number from 1 and sorted, so the last entry is the highest changed record.
    std::map<long, std::string> overlay;
    // The size at opening; records waiting in the overlay are not counted in it.
    off_t fileSize = 0;
    bool writable = true;
    long lastRecord = 0;

    ~OpenFile() {
        if (!temp.empty()) removeQuietly(temp);
    }

    // Looks at the next byte without consuming it; the caller advances inPos. Bytes come back as 0
    // to 255, so that 255 is not mistaken for the -1 that marks the end.
    int peekByte() {
        if (inPos == inBuf.size()) refill();
        return inPos < inBuf.size() ? static_cast<unsigned char>(inBuf[inPos]) : -1;
    }
    void refill() {
        // Discards the whole buffer, so it may run only when every byte has been consumed.
        inBuf.clear();
        inPos = 0;
        if (inEof) return;
        inBuf.resize(chunkSize);
        ssize_t n;
        do n = ::read(fd.get(), inBuf.data(), inBuf.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            // The buffer was already grown to full size; without clearing it, its zeros would
            // later be read as file contents.
            inBuf.clear();
            fail(errno);
        }
        inBuf.resize(static_cast<std::size_t>(n));
        if (n == 0) inEof = true;
    }
    // Consumes a line end (CRLF, LF or a lone CR) when one comes next.
    bool takeLineEnd() {
        const int c = peekByte();
        if (c == '\n') {
            ++inPos;
            return true;
        }
        if (c == '\r') {
            ++inPos;
            // Peeking may refill the buffer, so a CR and LF split between two chunks still count
            // as one line end.
            if (peekByte() == '\n') ++inPos;
            return true;
        }
        return false;
    }

    void flushOut() {
        if (outBuf.empty()) return;
        try {
            writeAll(tempFd.get(), outBuf);
        } catch (const GameError&) {
            // Part of the buffer may already be in the file, so writing it again could double
            // text. The mark makes later writes and the commit do nothing.
            broken = true;
            outBuf.clear();
            throw;
        }
        outBuf.clear();
    }

    off_t logicalSize() const {
        off_t size = fileSize;
        // Records put past the end already count: with length 128 and record 5 the highest
        // changed, the size is at least 640.
        if (!overlay.empty())
            size = std::max(size, static_cast<off_t>(overlay.rbegin()->first) * recordLength);
        return size;
    }

    void commit() {
        if (mode == FileMode::output) commitOutput();
        if (mode == FileMode::random) commitRandom();
    }

    void commitOutput() {
        // The failure was raised when the write went wrong; closing then leaves the target alone,
        // and the destructor deletes the temporary file.
        if (broken) return;
        flushOut();
        if (targetMode) ::fchmod(tempFd.get(), *targetMode);
        // Closed before the rename, so a write error reported late keeps the old file in place.
        tempFd.closeChecked();
        if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
        // An empty name tells the destructor that there is no temporary file left to delete.
        temp.clear();
    }

    // Writes the old contents with the changed records applied into a new file and puts it
    // in place of the old one, so an interruption leaves either version whole.
    void commitRandom() {
        // Without changed records the file is not rewritten, which also covers files opened only
        // for reading.
        if (overlay.empty()) return;
        auto [out, path] = createTemp(target.parent_path());
        // Recorded at once, so that a failure in the copying below still gets the file deleted.
        temp = path;
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0) ::fchmod(out.get(), st.st_mode & 07777);
        for (off_t offset = 0; offset < fileSize; offset += static_cast<off_t>(chunkSize)) {
            const std::string chunk = preadUpTo(fd.get(), chunkSize, offset);
            if (chunk.empty()) break;
            writeAll(out.get(), chunk);
        }
        // Applied after the copy so that they overwrite the old bytes. A gap before a record past
        // the end reads as zeros: record 3 of length 128 in an empty file begins at 256, leaving
        // 256 zero bytes before it.
        for (const auto& [n, bytes] : overlay)
            pwriteAll(out.get(), bytes, static_cast<off_t>(n - 1) * recordLength);
        out.closeChecked();
        if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
        temp.clear();
        overlay.clear();
    }
};

Files::Files(fs::path directory) : dir_(std::move(directory)) {}

// Commits whatever is still open, so a caller who wants the changes dropped must call abandonAll
// first.
Files::~Files() {
    for (auto& slot : files_) {
        if (!slot) continue;
        try {
            std::unique_ptr<OpenFile> file = std::move(slot);
            file->commit();
        } catch (const GameError&) {
            // Nothing can report it now; the old contents are still in place.
        }
    }
}

// Every operation on a slot comes through here, or its const twin, to check the number. The
// reference lasts only until the slot is closed or abandoned.
Files::OpenFile& Files::open(int fileNo) {
    if (fileNo < 1 || fileNo > maxFiles || !files_[fileNo]) throw GameError(err::badFileNumber);
    return *files_[fileNo];
}

const Files::OpenFile& Files::open(int fileNo) const {
    if (fileNo < 1 || fileNo > maxFiles || !files_[fileNo]) throw GameError(err::badFileNumber);
    return *files_[fileNo];
}

bool Files::isOpen(int fileNo) const {
    return fileNo >= 1 && fileNo <= maxFiles && files_[fileNo] != nullptr;
}

// The slot is filled only at the very end, so a failure on the way leaves the number free, and the
// half-built OpenFile cleans up after itself.
void Files::openFile(std::string_view name, FileMode mode, int fileNo, int recordLength) {
    if (fileNo < 1 || fileNo > maxFiles) throw GameError(err::badFileNumber);
    if (files_[fileNo]) throw GameError(err::fileAlreadyOpen);
    if (!isPlainDosName(name)) throw GameError(err::badFileName);
    if (mode == FileMode::random && (recordLength < 1 || recordLength > maxRecordLength))
        throw GameError(err::illegalFunctionCall);

    auto file = std::make_unique<OpenFile>();
    file->mode = mode;
    const std::optional<std::string> existing = findEntry(dir_, name);
    // An existing file keeps its spelling on disk; a new one is made in upper case without a
    // trailing dot, so "korva.trk" becomes "KORVA.TRK".
    file->target = dir_ / (existing ? *existing : upperCase(withoutEmptyExtension(name)));

    switch (mode) {
        case FileMode::input:
            if (!existing) throw GameError(err::fileNotFound);
            file->fd = openRegular(file->target, O_RDONLY);
            break;
        case FileMode::output: {
            if (existing) {
                struct stat st {};
                if (::stat(file->target.c_str(), &st) != 0) fail(errno);
                if (!S_ISREG(st.st_mode)) throw GameError(err::pathFileAccessError);
                // The rename would replace a write-protected file; refuse as the drive would.
                if (::access(file->target.c_str(), W_OK) != 0) fail(errno);
                file->targetMode = st.st_mode & 07777;
            }
            // Only the temporary file is made now; the target appears or changes when the file is
            // closed.
            auto [fd, path] = createTemp(dir_);
            file->tempFd = std::move(fd);
            file->temp = std::move(path);
            break;
        }
        case FileMode::random:
            file->recordLength = recordLength;
            file->record.assign(static_cast<std::size_t>(recordLength), '\0');
            if (existing) {
                try {
                    // The descriptor itself is only read from, as commits go to a new file; asking
                    // for write access settles whether putRecord will be allowed.
                    file->fd = openRegular(file->target, O_RDWR);
                } catch (const GameError& e) {
                    // A write-protected file can still be read; writing it raises 70.
                    if (e.number() != err::writeProtected) throw;
                    file->fd = openRegular(file->target, O_RDONLY);
                    file->writable = false;
                }
                struct stat st {};
                if (::fstat(file->fd.get(), &st) != 0) fail(errno);
                file->fileSize = st.st_size;
            } else {
                // Created at once: the game relies on an opened layout file existing.
                const int fd =
                    ::open(file->target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd < 0) fail(errno);
                file->fd = Fd(fd);
            }
            break;
    }
    files_[fileNo] = std::move(file);
}

void Files::closeFile(int fileNo) {
    if (!isOpen(fileNo)) return;
    // The number is free again even when committing fails.
    std::unique_ptr<OpenFile> file = std::move(files_[fileNo]);
    // If this throws, the local pointer still destroys the OpenFile, which removes its temporary
    // file and drops its changes.
    file->commit();
}

void Files::closeAll() {
    std::optional<GameError> first;
    for (int n = 1; n <= maxFiles; ++n) {
        try {
            closeFile(n);
        } catch (const GameError& e) {
            // One failed commit does not keep the other files from being committed; the first
            // error is raised once all have been tried.
            if (!first) first = e;
        }
    }
    if (first) throw *first;
}

void Files::abandonAll() {
    // Destroyed without a commit: old contents stay and changed records are lost. A record file
    // newly created at opening remains, empty.
    for (auto& slot : files_) slot.reset();
}

std::string Files::readFileLine(int fileNo) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::input) throw GameError(err::badFileMode);
    // Reading raises an error only when nothing at all is left; a last line without a line end is
    // returned normally.
    if (f.peekByte() < 0) throw GameError(err::inputPastEnd);
    std::string line;
    // A longer line comes in pieces: 300 characters give 255 on the first call and 45 on the next.
    while (line.size() < maxLineLength) {
        if (f.takeLineEnd()) return line;
        const int c = f.peekByte();
        if (c < 0) return line;
        line += static_cast<char>(c);
        ++f.inPos;
    }
    f.takeLineEnd();  // a line of exactly the limit does not leave an empty one behind
    return line;
}

std::string Files::readFileItem(int fileNo) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::input) throw GameError(err::badFileMode);
    const auto isBlank = [](int c) { return c == ' ' || c == '\t'; };
    const auto isSeparator = [&](int c) {
        return isBlank(c) || c == ',' || c == '\r' || c == '\n';
    };
    int c;
    while ((c = f.peekByte()) >= 0 && isSeparator(c)) ++f.inPos;
    // The skipping above also passes over commas, so ",,7" yields "7" and no empty items.
    if (c < 0) throw GameError(err::inputPastEnd);
    std::string item;
    while ((c = f.peekByte()) >= 0 && !isSeparator(c) && item.size() < maxLineLength) {
        item += static_cast<char>(c);
        ++f.inPos;
    }
    // Take the separator that ends the item, so that atEnd sees a final line end as the end.
    while (isBlank(f.peekByte())) ++f.inPos;
    // After trailing blanks one comma or one line end is taken: in "12 , 34" the first call stops
    // just past the comma and the next returns "34".
    if (f.peekByte() == ',')
        ++f.inPos;
    else
        f.takeLineEnd();
    return item;
}

void Files::writeFileLine(int fileNo, std::string_view text) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::output) throw GameError(err::badFileMode);
    // The first failed write has already raised its error, and later lines are dropped silently.
    if (f.broken) return;
    f.outBuf.append(text);
    f.outBuf.append("\r\n");
    // Lines gather until a chunk is full, so a full disk may show only at a later line or at
    // closing.
    if (f.outBuf.size() >= chunkSize) f.flushOut();
}

void Files::writeFileLine(int fileNo, float value) {
    writeFileLine(fileNo, printedNumber(value));
}

bool Files::atEnd(int fileNo) {
    OpenFile& f = open(fileNo);
    switch (f.mode) {
        case FileMode::input:
            return f.peekByte() < 0;
        case FileMode::random:
            // True once the last record got or put reaches the end: after record 4 of length 128
            // that is 512 bytes. Before any access lastRecord is 0, so only an empty file is at
            // its end.
            return static_cast<off_t>(f.lastRecord) * f.recordLength >= f.logicalSize();
        case FileMode::output:
            break;
    }
    throw GameError(err::badFileMode);
}

void Files::setFields(int fileNo, std::vector<int> widths) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    std::vector<std::pair<int, int>> fields;
    long offset = 0;
    for (const int w : widths) {
        // Fields lie end to end from offset 0: widths 2, 20 and 6 begin at 0, 2 and 22. They may
        // leave the end of the record uncovered but not run past it.
        if (w < 0 || offset + w > f.recordLength) throw GameError(err::illegalFunctionCall);
        fields.emplace_back(static_cast<int>(offset), w);
        offset += w;
    }
    // Replaced only when every width has passed, so a refused call keeps the earlier layout.
    f.fields = std::move(fields);
}

void Files::setField(int fileNo, int index, std::string_view s) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (index < 0 || index >= static_cast<int>(f.fields.size()))
        throw GameError(err::subscriptOutOfRange);
    const auto [offset, width] = f.fields[static_cast<std::size_t>(index)];
    // Cut or padded with blanks to exactly the field's width, so the replacement below never
    // changes the record's length. Only the buffer changes; putRecord must follow for the file to
    // get it.
    std::string value(s.substr(0, static_cast<std::size_t>(width)));
    value.resize(static_cast<std::size_t>(width), ' ');
    f.record.replace(static_cast<std::size_t>(offset), value.size(), value);
}

std::string Files::field(int fileNo, int index) const {
    const OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (index < 0 || index >= static_cast<int>(f.fields.size()))
        throw GameError(err::subscriptOutOfRange);
    const auto [offset, width] = f.fields[static_cast<std::size_t>(index)];
    // Returned at full width, so the blanks that setField added are still there.
    return f.record.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
}

const std::string& Files::recordBuffer(int fileNo) const {
    const OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    // A reference to the live buffer, so later setField and getRecord calls show through it; it
    // ends with the slot.
    return f.record;
}

void Files::getRecord(int fileNo, long n) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (n < 1 || n > maxRecordNumber) throw GameError(err::illegalFunctionCall);
    f.lastRecord = n;
    // A record already put is taken from the overlay, since the file on disk still holds the old
    // bytes until the commit.
    if (const auto changed = f.overlay.find(n); changed != f.overlay.end()) {
        f.record = changed->second;
        return;
    }
    const off_t offset = static_cast<off_t>(n - 1) * f.recordLength;
    std::string bytes;
    if (offset < f.fileSize)
        bytes = preadUpTo(f.fd.get(), static_cast<std::size_t>(f.recordLength), offset);
    // A record past the end, or cut short by it, is filled with zeros rather than raising an
    // error.
    bytes.resize(static_cast<std::size_t>(f.recordLength), '\0');
    f.record = std::move(bytes);
}

void Files::putRecord(int fileNo, long n) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (n < 1 || n > maxRecordNumber) throw GameError(err::illegalFunctionCall);
    if (!f.writable) throw GameError(err::writeProtected);
    f.lastRecord = n;
    // Copied, so the buffer can be edited again for another record; putting the same number twice
    // keeps the later contents.
    f.overlay[n] = f.record;
}

std::vector<std::string> Files::matchingNames(std::string_view pattern) const {
    if (pattern.empty()) pattern = "*.*";
    // A pattern may only choose within the one directory; separators and drive colons are refused.
    if (pattern.find_first_of("/\\:") != std::string_view::npos) throw GameError(err::badFileName);
    std::vector<std::string> names;
    for (std::string& name : plainNames(dir_))
        if (patternMatches(pattern, name)) names.push_back(std::move(name));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case fall back to byte order, which keeps the listing the same
        // from call to call.
        return upperCase(a) != upperCase(b) ? upperCase(a) < upperCase(b) : a < b;
    });
    return names;
}

void Files::listFiles(Console& console, std::string_view pattern) {
    const std::vector<std::string> names = matchingNames(pattern);
    // This and the disk query come before any printing, so a failure leaves the screen untouched.
    if (names.empty()) throw GameError(err::fileNotFound);
    struct statvfs vfs {};
    if (::statvfs(dir_.c_str(), &vfs) != 0) fail(errno);
    // Widened before multiplying, so the product is formed in the wider type. The count is the
    // space open to ordinary users.
    const unsigned long long freeBytes = static_cast<unsigned long long>(vfs.f_bavail) *
                                         static_cast<unsigned long long>(vfs.f_frsize);

    if (console.col() != 1) console.newLine();
    for (const std::string& name : names) {
        // Entries begin at columns 1, 19, 37 and 55; a fifth at 73 would end at 90, so it goes to
        // the next row.
        if (console.col() + entryWidth - 1 > screenColumns) console.newLine();
        const auto [base, ext] = splitName(name);
        std::string entry(base);
        // The base is padded to eight so that the dots line up: "KORVA.TRK" prints as "KORVA
        // .TRK" and then blanks up to 18.
        entry.resize(8, ' ');
        entry += '.';
        entry += ext;
        entry.resize(entryWidth, ' ');
        console.print(entry);
    }
    console.newLine();
    console.print(" " + std::to_string(freeBytes) + " Bytes free");
    console.newLine();
}

}  // namespace zimbrook
