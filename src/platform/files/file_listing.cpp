// The directory list: names matching a pattern, and the listing written on the console.
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/files/posix_files.h"
#include "platform/game_error.h"

namespace zimbrook {
namespace {

// Four entries fit a row: they start at columns 1, 19, 37 and 55, and a fifth at 73 would end at
// column 90.
constexpr int entryWidth = 18;
constexpr int screenColumns = 80;

}  // namespace

std::vector<std::string> Files::matchingNames(std::string_view pattern) const {
    if (pattern.empty()) pattern = "*.*";
    // A pattern applies to names in dir_ alone, so one with a path or drive is refused rather than
    // quietly matching nothing.
    if (pattern.find_first_of("/\\:") != std::string_view::npos) throw GameError(err::badFileName);
    std::vector<std::string> names;
    for (std::string& name : posix::plainNames(dir_))
        if (patternMatches(pattern, name)) names.push_back(std::move(name));
    // Sorts without regard to case, then by the exact bytes, so names differing only in case still
    // have a fixed order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return upperCase(a) != upperCase(b) ? upperCase(a) < upperCase(b) : a < b;
    });
    return names;
}

void Files::listFiles(Console& console, std::string_view pattern) {
    const std::vector<std::string> names = matchingNames(pattern);
    // This and the free space query come before any printing, so a failure leaves the console as
    // it was.
    if (names.empty()) throw GameError(err::fileNotFound);
    struct statvfs vfs {};
    if (::statvfs(dir_.c_str(), &vfs) != 0) posix::fail(errno);
    // f_bavail counts blocks in units of f_frsize. Both are widened before multiplying so that a
    // large disk does not overflow a narrower type.
    const unsigned long long freeBytes = static_cast<unsigned long long>(vfs.f_bavail) *
                                         static_cast<unsigned long long>(vfs.f_frsize);

    if (console.col() != 1) console.newLine();
    for (const std::string& name : names) {
        // Breaks the row before an entry that would not fit, never after one, so the last row is
        // always still open when the loop ends.
        if (console.col() + entryWidth - 1 > screenColumns) console.newLine();
        const auto [base, ext] = splitName(name);
        std::string entry(base);
        // Pads the base so the periods line up: "KORVA.TRK" becomes "KORVA", three blanks, ".TRK",
        // then six blanks up to the entry width. A name without an extension shows its period too.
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
