// Colour set-up: the colour menu, the 16-colour picker and saving the colour file.
#include "colours/colour_setup.h"

#include <array>
#include <string>
#include <string_view>

#include "colours/colour_file.h"
#include "colours/screen_context.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/keys/keys.h"

namespace zimbrook {

namespace {

constexpr std::uint8_t fullBlock = 219;
constexpr std::uint8_t junctionGlyph = 202;
constexpr int colourFileNo = 1;

// One menu item: its text, the picker it opens and the colour of colourTable it sets.
struct ColourItem {
    std::string_view text;
    std::string_view pickerTitle;
    std::uint8_t swatch;
    // Index into colourTable: 1-3 for trains A to C, 4 for the track and screen.
    int entry;
    ColourPart part;
};
constexpr ColourPart fore = ColourPart::foreground;
constexpr ColourPart back = ColourPart::background;
// Indexed directly by the menu digit, so slot 0 is a blank that is not shown: key 5 finds train
// B's foreground, entry 2. Items 1 and 2 must stay first, since colourMenu treats those two keys
// specially.
constexpr std::array<ColourItem, 9> colourItems{{
    {"", "", 0, 0, fore},
    {"1.  Set Track Color       ", "      Select Track Color", junctionGlyph, 4, fore},
    {"2.  Set Background Color  ", "      Select Background Color", fullBlock, 4, back},
    {"3.  Set Train A Color     ", "      Select Train A Color", fullBlock, 1, fore},
    {"4.  Set A Background      ", "      Select Train A Background Color", fullBlock, 1, back},
    {"5.  Set Train B Color     ", "      Select Train B Color", fullBlock, 2, fore},
    {"6.  Set B Background      ", "      Select Train B Background Color", fullBlock, 2, back},
    {"7.  Set Train C Color     ", "      Select Train C Color", fullBlock, 3, fore},
    {"8.  Set C Background      ", "      Select Train C Background Color", fullBlock, 3, back},
}};

// Half a row of the picker's list: key text, then the name and swatches in their colours.
struct ColourHalf {
    std::string_view keyText;
    std::string_view name;
    int nameFg, nameBg;
    int swatchFg, swatchBg;
};
struct ColourRow {
    ColourHalf left;
    ColourHalf right;
};
constexpr int leftSwatches = 2;
constexpr int rightSwatches = 5;
// Row r, counted from 0, offers colour r on the left and r + 8 on the right, and the key texts
// must agree with pickFromKey: row 2 has 3 for Green (2) and B for Lt. Green (10). The first row's
// left half and the last row's right half also serve as the short list for a monitor that is not a
// colour one.
constexpr std::array<ColourRow, 8> colourRows{{
    {{"1.  ", "Black   ", 15, 0, 0, 15}, {"   9.  ", "    Gray        ", 8, 15, 8, 0}},
    {{"2.  ", "Blue    ", 15, 1, 1, 0}, {"   A.  ", "    Lt. Blue    ", 15, 9, 9, 0}},
    {{"3.  ", "Green   ", 15, 2, 2, 0}, {"   B.  ", "    Lt. Green   ", 15, 10, 10, 0}},
    {{"4.  ", "Cyan    ", 15, 3, 3, 0}, {"   C.  ", "    Lt. Cyan    ", 15, 11, 11, 0}},
    {{"5.  ", "Red     ", 15, 4, 4, 0}, {"   D.  ", "    Lt. Red     ", 15, 12, 12, 0}},
    {{"6.  ", "Magenta ", 15, 5, 5, 0}, {"   E.  ", "    Lt. Magenta ", 15, 13, 13, 0}},
    {{"7.  ", "Brown   ", 15, 6, 6, 0}, {"   F.  ", "    Yellow      ", 15, 14, 14, 0}},
    {{"8.  ", "White   ", 7, 0, 7, 0}, {"   G.  ", "    Brt. White  ", 15, 0, 15, 0}},
}};

// Returns a reference into the table, so callers both read and assign through it; entry must be 1
// to 4.
int& colourOf(Settings& s, int entry, ColourPart part) {
    ColourPair& pair = s.colourTable[entry];
    return part == ColourPart::foreground ? pair.fg : pair.bg;
}

// Leaves the swatch colours set on the console, so whoever prints next must choose its own.
void printHalf(Console& console, const Settings& settings, const ColourHalf& half,
               std::uint8_t swatch, int swatches) {
    normalColours(console, settings);
    console.print(half.keyText);
    console.setColours(half.nameFg, half.nameBg);
    console.print(half.name);
    console.setColours(half.swatchFg, half.swatchBg);
    console.print(std::string(static_cast<std::size_t>(swatches), static_cast<char>(swatch)));
}

// Colour number of a picker key: "1"-"9" 0-8, "A"-"G" 9-15; the codes between keep it.
int pickFromKey(int code, int picked) {
    // For example '9' gives 8, 'A' gives 9 and 'G' gives 15. Letters must already be upper case,
    // as colourPicker makes them.
    if (code >= '1' && code <= '9') return code - '1';
    if (code >= 'A' && code <= 'G') return code - 'A' + 9;
    return picked;
}

}  // namespace

void colourMenu(ScreenContext& game) {
    auto& console = game.console;
    auto& s = game.settings;
    for (;;) {
        game.normalColours();
        console.clearScreen();
        console.hideCursor();
        for (int key = 1; key <= 8; ++key) {
            const ColourItem& item = colourItems[static_cast<std::size_t>(key)];
            console.locate(key + 1, 15);
            game.normalColours();
            console.print(item.text);
            // Items 1 and 2 show trackColour and backgroundColour, the values saved in record 4,
            // rather than the table's entry 4. A full block shows its foreground alone, so for a
            // train's background the pair is swapped: with a pair of 15 on 1 the blocks come out
            // in colour 1.
            if (key <= 2)
                console.setColours(key == 1 ? s.trackColour : s.backgroundColour, 0);
            else if (item.part == ColourPart::foreground)
                console.setColours(s.colourTable[item.entry].fg, s.colourTable[item.entry].bg);
            else
                console.setColours(s.colourTable[item.entry].bg, s.colourTable[item.entry].fg);
            console.print(std::string(6, static_cast<char>(fullBlock)));
        }
        game.normalColours();
        console.printAt(11, 15, "Q Or ESCAPE  Quit Color Menu       ");

        int key = 0;
        for (;;) {
            console.locate(12, 15);
            console.showCursor(CursorShape::line);
            const std::string k = console.waitKey(1);
            // Escape, Q, Enter and 9 all leave the same way, through the save; none of them drops
            // the changes.
            if (k == std::string(1, char(keys::escape)) || k == "Q" || k == "q" ||
                k == std::string(1, char(keys::enter)) || k == "9") {
                console.clearScreen();
                saveColours(game.files, s);
                return;
            }
            // Any other key becomes 0, and the inner loop asks again without redrawing the menu.
            key = k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : 0;
            if (key >= 1 && key <= 8) break;
        }

        const ColourItem& item = colourItems[static_cast<std::size_t>(key)];
        const int start = key == 1   ? s.trackColour
                          : key == 2 ? s.backgroundColour
                                     : colourOf(s, item.entry, item.part);
        const int picked = colourPicker(console, s, std::string(item.pickerTitle), item.swatch,
                                        start, item.entry, item.part);
        // The picker has already stored its picks in the table. This also covers leaving without a
        // pick, when start comes back, and so brings entry 4 into line with the track or
        // background colour.
        colourOf(s, item.entry, item.part) = picked;
        // The picker leaves trackColour and backgroundColour alone, so its own text keeps the old
        // screen colours until it returns and the menu is redrawn.
        if (key == 1) s.trackColour = picked;
        if (key == 2) s.backgroundColour = picked;
    }
}

// The outer loop draws the screen and the inner one waits for a usable key; a pick goes into the
// settings at once and restarts the drawing. Quitting returns the last pick and does not restore
// the former colour.
int colourPicker(Console& console, Settings& s, const std::string& title, std::uint8_t swatchChar,
                 int current, int entry, ColourPart part) {
    int picked = current;
    for (;;) {
        normalColours(console, s);
        console.clearScreen();
        console.hideCursor();
        // The heading shows the pair being edited, so every pick previews at once.
        console.locate(2, 15);
        console.setColours(s.colourTable[entry].fg, s.colourTable[entry].bg);
        console.print(title + "     ");
        normalColours(console, s);
        console.printAt(4, 15, "This Is The Current Selected Color:   ");
        console.setColours(picked, 0);
        console.print(std::string(5, static_cast<char>(swatchChar)));

        // Ends just past the list, which puts the quit line on row 15 below the eight rows of a
        // colour monitor and on row 8 below the single row otherwise.
        int row = 6;
        if (s.monitorType == MonitorType::colour) {
            for (const ColourRow& r : colourRows) {
                console.locate(row++, 15);
                printHalf(console, s, r.left, swatchChar, leftSwatches);
                printHalf(console, s, r.right, swatchChar, rightSwatches);
            }
        } else {
            console.locate(row++, 15);
            printHalf(console, s, colourRows.front().left, swatchChar, leftSwatches);
            printHalf(console, s, colourRows.back().right, swatchChar, rightSwatches);
        }
        normalColours(console, s);
        console.printAt(row + 1, 15, "Q  Or ESC  To Quit This Menu");

        for (;;) {
            normalColours(console, s);
            console.locate(17, 1);
            console.hideCursor();
            console.printAt(17, 15, "What Color?  ");
            console.locate(17, 28);
            console.showCursor(CursorShape::line);
            std::string key = console.waitKey(1);
            // Folds the case so that q quits and a to g pick like their capitals.
            key[0] = upperAscii(key[0]);
            if (key == std::string(1, char(keys::escape)) || key == "Q" ||
                key == std::string(1, char(keys::enter)))
                return picked;
            const int code = static_cast<unsigned char>(key[0]);
            if (s.monitorType == MonitorType::monochrome && code != '1' && code != 'G') continue;
            // The seven codes between '9' and 'A' pass this test; pickFromKey then keeps the
            // colour and the screen is merely redrawn.
            if (code < '1' || code > 'G') continue;
            picked = pickFromKey(code, picked);
            colourOf(s, entry, part) = picked;
            console.clearScreen();
            break;
        }
    }
}

void saveColours(Files& files, const Settings& s) {
    ScopedFile file = openColourFile(files, colourFileNo);
    // Record 4 comes from the two screen fields, not from colourTable[4], so a change to that
    // entry alone would not reach the file.
    writeColourPair(files, colourFileNo, trackRecord, {s.trackColour, s.backgroundColour});
    for (int n = 1; n <= 3; ++n)
        writeColourPair(files, colourFileNo, n, {s.trainForeground(n), s.trainBackground(n)});
    file.close();
}

}  // namespace zimbrook
