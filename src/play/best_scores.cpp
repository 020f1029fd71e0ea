// The best-score file KORVABST: reading what it holds, merging a game's score in, writing it.
#include "play/best_scores.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/files/dos_names.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/number_format.h"

namespace zimbrook {
namespace {

constexpr int bestScoreFileNo = 2;
// A play directory holds a few layouts; a longer file is damaged, and reading it all could
// hold up the end of a game.
constexpr int mostLines = 1000;
// Nine digits: the largest best the crash line and the file give room to.
constexpr long long highestBest = 999999999;

std::optional<std::pair<std::string, long long>> parseLine(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, blank), digits = line.substr(blank + 1);
    if (!nameFaults(name).none() || digits.empty() || digits.size() > 9) return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return std::nullopt;
    return std::pair(upperCase(name), value);
}

}  // namespace

BestScores readBestScores(Files& files) {
    BestScores bests;
    if (!files.exists(bestScoreFileName)) return bests;
    try {
        const ScopedFile file(files, bestScoreFileName, FileMode::input, bestScoreFileNo);
        for (int n = 0; n < mostLines && !files.atEnd(bestScoreFileNo); ++n) {
            if (const auto entry = parseLine(files.readFileLine(bestScoreFileNo))) {
                long long& best = bests[entry->first];
                best = std::max(best, entry->second);
            }
        }
    } catch (const GameError&) {
        // What was read before the failure stands; the rest is as good as missing.
    }
    return bests;
}

bool writeBestScores(Files& files, const BestScores& bests) {
    try {
        ScopedFile file(files, bestScoreFileName, FileMode::output, bestScoreFileNo);
        for (const auto& [name, best] : bests)
            files.writeFileLine(bestScoreFileNo, name + " " + std::to_string(best));
        file.close();
    } catch (const GameError&) {
        return false;  // the old file stands whole; the bests stay known for this run
    }
    return true;
}

std::optional<BestScoreNote> recordScore(Files& files, BestScores& known,
                                         const std::string& layoutName, float score) {
    const std::string name = upperCase(layoutName);
    for (const auto& [layout, best] : readBestScores(files)) {
        long long& mine = known[layout];
        mine = std::max(mine, best);
    }
    const auto found = known.find(name);
    const long long previous = found == known.end() ? 0 : found->second;
    // The score line's rounding, so that the best is the number the player saw.
    const long long shown = !(score > 0)           ? 0
                            : score >= highestBest ? highestBest
                                                   : roundHalfEven(score);
    if (shown > previous) {
        known[name] = shown;
        writeBestScores(files, known);
        return BestScoreNote{name, shown, true};
    }
    if (previous == 0) return std::nullopt;
    return BestScoreNote{name, previous, false};
}

}  // namespace zimbrook
