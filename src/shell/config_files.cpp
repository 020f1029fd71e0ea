// The colour file KORVACLR, the monitor file KORVACMP and the colours derived from them.
#include "shell/config_files.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "colours/colour_file.h"
#include "colours/screen_context.h"
#include "platform/files/files.h"
#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

constexpr const char* monitorFileName = "KORVACMP";
// Both files are opened as this number, one at a time.
constexpr int configFileNo = 1;

bool inColourRange(int c) {
    return c >= 0 && c <= 15;
}

// Unset or broken parts of a pair fall back to the given pair; a pair whose two colours
// clash (text invisible on its own background) is replaced by the fallback whole.
ColourPair repairPair(ColourPair p, ColourPair fallback) {
    if (p.fg == 0 && p.bg == 0) return fallback;
    if (!inColourRange(p.fg)) p.fg = fallback.fg;
    if (!inColourRange(p.bg)) p.bg = fallback.bg;
    if (p.fg == p.bg) return fallback;
    return p;
}

// Only a record whose repair changed it is written, so a sound colour file in a read-only
// directory is never rewritten.
void writePairIfRepaired(Files& files, int record, ColourPair stored, ColourPair repaired) {
    if (stored == repaired) return;
    writeColourPair(files, configFileNo, record, repaired);
}

// The monitor file's one record is one character, '3' colour or '4' monochrome; anything else
// reads as the question never answered.
constexpr char colourAnswer = '3';
constexpr char monochromeAnswer = '4';

MonitorType monitorTypeOf(char stored) {
    if (stored == colourAnswer) return MonitorType::colour;
    if (stored == monochromeAnswer) return MonitorType::monochrome;
    return MonitorType::unanswered;
}

void writeMonitorAnswer(Files& files, Settings& settings, MonitorType type) {
    const char answer = type == MonitorType::colour ? colourAnswer : monochromeAnswer;
    ScopedFile file(files, monitorFileName, FileMode::random, configFileNo, 1);
    files.setFields(configFileNo, {1});
    files.setField(configFileNo, 0, std::string(1, answer));
    files.putRecord(configFileNo, 1);
    file.close();
    settings.monitorType = type;
}

}  // namespace

void loadColourFile(Files& files, Settings& s) {
    // Where the file is missing and cannot be created, the colours are the repaired ones of
    // an empty file and nothing is kept: a read-only directory is still playable.
    const bool kept = files.createIfPossible(colourFileName);
    std::optional<ScopedFile> file;
    if (kept) file.emplace(openColourFile(files, configFileNo));
    const auto stored = [&](int record) {
        return kept ? readColourPair(files, configFileNo, record) : ColourPair{};
    };
    const auto store = [&](int record, ColourPair before, ColourPair after) {
        if (kept) writePairIfRepaired(files, record, before, after);
    };

    const ColourPair storedScreen = stored(trackRecord);
    const ColourPair screen = repairPair(storedScreen, {15, 1});
    s.trackColour = screen.fg;
    s.backgroundColour = screen.bg;
    store(trackRecord, storedScreen, screen);

    for (int n = 1; n <= 3; ++n) {
        const ColourPair storedTrain = stored(n);
        const ColourPair train = repairPair(storedTrain, screen);
        s.colourTable[n] = train;
        store(n, storedTrain, train);
    }
    if (file) file->close();
}

void deriveColours(Settings& s) {
    s.highlightBackground = std::abs(s.trackColour - s.backgroundColour);
    s.highlightForeground = std::abs(s.highlightBackground - s.trackColour);
    s.effectBackground = s.backgroundColour + 11;
    if (s.effectBackground > 15) s.effectBackground -= 15;
}

void readMonitorType(Files& files, Settings& s) {
    char stored = '\0';
    // Created empty on first use, but only where the directory allows: a missing file
    // reads as the question never answered.
    if (files.createIfPossible(monitorFileName)) {
        const ScopedFile file(files, monitorFileName, FileMode::random, configFileNo, 1);
        files.getRecord(configFileNo, 1);
        stored = files.recordBuffer(configFileNo)[0];
    }
    s.monitorType = monitorTypeOf(stored);
    if (s.monitorType == MonitorType::monochrome) {
        s.highlightForeground = 0;
        s.highlightBackground = 15;
    }
}

bool askMonitorType(ScreenContext& screen) {
    Console& console = screen.console;
    screen.normalColours();
    console.clearScreen();
    if (screen.settings.monitorAsked) return true;
    screen.settings.monitorAsked = true;

    console.printAt(2, 15, "Is Your Computer Equiped With A Color Monitor");
    console.printAt(4, 15, "Y  Yes, I Have A Color Monitor");
    console.printAt(5, 15, "N  No, I Don't Have A Color Monitor");

    for (;;) {
        console.locate(7, 14);
        console.showCursor(CursorShape::line);
        const std::string k = console.waitKey(1);
        const char c = k.empty() ? '\0' : k[0];
        if (c == 'Y' || c == 'y') {
            writeMonitorAnswer(screen.files, screen.settings, MonitorType::colour);
            return true;
        }
        if (c == 'N' || c == 'n') {
            writeMonitorAnswer(screen.files, screen.settings, MonitorType::monochrome);
            return true;
        }
        if (c == keys::escape) return false;
    }
}

}  // namespace zimbrook
