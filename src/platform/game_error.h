// Numbered game errors: the one way a failing operation reaches the error trap.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace zimbrook {

// Error numbers the game reports; they keep the classic BASIC meanings.
namespace err {
inline constexpr int illegalFunctionCall = 5;  // a screen position or colour out of range
inline constexpr int overflow = 6;
inline constexpr int subscriptOutOfRange = 9;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int writeProtected = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
inline constexpr int pathFileAccessError = 75;
inline constexpr int pathNotFound = 76;
}  // namespace err

// A few words for a file error's number, for messages outside the game's own screens.
inline std::string errorWords(int number) {
    switch (number) {
        case err::fileNotFound:
            return "error 53, file not found";
        case err::deviceIoError:
            return "error 57, input/output error";
        case err::diskFull:
            return "error 61, the disk is full";
        case err::tooManyFiles:
            return "error 67, too many files open";
        case err::writeProtected:
            return "error 70, write-protected";
        case err::pathNotFound:
            return "error 76, no such directory";
        default:
            return "error " + std::to_string(number);
    }
}

// Thrown by a failing operation; caught only by the error trap, the lookup helpers, and the
// editors whose failed save hands it to a ReportError so that the unsaved work is kept, and
// the command line's export and import, which give it in words.
class GameError : public std::runtime_error {
  public:
    explicit GameError(int number)
        : std::runtime_error("game error " + std::to_string(number)), number_(number) {}
    int number() const { return number_; }

  private:
    int number_;
};

// The error trap as the shell hands it down: reports the number over the current screen and
// waits for a key, then returns to the screen that caught the error.
using ReportError = std::function<void(int)>;

// Thrown by test back ends when a scripted run has nothing left to give; never a GameError,
// so the trap does not swallow it.
class ScriptEnded : public std::runtime_error {
  public:
    ScriptEnded() : std::runtime_error("scripted input ended") {}
};

}  // namespace zimbrook
