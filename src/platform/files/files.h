// File services: DOS-style numbered files in the play directory, text and record modes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/dos_names.h"

namespace zimbrook {

class Console;

enum class FileMode {
    input,   // "I": sequential text input; a missing file is error 53
    output,  // "O": sequential text output; creates or replaces the file
    random,  // "R": fixed-length records numbered from 1; creates the file when absent
};

// 16-bit little-endian two's complement, as record fields store integers.
std::string packInt(int value);
// The first two bytes of bytes as a signed 16-bit value (zero bytes give 0).
int unpackInt(std::string_view bytes);

// Up to five files open at once, by number 1 to 5. Every failure raises a GameError with
// the classic number (52 bad file number, 53 not found, 54 bad mode, 55 already open,
// 57 I/O error, 61 disk full, 62 input past end, 64 bad name, 67 too many files,
// 70 write-protected, 75 access error, 76 path not found).
// Lookups ignore case; a new file gets its name in upper case. A file is never left
// half-written: output and changed records go to a temporary file, synced and renamed over
// the old one when the file is closed.
class Files {
  public:
    static constexpr int maxFiles = 5;

    // Works in directory (the play directory; the game passes the current directory).
    explicit Files(std::filesystem::path directory = ".");
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // Opens name in mode as fileNo (1-5). recordLength is the record size for "R"
    // (1-32767); text files are given 128 and ignore it.
    void openFile(std::string_view name, FileMode mode, int fileNo, int recordLength = 128);
    // Closing a number that is not open is harmless; closing commits what was written.
    void closeFile(int fileNo);
    // Drops one file without committing what was written to it; its number is free again.
    void abandonFile(int fileNo) noexcept;
    bool isOpen(int fileNo) const;

    // The next line without its line end (CRLF or LF), at most 255 characters; a longer
    // line goes on in the next read. Error 62 when nothing is left.
    std::string readFileLine(int fileNo);
    // The next item separated by commas, blanks or line ends. Error 62 when none is left.
    std::string readFileItem(int fileNo);
    // Writes text then CRLF.
    void writeFileLine(int fileNo, std::string_view text);
    // Writes a number in the console's number format (" 8 ", " .5503577 ") then CRLF.
    void writeFileLine(int fileNo, float value);
    // True when no more input remains.
    bool atEnd(int fileNo);

    // Lays fields of the given widths over the record buffer of a random file, in order
    // (their sum must not exceed the record length).
    void setFields(int fileNo, std::vector<int> widths);
    // Stores s in field index (0-based) left-justified, cut or padded with blanks.
    void setField(int fileNo, int index, std::string_view s);
    std::string field(int fileNo, int index) const;
    // The whole record buffer (exactly the record length).
    const std::string& recordBuffer(int fileNo) const;
    // Moves record n (from 1) from the file to the buffer; beyond the end: zero bytes.
    void getRecord(int fileNo, long n);
    // Moves the buffer to record n; beyond the end extends the file (with zero bytes between).
    void putRecord(int fileNo, long n);

    // Writes on the console, from a new line, every name matching pattern ("*.TRK") as an
    // 18-column entry (name padded to 8, ".", extension), a new line when the next would not
    // fit, then a new line with the free space and "Bytes free". Error 53 when nothing matches.
    void listFiles(Console& console, std::string_view pattern);

    // The sorted plain names in the directory matching pattern (case ignored).
    std::vector<std::string> matchingNames(std::string_view pattern) const;
    const std::filesystem::path& directory() const { return dir_; }
    // Whether a file of that name exists (case ignored).
    bool exists(std::string_view name) const;
    // Creates the file empty when it is missing and the directory lets it be created; true
    // when it exists afterwards. Other failures raise their errors.
    bool createIfPossible(std::string_view name);

    // A save set: files closed while it is open are written whole under temporary names and
    // replace their old versions together at commitSaveSet, so that files which must agree
    // are either all old or all new, whatever fails and wherever the process is killed.
    void beginSaveSet();
    // Closes the files of the set still open, then replaces every file of the set; once its
    // journal is written, a failure or a kill is completed by recover.
    void commitSaveSet();
    // Drops the set, and those of its files still open: every file of it keeps its old
    // contents.
    void abandonSaveSet();
    // Completes a save set that an ended process left half-replaced, and removes the
    // temporary files left behind. Call once at start-up, while this game holds the
    // directory, so that no running game owns them. A journal that cannot be completed (a
    // name in it is a directory, or it is no readable file) is set aside, and its new name
    // returned; a journal that is a symlink is removed, never followed.
    std::optional<std::string> recover();

    // The points of a save a test may stop at (as a kill would) or fail at: fileWritten comes
    // for every file written whole, in a save set or not, before it replaces the old one.
    enum class SaveStep { fileWritten, journalWritten, fileReplaced, journalRemoved };
    void setSaveStepHook(std::function<void(SaveStep)> hook) { saveStepHook_ = std::move(hook); }

  private:
    struct OpenFile;
    // A new version written whole and synced under a temporary name, waiting to replace
    // target.
    struct Replacement {
        std::filesystem::path temp;
        std::filesystem::path target;
    };
    OpenFile& open(int fileNo);
    const OpenFile& open(int fileNo) const;
    // Puts r in place now, or keeps it for the open save set.
    void replace(Replacement r);
    void step(SaveStep s) const {
        if (saveStepHook_) saveStepHook_(s);
    }
    std::filesystem::path dir_;
    std::array<std::unique_ptr<OpenFile>, maxFiles + 1> files_;
    std::optional<std::vector<Replacement>> saveSet_;
    std::function<void(SaveStep)> saveStepHook_;
};

// Holds a save set open for its lifetime; unless commit is called, the set is abandoned and
// its files keep their old contents.
class SaveSet {
  public:
    explicit SaveSet(Files& files) : files_(files) { files_.beginSaveSet(); }
    ~SaveSet() { files_.abandonSaveSet(); }
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;
    void commit() { files_.commitSaveSet(); }

  private:
    Files& files_;
};

// A numbered file open for the guard's lifetime, its one owner. close() commits what was
// written and raises when that fails; leaving the scope without it drops the file unwritten
// (reading needs no close), so a failure never commits half a file, a destructor never
// raises, and the number is always free again.
class ScopedFile {
  public:
    ScopedFile(Files& files, std::string_view name, FileMode mode, int fileNo,
               int recordLength = 128)
        : files_(files), fileNo_(fileNo) {
        files_.openFile(name, mode, fileNo, recordLength);
    }
    ~ScopedFile() {
        if (open_) files_.abandonFile(fileNo_);
    }
    // A handle handed on: the new one owns the file.
    ScopedFile(ScopedFile&& other) noexcept
        : files_(other.files_), fileNo_(other.fileNo_), open_(std::exchange(other.open_, false)) {}
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ScopedFile& operator=(ScopedFile&&) = delete;

    int number() const { return fileNo_; }
    // Commits what was written and frees the number; a failure raises its error.
    void close() {
        open_ = false;
        files_.closeFile(fileNo_);
    }

  private:
    Files& files_;
    int fileNo_;
    bool open_ = true;
};

}  // namespace zimbrook
