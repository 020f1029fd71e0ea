// Charting the drawn layout into the switch and route files, and reading those files back.
#include "layouts/charting.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "layouts/cells.h"
#include "layouts/layout_context.h"
#include "layouts/layout_editor.h"
#include "platform/number_format.h"

namespace zimbrook {
namespace {

constexpr int exitFileNo = 2;
constexpr int routeFileNo = 3;
constexpr int gridFileNo = 4;
constexpr int gridRecordLength = 2 * layoutColCount;

bool isOpenCell(std::uint8_t code) {
    return code == openGround || isBridge(code);
}

std::uint8_t screenCode(const LayoutContext& game, int r, int c) {
    return static_cast<std::uint8_t>(game.console.charAt(r, c));
}

int screenSwitchCount(const LayoutContext& game) {
    int count = 0;
    for (int r = 1; r <= layoutRowCount; ++r)
        for (int c = 1; c <= layoutColCount; ++c)
            if (isSwitchKind(screenCode(game, r, c))) ++count;
    return count;
}

void openGridFile(LayoutContext& game) {
    const std::string name = game.layout.layoutName + ".SW1";
    game.files.openFile(name, FileMode::random, gridFileNo, gridRecordLength);
    game.files.setFields(gridFileNo, std::vector<int>(layoutColCount, 2));
}

// The 201st switch would have no table entry; the drawing stays on screen to be mended.
void refuseTooManySwitches(LayoutContext& game) {
    saveStatusRow(game.console, game.editor);
    game.highlightColours();
    game.console.printAt(23, 26, "*** 200 SWITCHES AT MOST ***");
    game.normalColours();
    game.editor.promptPending = true;
}

// A number read from a file as a 16-bit integer, rounded; anything wider is an overflow.
int toInt16(float value) {
    if (!std::isfinite(value)) throw GameError(err::overflow);
    const long long rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        throw GameError(err::overflow);
    return static_cast<int>(rounded);
}

// The next item of a text file, or nothing at its end (line ends after the last item count
// as the end, not as an error).
std::optional<std::string> nextItem(LayoutContext& game, int fileNo) {
    if (game.files.atEnd(fileNo)) return std::nullopt;
    try {
        return game.files.readFileItem(fileNo);
    } catch (const GameError& e) {
        if (e.number() != err::inputPastEnd) throw;
        return std::nullopt;
    }
}

}  // namespace

bool chartSwitches(LayoutContext& game) {
    if (screenSwitchCount(game) > maxSwitches) {
        refuseTooManySwitches(game);
        return false;
    }
    Layout& layout = game.layout;
    EditorState& editor = game.editor;
    openGridFile(game);
    game.files.openFile(layout.layoutName + ".SW2", FileMode::output, exitFileNo);

    editor.nextSwitchNumber = 1;
    editor.openCellCount = 0;
    editor.trackCellCount = 0;
    for (int r = layoutRowCount; r >= 1; --r) {
        for (int c = 1; c <= layoutColCount; ++c) {
            layout.switchGrid[c][r] = 0;
            game.files.setField(gridFileNo, c - 1, packInt(0));
        }
        std::string rowText;
        for (int c = 1; c <= layoutColCount; ++c) {
            const std::uint8_t code = screenCode(game, r, c);
            rowText += static_cast<char>(code);
            if (isOpenCell(code))
                ++editor.openCellCount;
            else
                ++editor.trackCellCount;
            if (!isSwitchKind(code)) continue;
            const int n = editor.nextSwitchNumber;
            layout.switchGrid[c][r] = n;
            game.files.setField(gridFileNo, c - 1, packInt(n));
            recordSwitchExits(game, n, code);
            ++editor.nextSwitchNumber;
        }
        game.files.putRecord(gridFileNo, r);
        layout.layoutRows[r] = std::move(rowText);

        editor.chartPercent = static_cast<int>(std::lround(100.0 * r / layoutRowCount)) - 4;
        game.console.printAt(
            23, 20,
            "CHARTING SWITCHES " + printedNumber(float(editor.chartPercent)) + "% REMAINING ");
    }
    game.files.closeFile(gridFileNo);

    layout.routeFactor =
        float(editor.trackCellCount) / float(editor.openCellCount + editor.trackCellCount);
    game.files.closeFile(exitFileNo);
    game.files.openFile(layout.layoutName + ".RT", FileMode::output, routeFileNo);
    game.files.writeFileLine(routeFileNo, layout.routeFactor);
    game.files.closeFile(routeFileNo);
    return true;
}

void recordSwitchExits(LayoutContext& game, int n, std::uint8_t code) {
    const auto exits = switchExits(code);
    if (!exits || n < 1 || n > maxSwitches) throw GameError(err::subscriptOutOfRange);
    game.layout.switchTable[1][n] = exits->branch1;
    game.layout.switchTable[2][n] = exits->branch2;
    game.files.writeFileLine(exitFileNo, float(exits->branch1));
    game.files.writeFileLine(exitFileNo, float(exits->branch2));
}

void loadSwitchFiles(LayoutContext& game) {
    Layout& layout = game.layout;
    openGridFile(game);
    // A corrupt grid file is refused whole, before any of it reaches switchGrid.
    SwitchGrid grid;
    bool corrupt = false;
    for (int r = 1; r <= layoutRowCount; ++r) {
        game.files.getRecord(gridFileNo, r);
        for (int c = 1; c <= layoutColCount; ++c) {
            const int n = unpackInt(game.files.field(gridFileNo, c - 1));
            if (n < 0 || n > maxSwitches) corrupt = true;
            grid[c][r] = n;
        }
    }
    game.files.closeFile(gridFileNo);
    if (corrupt) throw GameError(err::subscriptOutOfRange);
    layout.switchGrid = grid;

    game.files.openFile(layout.layoutName + ".SW2", FileMode::input, exitFileNo);
    for (int n = 1; n <= maxSwitches; ++n) {
        for (int branch = 1; branch <= 2; ++branch) {
            const std::optional<std::string> item = nextItem(game, exitFileNo);
            if (!item) {
                game.files.closeFile(exitFileNo);
                return;
            }
            int value = 0;
            try {
                value = toInt16(numberValue(*item));
            } catch (...) {
                game.files.closeFile(exitFileNo);
                throw;
            }
            layout.switchTable[branch][n] = value;
        }
    }
    game.files.closeFile(exitFileNo);
}

void readRouteFactor(LayoutContext& game) {
    game.files.openFile(game.layout.layoutName + ".RT", FileMode::input, routeFileNo);
    std::string line;
    try {
        line = game.files.readFileLine(routeFileNo);
    } catch (...) {
        game.files.closeFile(routeFileNo);
        throw;
    }
    game.files.closeFile(routeFileNo);
    game.layout.routeFactor = numberValue(line);
}

}  // namespace zimbrook
