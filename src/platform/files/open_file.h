// One open file of the file services in any of the three modes, and how each mode turns
// what was written into a new version of the file.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/posix_files.h"

namespace zimbrook {

struct Files::OpenFile {
    FileMode mode = FileMode::input;
    std::filesystem::path target;
    posix::Fd fd;  // the file as it was opened (input, random)

    // Input: a window on the file, refilled as it is consumed, so a big file is never
    // read whole.
    // Allocated once and never cleared: only the pages a read fills are touched.
    std::unique_ptr<char[]> inBuf;
    std::size_t inLength = 0;
    std::size_t inPos = 0;
    bool inEof = false;

    // Output: everything goes to temp, which becomes the file when it is finished.
    std::filesystem::path temp;
    posix::Fd tempFd;
    std::string outBuf;
    bool broken = false;  // a write failed: the old contents are kept
    std::optional<mode_t> targetMode;

    // Random: records changed since open live in overlay until the file is finished.
    int recordLength = 128;
    std::string record;
    std::vector<std::pair<int, int>> fields;  // offset, width
    std::map<long, std::string> overlay;
    off_t fileSize = 0;
    bool writable = true;
    bool existed = true;  // false: not on disk yet, created when finished
    long lastRecord = 0;
    bool inSaveSet = false;  // opened while a save set was open: it belongs to the set

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    // The next byte of input without taking it, or -1 at the end.
    int peekByte();
    // Consumes a line end (CRLF, LF or a lone CR) when one comes next.
    bool takeLineEnd();
    void appendLine(std::string_view text);
    off_t logicalSize() const;

    // Writes the new version whole and synced under a temporary name; nothing when the
    // file is unchanged (or, for output, a write failed).
    std::optional<Replacement> finish();

  private:
    void refill();
    void flushOut();
    std::optional<Replacement> finishOutput();
    std::optional<Replacement> finishRandom();
};

}  // namespace zimbrook
