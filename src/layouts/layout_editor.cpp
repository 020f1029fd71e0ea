// The full-screen layout editor: keys, deletions, the abandon question and the finish key.
#include "layouts/layout_editor.h"

#include <array>
#include <cstdint>
#include <string>

#include "layouts/cells.h"
#include "layouts/charting.h"
#include "layouts/key_line.h"
#include "layouts/layout_context.h"
#include "layouts/layout_file.h"
#include "platform/ascii.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

// Extended keys the editor knows; F2-F9, Home, PgUp, End and PgDn are known and do nothing.
constexpr std::array<std::uint8_t, 19> editorScanCodes{
    scan::up, scan::down, scan::left,   scan::right, scan::del,     scan::f1, scan::f10,
    scan::f2, scan::f3,   scan::f4,     scan::f5,    scan::f6,      scan::f7, scan::f8,
    scan::f9, scan::home, scan::pageUp, scan::end,   scan::pageDown};

struct EditorKey {
    bool extended;
    int code;  // the upper-cased character, or the scan code
};

bool isEditorScanCode(std::uint8_t code) {
    for (std::uint8_t known : editorScanCodes)
        if (known == code) return true;
    return false;
}

// Every plain key marks the layout changed, even one the editor then ignores; extended keys
// never do, so cursor moves and Del alone leave the layout file as it was.
EditorKey readEditorKey(LayoutContext& game) {
    for (;;) {
        std::string k = game.console.pollKey();
        if (k.empty()) k = game.console.waitForKey();
        if (k.size() == 1) {
            game.layout.layoutChanged = true;
            return {false, static_cast<unsigned char>(upperAscii(k[0]))};
        }
        if (k.size() == 2 && k[0] == '\0' && isEditorScanCode(static_cast<std::uint8_t>(k[1])))
            return {true, static_cast<std::uint8_t>(k[1])};
    }
}

void writeRow(LayoutContext& game, int r, const std::string& codes) {
    game.console.printAt(r, 1, codes);
}

void deleteAtCursor(LayoutContext& game) {
    EditorState& ed = game.editor;
    const std::string s = readScreenRow(game.console, ed.cursorRow);
    const auto col = static_cast<std::size_t>(ed.cursorCol);
    writeRow(game, ed.cursorRow, s.substr(0, col - 1) + s.substr(col) + char(openGround));
}

void deleteToLeft(LayoutContext& game) {
    EditorState& ed = game.editor;
    const bool allowed = ed.cursorRow == 1 ? ed.cursorCol > 9 : ed.cursorCol > 1;
    if (!allowed) return;
    const std::string s = readScreenRow(game.console, ed.cursorRow);
    const auto col = static_cast<std::size_t>(ed.cursorCol);
    const std::string row = s.substr(0, col - 2) + s.substr(col - 1) + char(openGround);
    --ed.cursorCol;
    writeRow(game, ed.cursorRow, row);
}

void placeCode(LayoutContext& game, std::uint8_t code) {
    EditorState& ed = game.editor;
    game.console.printAt(ed.cursorRow, ed.cursorCol, static_cast<char>(code));
    if (ed.cursorCol < layoutColCount) ++ed.cursorCol;
}

void redrawAsLoaded(LayoutContext& game) {
    game.console.clearScreen();
    showKeyLine(game.console, game.settings, KeyLine::editorBlank);
    game.console.waitForKey();
    game.console.clearScreen();
    game.editor.cursorCol = 0;
    drawLayout(game.console, game.layout);
    showKeyLine(game.console, game.settings, KeyLine::editor);
}

void leaveWith(LayoutContext& game, int row, int col, const char* text) {
    game.console.clearScreen();
    game.console.printAt(row, col, text);
}

// The drawing on screen rows 1 to 23, to be put back after a failed save.
std::array<std::string, layoutRowCount + 1> captureDrawing(const Console& console) {
    std::array<std::string, layoutRowCount + 1> rows;
    for (int r = 1; r <= layoutRowCount; ++r)
        rows[static_cast<std::size_t>(r)] = readScreenRow(console, r);
    return rows;
}

void restoreDrawing(LayoutContext& game, const std::array<std::string, layoutRowCount + 1>& rows) {
    game.normalColours();
    game.console.clearScreen();
    for (int r = 1; r <= layoutRowCount; ++r) writeRow(game, r, rows[static_cast<std::size_t>(r)]);
    showKeyLine(game.console, game.settings, KeyLine::editor);
}

// F10: true when the editor is done; false when charting refused, or the save failed and was
// reported, and editing goes on.
bool finish(LayoutContext& game, const ReportError& reportSaveError) {
    if (!game.layout.layoutChanged) {
        loadSwitchFiles(game.files, game.layout);
    } else {
        // A save that fails must not cost the drawing: it comes back as drawn, still
        // changed, so that the player can free space and save again. The layout as loaded
        // stays what F1 brings back.
        const auto drawing = captureDrawing(game.console);
        const Layout loaded = game.layout;
        try {
            // The layout and its three switch and route files must agree: all four replace
            // their old versions together, or none does.
            SaveSet save(game.files);
            if (!chartSwitches(game.console, game.files, game.settings, game.layout, game.editor))
                return false;
            saveLayout(game.files, game.layout);
            save.commit();
        } catch (const GameError& e) {
            if (!reportSaveError) throw;
            game.layout = loaded;
            reportSaveError(e.number());
            restoreDrawing(game, drawing);
            return false;
        }
    }
    game.layout.layoutChanged = false;
    leaveWith(game, 12, 33, "***  PLEASE WAIT A MOMENT  ***");
    return true;
}

// Acts on a plain key; true when the editor is done.
bool plainKey(LayoutContext& game, char key, const std::function<void()>& refreshScore) {
    EditorState& ed = game.editor;
    switch (key) {
        case keys::backspace:
            deleteToLeft(game);
            return false;
        case keys::enter:
            if (ed.cursorRow < layoutRowCount) ++ed.cursorRow;
            return false;
        case keys::ctrlY:
            writeRow(game, ed.cursorRow, std::string(layoutColCount, char(openGround)));
            return false;
        case keys::escape:
            if (abandonPrompt(game.console, game.settings, ed.promptRow, refreshScore)) {
                game.console.printAt(1, 15, "DONE");
                return true;
            }
            return false;
        default:
            break;
    }
    if (const auto code = keyToGlyph(key)) placeCode(game, *code);
    return false;
}

// Acts on an extended key; true when the editor is done.
bool extendedKey(LayoutContext& game, std::uint8_t scanCode, const ReportError& reportSaveError) {
    EditorState& ed = game.editor;
    switch (scanCode) {
        case scan::up:
            if (ed.cursorRow > 1) --ed.cursorRow;
            break;
        case scan::down:
            if (ed.cursorRow < layoutRowCount) ++ed.cursorRow;
            break;
        case scan::left:
            if (ed.cursorCol > 1) --ed.cursorCol;
            break;
        case scan::right:
            if (ed.cursorCol < layoutColCount) ++ed.cursorCol;
            break;
        case scan::del:
            deleteAtCursor(game);
            break;
        case scan::f1:
            redrawAsLoaded(game);
            break;
        case scan::f10:
            return finish(game, reportSaveError);
        default:
            break;
    }
    return false;
}

void editLoop(LayoutContext& game, const std::function<void()>& refreshScore,
              const ReportError& reportSaveError) {
    EditorState& ed = game.editor;
    // A refused charting's message must stay in view until the next key is pressed.
    bool holdMessage = false;
    for (;;) {
        if (ed.cursorCol == 0) ed.cursorCol = ed.cursorRow == 1 ? 9 : 1;
        if (ed.promptRow.pending && !holdMessage) restoreStatusRow(game.console, ed.promptRow);
        game.console.locate(ed.cursorRow, ed.cursorCol);
        game.console.showCursor(CursorShape::block);
        const EditorKey key = readEditorKey(game);
        if (holdMessage) {
            holdMessage = false;
            if (ed.promptRow.pending) restoreStatusRow(game.console, ed.promptRow);
        }
        const bool done =
            key.extended ? extendedKey(game, static_cast<std::uint8_t>(key.code), reportSaveError)
                         : plainKey(game, static_cast<char>(key.code), refreshScore);
        if (done) return;
        holdMessage = key.extended && key.code == scan::f10;
    }
}

}  // namespace

void layoutEditor(LayoutContext& game, const std::function<void()>& refreshScore,
                  const ReportError& reportSaveError) {
    if (!chooseTrackFile(game)) return;
    // A layout its file holds only in part must be saved whole at F10.
    game.layout.layoutChanged = loadLayoutRows(game.files, game.layout);
    game.normalColours();
    drawLayout(game.console, game.layout);
    showKeyLine(game.console, game.settings, KeyLine::editor);
    // Row 23 is this layout's now; a message an earlier visit left pending (one an error cut
    // short) has nothing to restore here.
    game.editor.promptRow.pending = false;
    editLoop(game, refreshScore, reportSaveError);
    game.layout.layoutChanged = false;
}

std::string readScreenRow(const Console& console, int r) {
    std::string row;
    row.reserve(layoutColCount);
    for (int c = 1; c <= layoutColCount; ++c) row += static_cast<char>(console.charAt(r, c));
    return row;
}

void saveStatusRow(const Console& console, PromptRow& row) {
    row.backup = readScreenRow(console, 23);
}

bool abandonPrompt(Console& console, const Settings& settings, PromptRow& row,
                   const std::function<void()>& refreshScore) {
    saveStatusRow(console, row);
    highlightColours(console, settings);
    console.printAt(23, 29, " Abandon This Session?  Y or N ");
    normalColours(console, settings);
    console.hideCursor();
    row.pending = true;
    std::string answer;
    do {
        if (refreshScore) refreshScore();
        answer = upperAscii(console.waitKey(1));
    } while (answer != "Y" && answer != "N");
    if (answer == "N") return false;
    normalColours(console, settings);
    console.clearScreen();
    row.pending = false;
    return true;
}

void restoreStatusRow(Console& console, PromptRow& row) {
    row.pending = false;
    console.printAt(23, 1, row.backup);
}

}  // namespace zimbrook
