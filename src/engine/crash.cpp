// The crash explosion: nine diamonds of shrinking rows around the crash cell.
#include "engine/crash.h"

#include <array>
#include <cstdlib>
#include <string>

#include "colours/settings.h"
#include "layouts/layout.h"
#include "platform/console.h"
#include "platform/number_format.h"

namespace zimbrook {
namespace {

struct Diamond {
    int colour;
    int width;  // of the centre row
    std::uint8_t glyph;
};

constexpr std::array<Diamond, 10> diamonds{{
    {0, 0, 0},  // unused
    {4, 7, 219},
    {4, 15, 178},
    {12, 23, 177},
    {5, 31, 176},
    {13, 39, 254},
    {11, 47, 15},
    {14, 55, '*'},
    {15, 63, '+'},
    {7, 73, 248},
}};

// One beat of the rumble, sounded for every row pair of every diamond.
constexpr std::array<Note, 3> rumble{{{250, 0.3}, {3000, 0.2}, {100, 0.4}}};

// The rows are worked out in whole cells; the rounding is the one numbers are shown with.
int nearest(double x) {
    return static_cast<int>(roundHalfEven(x));
}

void setDiamondColours(Console& console, const Settings& settings, const Diamond& d) {
    if (settings.monitorType == MonitorType::monochrome)
        console.setColours(0, 15);
    else
        console.setColours(d.colour, settings.effectBackground);
}

// count copies of glyph from (row, col); nothing when the run is empty or off the screen.
void drawRun(Console& console, int row, int col, int count, std::uint8_t glyph) {
    if (count <= 0 || row < 1 || row > layoutRowCount || col < 1 || col > 80) return;
    if (count > 81 - col) count = 81 - col;
    console.printAt(row, col,
                    std::string(static_cast<std::size_t>(count), static_cast<char>(glyph)));
}

// A row above or below the centre, clipped at the edges.
void drawOuterRow(Console& console, int row, int left, int w, std::uint8_t glyph) {
    if (nearest(w) <= 1 || row < 1 || row > layoutRowCount) return;
    if (left > 0 && w + left <= 79)
        drawRun(console, row, left, w, glyph);
    else if (left < 1) {
        const int count = nearest(w) - std::abs(left);
        if (count > 1) drawRun(console, row, 1, count, glyph);
    } else
        drawRun(console, row, left, w - nearest(w + left - 79), glyph);
}

void drawDiamond(Console& console, const Diamond& d, int crashRow, int crashCol) {
    int w = d.width;
    int left = nearest(crashCol - w / 2.0);
    if (left > 0 && w + left < 80)
        drawRun(console, crashRow, left, w, d.glyph);
    else if (left < 1)
        drawRun(console, crashRow, 1, w - std::abs(left), d.glyph);
    else
        drawRun(console, crashRow, left, w - nearest(w + left - 79), d.glyph);

    float offset = 0;  // single precision, as the rows were always worked out
    int k = 0;
    while (w != 0) {
        console.sound(rumble, ToneKind::crash);
        offset += 0.6f;
        ++k;
        int newWidth = w - offset > 0 ? nearest(w - 2.0 * offset) : w;
        if (w - newWidth < 2) newWidth = nearest(w - 2);
        left += nearest((w - newWidth) / 2.0);
        w = newWidth;
        drawOuterRow(console, crashRow - k, left, w, d.glyph);
        drawOuterRow(console, crashRow + k, left, w, d.glyph);
        if (w < 0.8) w = 0;
    }
}

}  // namespace

void crashExplosion(Console& console, const Settings& settings, int crashRow, int crashCol) {
    setDiamondColours(console, settings, diamonds[1]);
    double pause = 0.2;
    for (int ring = 1; ring <= 9; ++ring) {
        drawDiamond(console, diamonds[static_cast<std::size_t>(ring)], crashRow, crashCol);
        if (ring == 9) break;
        setDiamondColours(console, settings, diamonds[static_cast<std::size_t>(ring + 1)]);
        pause -= 0.01;
        console.pause(pause);
    }
}

}  // namespace zimbrook
