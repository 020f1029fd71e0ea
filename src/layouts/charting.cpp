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

// The grid file's records: 79 two-byte switch numbers, one for each column.
void setGridFields(Files& files) {
    files.setFields(gridFileNo, std::vector<int>(layoutColCount, 2));
}

// The 201st switch would have no table entry; the drawing stays on screen to be mended.
void refuseTooManySwitches(LayoutContext& game) {
    saveStatusRow(game.console, game.editor);
    game.highlightColours();
    game.console.printAt(23, 26, "*** 200 SWITCHES AT MOST ***");
    game.normalColours();
    game.editor.promptPending = true;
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
    ScopedFile gridFile(game.files, layout.layoutName + ".SW1", FileMode::random, gridFileNo,
                        gridRecordLength);
    setGridFields(game.files);
    ScopedFile exitFile(game.files, layout.layoutName + ".SW2", FileMode::output, exitFileNo);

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
    gridFile.close();

    layout.routeFactor =
        float(editor.trackCellCount) / float(editor.openCellCount + editor.trackCellCount);
    exitFile.close();
    ScopedFile routeFile(game.files, layout.layoutName + ".RT", FileMode::output, routeFileNo);
    game.files.writeFileLine(routeFileNo, layout.routeFactor);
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
    // A corrupt grid file is refused whole, before any of it reaches switchGrid.
    SwitchGrid grid;
    bool corrupt = false;
    {
        const ScopedFile gridFile(game.files, layout.layoutName + ".SW1", FileMode::random,
                                  gridFileNo, gridRecordLength);
        setGridFields(game.files);
        for (int r = 1; r <= layoutRowCount; ++r) {
            game.files.getRecord(gridFileNo, r);
            for (int c = 1; c <= layoutColCount; ++c) {
                const int n = unpackInt(game.files.field(gridFileNo, c - 1));
                if (n < 0 || n > maxSwitches) corrupt = true;
                grid[c][r] = n;
            }
        }
    }
    if (corrupt) throw GameError(err::subscriptOutOfRange);
    layout.switchGrid = grid;

    const ScopedFile exitFile(game.files, layout.layoutName + ".SW2", FileMode::input, exitFileNo);
    for (int n = 1; n <= maxSwitches; ++n) {
        for (int branch = 1; branch <= 2; ++branch) {
            const std::optional<std::string> item = nextItem(game, exitFileNo);
            if (!item) return;
            layout.switchTable[branch][n] = roundedInt16OrOverflow(numberValue(*item));
        }
    }
}

void readRouteFactor(LayoutContext& game) {
    const ScopedFile routeFile(game.files, game.layout.layoutName + ".RT", FileMode::input,
                               routeFileNo);
    game.layout.routeFactor = numberValue(game.files.readFileLine(routeFileNo));
}

}  // namespace zimbrook
