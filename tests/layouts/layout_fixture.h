// Shared helpers for the layout tests: pictures on screen and file images.
#pragma once

#include <string>
#include <vector>

#include "layouts/layout.h"
#include "layouts/layout_file.h"
#include "platform/files/files.h"
#include "support/test_game.h"

namespace zimbrook::testing {

// Draws a picture of glyphs as the layout on screen, the way the editor shows a drawing.
inline void showPicture(TestGame& t, const std::vector<std::string>& picture, int firstRow = 1,
                        int firstCol = 1) {
    t.game.layout.layoutRows = Layout{}.layoutRows;
    setLayoutPicture(t.game.layout, picture, firstRow, firstCol);
    t.game.normalColours();
    drawLayout(t.console, t.game.layout);
}

// A switch-grid file image: 23 records of 79 little-endian fields, with the given numbers.
struct GridEntry {
    int row, col, number;
};
inline std::string gridImage(const std::vector<GridEntry>& entries) {
    std::string image(23 * 158, '\0');
    for (const GridEntry& e : entries) {
        const std::string field = packInt(e.number);
        const std::size_t at = static_cast<std::size_t>((e.row - 1) * 158 + (e.col - 1) * 2);
        image[at] = field[0];
        image[at + 1] = field[1];
    }
    return image;
}

// 79 codes of open ground.
inline std::string openRow() {
    return std::string(79, char(openGround));
}

}  // namespace zimbrook::testing
