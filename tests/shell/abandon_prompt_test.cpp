// The abandon question shared by play and the editor: once it is answered, the row 23 it
// covered never turns up in the next layout the editor opens.
#include <gtest/gtest.h>

#include <string>

#include "layouts/layout.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// 23 rows of 79 codes: open ground above the given bottom row.
std::string layoutImage(char bottomRowCode) {
    return std::string(22 * 79, char(openGround)) + std::string(79, bottomRowCode);
}

TEST(AbandonQuestion, YesLeavesNothingForTheNextLayoutInTheEditor) {
    const std::string oldImage = layoutImage(char(205));
    const std::string nextImage = layoutImage(char(186));
    struct Case {
        const char* name;
        std::string abandon;  // menu keys that end on the question answered Y
        std::string target;   // the layout edited next
        std::string saved;    // what it holds after Enter and F10
    };
    const std::string inPlay = "POLD\r\x1bY";
    const std::string inEditor = "SOLD\r\x1bY";
    const Case cases[] = {
        {"play, then a new layout", inPlay, "FRESH", layoutImage(char(openGround))},
        {"editor, then a new layout", inEditor, "FRESH", layoutImage(char(openGround))},
        {"play, then an existing layout", inPlay, "NEXT", nextImage},
        {"editor, then an existing layout", inEditor, "NEXT", nextImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        t.copyDefaultData();
        t.dir.write("KORVAA.CAR", "abc\r\n");
        t.dir.write("OLD.TRK", oldImage);
        t.dir.write("OLD.SW1", std::string(23 * 158, '\0'));
        t.dir.write("OLD.SW2", "");
        t.dir.write("OLD.RT", " 0 \r\n");
        t.dir.write("NEXT.TRK", nextImage);
        t.display.type(c.abandon + "S" + c.target + "\r\r" + key(scan::f10));
        EXPECT_THROW(runGame(t.game), ScriptEnded);  // back at the menu, waiting
        EXPECT_TRUE(t.dir.exists(c.target + ".RT")) << "F10 charted and saved";
        EXPECT_TRUE(t.dir.read(c.target + ".TRK") == c.saved);
        EXPECT_FALSE(t.game.editor.promptRow.pending);
    }
}

}  // namespace
}  // namespace zimbrook
