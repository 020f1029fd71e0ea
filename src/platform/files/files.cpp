// File services: numbered files, opening in the three modes, text lines and items, records.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/files/open_file.h"
#include "platform/game_error.h"
#include "platform/number_format.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxLineLength = 255;
constexpr int maxRecordLength = 32767;
// Record numbers stay within what the classic files allowed, so an offset never overflows.
constexpr long maxRecordNumber = 16777215;

}  // namespace

// Keeps the low 16 bits, low byte first: 258 gives the bytes 2 and 1, and -2 gives 0xFE and 0xFF.
// Values outside 16 bits wrap around.
std::string packInt(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The reverse of packInt. Missing bytes count as 0 and bytes past the second are ignored, so a
// short field does not fail.
int unpackInt(std::string_view bytes) {
    const auto byteAt = [&](std::size_t i) -> unsigned {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    // The step through int16_t brings the sign back: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byteAt(0) | (byteAt(1) << 8)));
}

Files::Files(fs::path directory) : dir_(std::move(directory)) {}

Files::~Files() {
    // Files of an unfinished set must not be committed one by one.
    abandonSaveSet();
    // Each file is handled in its own try, so one that fails to commit does not keep the later
    // ones from being finished.
    for (auto& slot : files_) {
        if (!slot) continue;
        try {
            std::unique_ptr<OpenFile> file = std::move(slot);
            if (auto r = file->finish()) replace(std::move(*r));
        } catch (const GameError&) {
            // Nothing can report it now; the old contents are still in place.
        }
    }
}

// The usual way from a number to its file: everything that needs an open file goes through here
// and gets badFileNumber otherwise. Numbers start at 1 and index files_ directly, so slot maxFiles
// must exist.
Files::OpenFile& Files::open(int fileNo) {
    if (fileNo < 1 || fileNo > maxFiles || !files_[fileNo]) throw GameError(err::badFileNumber);
    return *files_[fileNo];
}

const Files::OpenFile& Files::open(int fileNo) const {
    if (fileNo < 1 || fileNo > maxFiles || !files_[fileNo]) throw GameError(err::badFileNumber);
    return *files_[fileNo];
}

// The check that does not throw; closeFile and abandonFile use it to ignore numbers that are out
// of range or not open.
bool Files::isOpen(int fileNo) const {
    return fileNo >= 1 && fileNo <= maxFiles && files_[fileNo] != nullptr;
}

// The arguments are checked before the disk is touched, and the file is built in a local object
// that enters files_ only at the end. A throw on the way therefore leaves the number free.
void Files::openFile(std::string_view name, FileMode mode, int fileNo, int recordLength) {
    if (fileNo < 1 || fileNo > maxFiles) throw GameError(err::badFileNumber);
    if (files_[fileNo]) throw GameError(err::fileAlreadyOpen);
    if (!isPlainDosName(name)) throw GameError(err::badFileName);
    if (mode == FileMode::random && (recordLength < 1 || recordLength > maxRecordLength))
        throw GameError(err::illegalFunctionCall);

    auto file = std::make_unique<OpenFile>();
    file->mode = mode;
    // Membership is settled here: a file opened before a save set began does not join it later.
    file->inSaveSet = saveSet_.has_value();
    const std::optional<std::string> existing = posix::findEntry(dir_, name);
    // An existing file keeps its spelling on disk; a new one is stored in upper case without a
    // trailing period, so "korva." becomes "KORVA".
    file->target = dir_ / (existing ? *existing : upperCase(withoutEmptyExtension(name)));

    switch (mode) {
        case FileMode::input:
            if (!existing) throw GameError(err::fileNotFound);
            file->fd = posix::openRegular(file->target, O_RDONLY);
            break;
        // Output goes to a temporary file in the same directory, and the target is only examined
        // here, so its old contents survive until the file is finished.
        case FileMode::output: {
            if (existing) {
                struct stat st {};
                if (::stat(file->target.c_str(), &st) != 0) posix::fail(errno);
                if (!S_ISREG(st.st_mode)) throw GameError(err::pathFileAccessError);
                // The rename would replace a write-protected file; refuse as the drive would.
                if (::access(file->target.c_str(), W_OK) != 0) posix::fail(errno);
                // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
                file->targetMode = st.st_mode & 07777;
            }
            auto [fd, path] = posix::createTemp(dir_);
            file->tempFd = std::move(fd);
            file->temp = std::move(path);
            break;
        }
        case FileMode::random:
            file->recordLength = recordLength;
            // The buffer has exactly recordLength bytes from here on; setField and getRecord both
            // keep that length, and the field offsets rely on it.
            file->record.assign(static_cast<std::size_t>(recordLength), '\0');
            if (existing) {
                try {
                    file->fd = posix::openRegular(file->target, O_RDWR);
                } catch (const GameError& e) {
                    // A write-protected file can still be read; writing it raises 70.
                    if (e.number() != err::writeProtected) throw;
                    file->fd = posix::openRegular(file->target, O_RDONLY);
                    file->writable = false;
                }
                struct stat st {};
                // Asks the open descriptor, not the name, so the size belongs to the file that
                // will be read.
                if (::fstat(file->fd.get(), &st) != 0) posix::fail(errno);
                file->fileSize = st.st_size;
            } else if (saveSet_) {
                // Appears with the rest of the set, or not at all.
                file->existed = false;
            } else {
                // Created at once: the game relies on an opened layout file existing.
                const int fd =
                    ::open(file->target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                // O_EXCL makes the open fail if the name has appeared since findEntry looked,
                // rather than taking over that file.
                if (fd < 0) posix::fail(errno);
                file->fd = posix::Fd(fd);
            }
            break;
    }
    files_[fileNo] = std::move(file);
}

void Files::closeFile(int fileNo) {
    // Closing a number that is not open does nothing, so callers may close twice.
    if (!isOpen(fileNo)) return;
    // The number is free again even when committing fails.
    std::unique_ptr<OpenFile> file = std::move(files_[fileNo]);
    if (auto r = file->finish()) replace(std::move(*r));
}

void Files::abandonFile(int fileNo) noexcept {
    // Drops the file without finish(), so nothing is handed to replace() and records put so far
    // are lost.
    if (isOpen(fileNo)) files_[fileNo].reset();
}

// A name that is not plain simply does not exist here, whereas createIfPossible throws for it.
bool Files::exists(std::string_view name) const {
    return isPlainDosName(name) && posix::findEntry(dir_, name).has_value();
}

bool Files::createIfPossible(std::string_view name) {
    if (!isPlainDosName(name)) throw GameError(err::badFileName);
    if (exists(name)) return true;
    const fs::path path = dir_ / upperCase(withoutEmptyExtension(name));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Lack of permission or a read-only file system is an answer, false; any other error is
        // thrown.
        if (errno == EACCES || errno == EROFS || errno == EPERM) return false;
        posix::fail(errno);
    }
    posix::Fd(fd).syncAndClose();
    posix::syncDirectory(dir_);
    return true;
}

// A line longer than 255 characters comes back in pieces: one of 300 gives 255, and the next call
// gives the other 45. The last line needs no line end.
std::string Files::readFileLine(int fileNo) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::input) throw GameError(err::badFileMode);
    if (f.peekByte() < 0) throw GameError(err::inputPastEnd);
    std::string line;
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

// Items end at a blank, tab, comma or line end. Leading separators are skipped as a run, so "A,,B"
// gives "A" and then "B", with no empty item between them.
std::string Files::readFileItem(int fileNo) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::input) throw GameError(err::badFileMode);
    const auto isBlank = [](int c) { return c == ' ' || c == '\t'; };
    const auto isSeparator = [&](int c) {
        return isBlank(c) || c == ',' || c == '\r' || c == '\n';
    };
    int c;
    while ((c = f.peekByte()) >= 0 && isSeparator(c)) ++f.inPos;
    // Only separators were left, which counts as reading past the end.
    if (c < 0) throw GameError(err::inputPastEnd);
    std::string item;
    while ((c = f.peekByte()) >= 0 && !isSeparator(c) && item.size() < maxLineLength) {
        item += static_cast<char>(c);
        ++f.inPos;
    }
    // Take the separator that ends the item, so that atEnd sees a final line end as the end.
    while (isBlank(f.peekByte())) ++f.inPos;
    // Takes one comma or one line end, not both; whatever follows is skipped by the next call.
    if (f.peekByte() == ',')
        ++f.inPos;
    else
        f.takeLineEnd();
    return item;
}

void Files::writeFileLine(int fileNo, std::string_view text) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::output) throw GameError(err::badFileMode);
    f.appendLine(text);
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
            // True once the last record got or put reaches the end: with 128-byte records and 256
            // bytes, false after record 1 and true after record 2. The cast widens before
            // multiplying, as the product can exceed 32 bits.
            return static_cast<off_t>(f.lastRecord) * f.recordLength >= f.logicalSize();
        case FileMode::output:
            break;
    }
    throw GameError(err::badFileMode);
}

// Lays the fields end to end from the start of the record: widths 2 and 8 give offsets 0 and 2.
// They need not fill the record, but may not run past it.
void Files::setFields(int fileNo, std::vector<int> widths) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    std::vector<std::pair<int, int>> fields;
    long offset = 0;
    for (const int w : widths) {
        if (w < 0 || offset + w > f.recordLength) throw GameError(err::illegalFunctionCall);
        fields.emplace_back(static_cast<int>(offset), w);
        offset += w;
    }
    // Assigned only after every width has passed, so a bad list leaves the former layout in force.
    f.fields = std::move(fields);
}

// Changes only the buffer; putRecord must follow for the value to be kept in a record.
void Files::setField(int fileNo, int index, std::string_view s) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (index < 0 || index >= static_cast<int>(f.fields.size()))
        throw GameError(err::subscriptOutOfRange);
    const auto [offset, width] = f.fields[static_cast<std::size_t>(index)];
    std::string value(s.substr(0, static_cast<std::size_t>(width)));
    // Text is cut or padded on the right to the exact width, so "KORVA" in a field of 8 gets three
    // blanks and neighbouring fields do not move.
    value.resize(static_cast<std::size_t>(width), ' ');
    f.record.replace(static_cast<std::size_t>(offset), value.size(), value);
}

// Returns a copy of the full width, including any padding blanks.
std::string Files::field(int fileNo, int index) const {
    const OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (index < 0 || index >= static_cast<int>(f.fields.size()))
        throw GameError(err::subscriptOutOfRange);
    const auto [offset, width] = f.fields[static_cast<std::size_t>(index)];
    return f.record.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
}

// Refers to the live buffer: later setField and getRecord calls change what the caller sees, and
// closing the file ends its life.
const std::string& Files::recordBuffer(int fileNo) const {
    const OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    return f.record;
}

void Files::getRecord(int fileNo, long n) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (n < 1 || n > maxRecordNumber) throw GameError(err::illegalFunctionCall);
    // Set even when the record lies past the end, since atEnd judges by it.
    f.lastRecord = n;
    // Records put since opening are found here first, so the program reads back its own changes.
    if (const auto changed = f.overlay.find(n); changed != f.overlay.end()) {
        f.record = changed->second;
        return;
    }
    // Records count from 1: record 3 of 128 bytes starts at 256.
    const off_t offset = static_cast<off_t>(n - 1) * f.recordLength;
    std::string bytes;
    if (offset < f.fileSize)
        bytes = posix::preadUpTo(f.fd.get(), static_cast<std::size_t>(f.recordLength), offset);
    // A record partly or wholly past the end is filled with zero bytes: in a 300-byte file, record
    // 3 of 128 gets 44 bytes read and 84 zeros.
    bytes.resize(static_cast<std::size_t>(f.recordLength), '\0');
    f.record = std::move(bytes);
}

void Files::putRecord(int fileNo, long n) {
    OpenFile& f = open(fileNo);
    if (f.mode != FileMode::random) throw GameError(err::badFileMode);
    if (n < 1 || n > maxRecordNumber) throw GameError(err::illegalFunctionCall);
    // Refused here, at the first put, because openFile lets a write-protected file be opened for
    // reading.
    if (!f.writable) throw GameError(err::writeProtected);
    f.lastRecord = n;
    // Stores a copy, so the buffer can be reused for the next record. Nothing is written to disk
    // here, and a second put of the same number replaces the first.
    f.overlay[n] = f.record;
}

}  // namespace zimbrook
