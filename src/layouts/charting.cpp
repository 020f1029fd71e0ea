// Charting the drawn layout into the switch and route files, and reading those files back.
#include "layouts/charting.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "colours/screen_colours.h"
#include "layouts/cells.h"
#include "layouts/layout.h"
#include "layouts/layout_editor.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/number_format.h"
#include "platform/rounding.h"

namespace zimbrook {
namespace {

constexpr int exitFileNo = 2;
constexpr int routeFileNo = 3;
constexpr int gridFileNo = 4;

bool isOpenCell(std::uint8_t code) {
    return code == openGround || isBridge(code);
}

std::uint8_t screenCode(const Console& console, int r, int c) {
    return static_cast<std::uint8_t>(console.charAt(r, c));
}

int screenSwitchCount(const Console& console) {
    int count = 0;
    for (int r = 1; r <= layoutRowCount; ++r)
        for (int c = 1; c <= layoutColCount; ++c)
            if (isSwitchKind(screenCode(console, r, c))) ++count;
    return count;
}

// The grid file's records: 79 two-byte switch numbers, one for each column.
void setGridFields(Files& files) {
    files.setFields(gridFileNo, std::vector<int>(layoutColCount, 2));
}

// The 201st switch would have no table entry; the drawing stays on screen to be mended.
void refuseTooManySwitches(Console& console, const Settings& settings, EditorState& editor) {
    saveStatusRow(console, editor.promptRow);
    highlightColours(console, settings);
    console.printAt(23, 26, "*** 200 SWITCHES AT MOST ***");
    normalColours(console, settings);
    editor.promptRow.pending = true;
}

// A number read from a file as a 16-bit integer, rounded half to even; anything wider, or not
// a number, is an overflow.
int roundedInt16OrOverflow(float value) {
    if (!std::isfinite(value)) throw GameError(err::overflow);
    const long long rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        throw GameError(err::overflow);
    return static_cast<int>(rounded);
}

// The next item of a text file, or nothing at its end (line ends after the last item count
// as the end, not as an error).
std::optional<std::string> nextItem(Files& files, int fileNo) {
    if (files.atEnd(fileNo)) return std::nullopt;
    try {
        return files.readFileItem(fileNo);
    } catch (const GameError& e) {
        if (e.number() != err::inputPastEnd) throw;
        return std::nullopt;
    }
}

}  // namespace

bool chartSwitches(Console& console, Files& files, const Settings& settings, Layout& layout,
                   EditorState& editor) {
    if (screenSwitchCount(console) > maxSwitches) {
        refuseTooManySwitches(console, settings, editor);
        return false;
    }
    ScopedFile gridFile(files, layout.layoutName + ".SW1", FileMode::random, gridFileNo,
                        gridRecordLength);
    setGridFields(files);
    ScopedFile exitFile(files, layout.layoutName + ".SW2", FileMode::output, exitFileNo);

    int switchCount = 0;
    int openCells = 0;
    int trackCells = 0;
    for (int r = layoutRowCount; r >= 1; --r) {
        for (int c = 1; c <= layoutColCount; ++c) {
            layout.switchGrid[c][r] = 0;
            files.setField(gridFileNo, c - 1, packInt(0));
        }
        std::string rowText;
        for (int c = 1; c <= layoutColCount; ++c) {
            const std::uint8_t code = screenCode(console, r, c);
            rowText += static_cast<char>(code);
            if (isOpenCell(code))
                ++openCells;
            else
                ++trackCells;
            if (!isSwitchKind(code)) continue;
            const int n = ++switchCount;
            layout.switchGrid[c][r] = n;
            files.setField(gridFileNo, c - 1, packInt(n));
            recordSwitchExits(files, layout, n, code);
        }
        files.putRecord(gridFileNo, r);
        layout.layoutRows[r] = std::move(rowText);

        const int percentLeft = static_cast<int>(roundToLong(100.0 * r / layoutRowCount)) - 4;
        console.printAt(23, 20,
                        "CHARTING SWITCHES " + printedNumber(float(percentLeft)) + "% REMAINING ");
    }
    gridFile.close();

    layout.routeFactor = float(trackCells) / float(openCells + trackCells);
    exitFile.close();
    ScopedFile routeFile(files, layout.layoutName + ".RT", FileMode::output, routeFileNo);
    files.writeFileLine(routeFileNo, layout.routeFactor);
    routeFile.close();
    return true;
}

void recordSwitchExits(Files& files, Layout& layout, int n, std::uint8_t code) {
    const auto exits = switchExits(code);
    if (!exits || n < 1 || n > maxSwitches) throw GameError(err::subscriptOutOfRange);
    layout.switchTable[1][n] = exits->branch1;
    layout.switchTable[2][n] = exits->branch2;
    files.writeFileLine(exitFileNo, float(exits->branch1.number()));
    files.writeFileLine(exitFileNo, float(exits->branch2.number()));
}

void loadSwitchFiles(Files& files, Layout& layout) {
    // A corrupt grid file is refused whole, before any of it reaches switchGrid.
    SwitchGrid grid;
    bool corrupt = false;
    {
        const ScopedFile gridFile(files, layout.layoutName + ".SW1", FileMode::random, gridFileNo,
                                  gridRecordLength);
        setGridFields(files);
        for (int r = 1; r <= layoutRowCount; ++r) {
            files.getRecord(gridFileNo, r);
            for (int c = 1; c <= layoutColCount; ++c) {
                const int n = unpackInt(files.field(gridFileNo, c - 1));
                if (n < 0 || n > maxSwitches) corrupt = true;
                grid[c][r] = n;
            }
        }
    }
    if (corrupt) throw GameError(err::subscriptOutOfRange);
    layout.switchGrid = grid;

    const ScopedFile exitFile(files, layout.layoutName + ".SW2", FileMode::input, exitFileNo);
    for (int n = 1; n <= maxSwitches; ++n) {
        for (int branch = 1; branch <= 2; ++branch) {
            const std::optional<std::string> item = nextItem(files, exitFileNo);
            if (!item) return;
            // The file keeps an exit's heading as its number, at times with a sign.
            const int stored = roundedInt16OrOverflow(numberValue(*item));
            layout.switchTable[branch][n] = Heading::fromNumber(std::abs(stored));
        }
    }
}

void readRouteFactor(Files& files, Layout& layout) {
    const ScopedFile routeFile(files, layout.layoutName + ".RT", FileMode::input, routeFileNo);
    layout.routeFactor = numberValue(files.readFileLine(routeFileNo));
}

}  // namespace zimbrook
