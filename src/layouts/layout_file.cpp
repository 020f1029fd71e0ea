// The layout file (.TRK): opening, loading and saving its rows, drawing them, and the chooser.
#include "layouts/layout_file.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "layouts/layout_context.h"
#include "platform/ascii.h"
#include "platform/files/dos_names.h"
#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

// Rows travel between layoutRows and a file of 79-byte records, record r holding row r, by way of
// file number 1. Loading, saving and the existence test each hold the file in a ScopedFile that
// ends with the function, so the number is free for the next of them. The chooser opens no layout:
// it leaves the typed name in layoutName, and the other functions build the file name from it.
constexpr int layoutFileNo = 1;
constexpr char fieldMark = char(176);

// The message of the first of the chooser's checks that the name fails, or nothing when the
// name may be used; what else a name cannot be, the file services report.
const char* nameProblem(const std::string& name) {
    struct Check {
        std::initializer_list<NameRule> rules;
        const char* message;
    };
    const NameFaults faults = nameFaults(name);
    const Check checks[] = {
        {{NameRule::tooLong}, "*** TOO LONG ***"},
        {{NameRule::period, NameRule::leadingPeriod}, "*** NO PERIODS ***"},
        {{NameRule::blank, NameRule::leadingBlank}, "*** NO SPACES ***"},
        {{NameRule::slash}, "*** NO SLASHES ***"},
        {{NameRule::backSlash}, "*** NO BACK SLASHES ***"},
        {{NameRule::colon}, "*** NO COLONS ***"},
    };
    for (const Check& check : checks)
        if (faults.hasAny(check.rules)) return check.message;
    return nullptr;
}

// Only the first letter counts, so "quarry" quits as "q" does, while Esc must be the whole text.
// The empty test comes first because front() needs a character.
bool isQuitText(const std::string& text) {
    return text.empty() || text == std::string(1, char(keys::escape)) ||
           upperAscii(text.front()) == 'Q';
}

// The layout file with its one field a row, created empty when absent.
ScopedFile openLayoutFile(Files& files, const Layout& layout) {
    ScopedFile file(files, layout.layoutName + ".TRK", FileMode::random, layoutFileNo,
                    layoutColCount);
    // One field as wide as the record; saveLayout fills it as field 0.
    files.setFields(layoutFileNo, {layoutColCount});
    return file;
}

}  // namespace

bool loadLayoutRows(Files& files, Layout& layout) {
    const ScopedFile file = openLayoutFile(files, layout);
    bool repaired = false;
    for (int r = 1; r <= layoutRowCount; ++r) {
        files.getRecord(layoutFileNo, r);
        std::string s = files.recordBuffer(layoutFileNo).substr(0, layoutColCount);
        // Layout::code and setCode index a row without a length test, so each row must end up with
        // exactly 79 codes.
        s.resize(layoutColCount, '\0');
        const std::size_t space = s.find(' ');
        if (space != std::string::npos) {
            // The first space and all after it become open ground: with a space at index 10, ten
            // codes stay and 69 are filled. This does not count as a repair, even when the space
            // comes first.
            s.replace(space, std::string::npos, layoutColCount - space, char(openGround));
        } else if (s.front() == '\0') {
            s.assign(layoutColCount, char(openGround));
            repaired = true;
        }
        layout.layoutRows[r] = std::move(s);
    }
    return repaired;
}

void saveLayout(Files& files, const Layout& layout) {
    ScopedFile file = openLayoutFile(files, layout);
    for (int r = 1; r <= layoutRowCount; ++r) {
        files.setField(layoutFileNo, 0, layout.layoutRows[r]);
        files.putRecord(layoutFileNo, r);
    }
    file.close();
}

void drawLayout(Console& console, const Layout& layout) {
    console.clearScreen();
    console.hideCursor();
    // Rows go out from the print position onwards, so the clear has to come before them for row 1
    // to land at the top.
    for (int r = 1; r <= layoutRowCount; ++r) {
        console.print(layout.layoutRows[r]);
        console.newLine();
    }
}

std::optional<std::string> chooseTrackFile(LayoutContext& game, bool lastNotFound) {
    Console& console = game.console;
    console.clearScreen();
    game.console.printAt(2, 15, "Your Track Files Are:");
    console.locate(4, 1);
    game.files.listFiles(console, "*.TRK");

    if (lastNotFound) {
        game.highlightColours();
        game.console.printAt(15, 10, " THAT FILE NOT FOUND ");
        game.normalColours();
    }
    game.console.printAt(16, 10, "Type The Track File To Load Or  Q  To Quit");

    for (;;) {
        game.console.printAt(18, 10, std::string(8, fieldMark));
        console.locate(18, 10);
        console.showCursor(CursorShape::block);
        const std::string text = console.readLine();
        // Stored before the tests, so after a quit layoutName holds the quit text. Callers must
        // look at the returned value before they use the name.
        game.layout.layoutName = text;
        game.console.printAt(15, 10, std::string(25, ' '));
        if (isQuitText(text)) return std::nullopt;
        const char* problem = nameProblem(text);
        if (problem == nullptr) return text;
        game.console.printAt(17, 10, problem);
    }
}

bool layoutExists(Files& files, const Layout& layout) {
    try {
        // Input mode instead of openLayoutFile, whose random mode would create the missing file
        // and so find every layout present.
        const ScopedFile file(files, layout.layoutName + ".TRK", FileMode::input, layoutFileNo);
        return true;
    } catch (const GameError&) {
        return false;
    }
}

}  // namespace zimbrook
