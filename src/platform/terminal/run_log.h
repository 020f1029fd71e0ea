// The log that takes stderr while the game has the terminal: where it lies, its size limit,
// and the dated line that starts each run.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace zimbrook {

// ${XDG_STATE_HOME:-~/.local/state}/zimbrook/zimbrook.log; empty when neither is absolute.
std::filesystem::path runLogPath();

// The line that starts a run's part of the log, in local time with its offset.
std::string runStartLine(std::time_t now);

// Opens path for appending, creating its directory; a log grown past limit bytes first
// becomes path.old (replacing the older one), so both stay near limit. Writes the start
// line. Returns the descriptor, or -1 when the log cannot be opened.
int openRunLog(const std::filesystem::path& path, std::time_t now,
               std::uintmax_t limit = 512 * 1024);

}  // namespace zimbrook
