// One open file of the file services in any of the three modes, and how each mode turns
// what was written into a new version of the file.
#include "platform/files/open_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/game_error.h"

namespace zimbrook {
namespace {

constexpr std::size_t chunkSize = 64 * 1024;

}  // namespace

Files::OpenFile::~OpenFile() {
    if (!temp.empty()) posix::removeQuietly(temp);
}

int Files::OpenFile::peekByte() {
    if (inPos == inLength) refill();
    return inPos < inLength ? static_cast<unsigned char>(inBuf[inPos]) : -1;
}

void Files::OpenFile::refill() {
    inLength = 0;
    inPos = 0;
    if (inEof) return;
    // Left uncleared; the web build's library lacks make_unique_for_overwrite.
    if (!inBuf) inBuf.reset(new char[chunkSize]);
    ssize_t n;
    do n = ::read(fd.get(), inBuf.get(), chunkSize);
    while (n < 0 && errno == EINTR);
    if (n < 0) posix::fail(errno);
    inLength = static_cast<std::size_t>(n);
    if (n == 0) inEof = true;
}

bool Files::OpenFile::takeLineEnd() {
    const int c = peekByte();
    if (c == '\n') {
        ++inPos;
        return true;
    }
    if (c == '\r') {
        ++inPos;
        if (peekByte() == '\n') ++inPos;
        return true;
    }
    return false;
}

void Files::OpenFile::appendLine(std::string_view text) {
    if (broken) return;
    outBuf.append(text);
    outBuf.append("\r\n");
    if (outBuf.size() >= chunkSize) flushOut();
}

void Files::OpenFile::flushOut() {
    if (outBuf.empty()) return;
    try {
        posix::writeAll(tempFd.get(), outBuf);
    } catch (const GameError&) {
        broken = true;
        outBuf.clear();
        throw;
    }
    outBuf.clear();
}

off_t Files::OpenFile::logicalSize() const {
    off_t size = fileSize;
    if (!overlay.empty())
        size = std::max(size, static_cast<off_t>(overlay.rbegin()->first) * recordLength);
    return size;
}

std::optional<Files::Replacement> Files::OpenFile::finish() {
    if (mode == FileMode::output) return finishOutput();
    if (mode == FileMode::random) return finishRandom();
    return std::nullopt;
}

std::optional<Files::Replacement> Files::OpenFile::finishOutput() {
    if (broken) return std::nullopt;
    flushOut();
    if (targetMode) ::fchmod(tempFd.get(), *targetMode);
    tempFd.syncAndClose();
    return Replacement{std::exchange(temp, {}), target};
}

// The old contents with the changed records applied, in a new file, so that replacing the
// old one leaves either version whole.
std::optional<Files::Replacement> Files::OpenFile::finishRandom() {
    if (overlay.empty() && existed) return std::nullopt;
    auto [out, path] = posix::createTemp(target.parent_path());
    temp = path;
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0) ::fchmod(out.get(), st.st_mode & 07777);
    for (off_t offset = 0; fd && offset < fileSize; offset += static_cast<off_t>(chunkSize)) {
        const std::string chunk = posix::preadUpTo(fd.get(), chunkSize, offset);
        if (chunk.empty()) break;
        posix::writeAll(out.get(), chunk);
    }
    for (const auto& [n, bytes] : overlay)
        posix::pwriteAll(out.get(), bytes, static_cast<off_t>(n - 1) * recordLength);
    out.syncAndClose();
    overlay.clear();
    return Replacement{std::exchange(temp, {}), target};
}

}  // namespace zimbrook
