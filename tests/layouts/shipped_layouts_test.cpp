// The layouts shipped in data/: their pictures, long random runs over them, and their files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layouts/cells.h"
#include "layouts/charting.h"
#include "layouts/layout_fixture.h"

namespace zimbrook::testing {
namespace {

namespace fs = std::filesystem;

const fs::path dataDir = fs::path(ZIMBROOK_SOURCE_DIR) / "data";

struct Shipped {
    const char* name;     // the layout's base name
    const char* picture;  // its UTF-8 picture under data/
    bool everyCode;       // draws every code the editor can place
};

const Shipped shipped[] = {
    {"KORVA", "korva_layout.txt", true},
    {"STARTER", "starter_layout.txt", false},
    {"MEADOWS", "meadows_layout.txt", false},
    {"YARD", "yard_layout.txt", false},
};

class ShippedLayout : public ::testing::TestWithParam<Shipped> {};

std::vector<std::string> readPicture(const Shipped& s) {
    std::ifstream in(dataDir / s.picture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Layout pictureLayout(const Shipped& s) {
    Layout layout;
    setLayoutPicture(layout, readPicture(s));
    return layout;
}

// Charts the picture as the editor's F10 does and leaves the four files in t's directory.
void chartPicture(TestGame& t, const Shipped& s) {
    t.game.layout.layoutName = s.name;
    showPicture(t, readPicture(s));
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    saveLayout(t.files, t.game.layout);
}

std::vector<std::string> fileNames(const Shipped& s) {
    std::vector<std::string> names;
    for (const char* ext : {".TRK", ".SW1", ".SW2", ".RT"})
        names.push_back(s.name + std::string(ext));
    return names;
}

// Trains are placed on row 1, columns 1-8, heading east.
constexpr int startCols = 8;

TEST_P(ShippedLayout, PictureIsAFullLayoutWithAStartStretch) {
    const std::vector<std::string> picture = readPicture(GetParam());
    ASSERT_EQ(picture.size(), 23u);
    for (std::size_t r = 0; r < picture.size(); ++r) {
        const std::string codes = toCp437(picture[r]);
        ASSERT_EQ(codes.size(), 79u) << "row " << r + 1;
        EXPECT_EQ(codes.find('?'), std::string::npos) << "row " << r + 1;
    }
    const Layout layout = pictureLayout(GetParam());
    for (int c = 1; c <= startCols + 4; ++c) EXPECT_EQ(layout.code(1, c), 205) << c;

    std::set<std::uint8_t> used, placeable;
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 79; ++c) used.insert(layout.code(r, c));
    for (int key = 32; key < 127; ++key)
        if (const auto code = keyToGlyph(static_cast<char>(key))) placeable.insert(*code);
    ASSERT_EQ(placeable.size(), 31u);
    if (GetParam().everyCode) {
        for (const std::uint8_t code : placeable)
            EXPECT_TRUE(used.count(code)) << "code " << int(code) << " unused";
    }
    for (const std::uint8_t code : used) EXPECT_TRUE(placeable.count(code)) << int(code);
}

// Where a cell lies one step from (r, c) along heading h, wrapping at the edges as play does.
std::pair<int, int> stepFrom(int r, int c, Heading h) {
    return {(r + rowChange(h) + 22) % 23 + 1, (c + colChange(h) + 78) % 79 + 1};
}

struct Joins {
    std::uint8_t code;
    std::vector<Heading> sides;  // the headings toward the cells the glyph is drawn joining
};

// Each side of a piece must meet track straight ahead or 45 degrees either way, since
// diagonals meet straight lines on the slant: a side facing open ground is a gap in the
// picture. The start stretch's west end is where trains are put on, not a gap.
TEST_P(ShippedLayout, EveryPieceMeetsTrackOnEverySideItIsDrawnJoining) {
    constexpr Heading e = Heading::east, se = Heading::southEast, s = Heading::south,
                      sw = Heading::southWest, w = Heading::west, nw = Heading::northWest,
                      n = Heading::north, ne = Heading::northEast;
    const std::vector<Joins> joins{
        {205, {w, e}},       {186, {n, s}},      {47, {sw, ne}},     {92, {nw, se}},
        {201, {e, s}},       {187, {w, s}},      {188, {w, n}},      {200, {e, n}},
        {206, {e, s, w, n}}, {19, {e, s, w, n}}, {61, {e, s, w, n}}, {60, {w, ne, se}},
        {62, {e, nw, sw}},   {65, {n, sw, se}},  {86, {s, nw, ne}},  {185, {w, n, s}},
        {204, {e, n, s}},    {202, {w, e, n}},   {203, {w, e, s}},   {198, {e}},
        {181, {w}},          {210, {s}},         {208, {n}},
    };
    const Layout layout = pictureLayout(GetParam());
    for (int r = 1; r <= 23; ++r) {
        for (int c = 1; c <= 79; ++c) {
            for (const Joins& j : joins) {
                if (layout.code(r, c) != j.code) continue;
                for (const Heading side : j.sides) {
                    if (r == 1 && c == 1 && side == Heading::west) continue;
                    bool met = false;
                    for (const Heading h : {side, side.turned(1), side.turned(-1)}) {
                        const auto [nr, nc] = stepFrom(r, c, h);
                        met = met || layout.code(nr, nc) != openGround;
                    }
                    EXPECT_TRUE(met)
                        << "gap at " << r << "," << c << " toward heading " << side.number();
                }
            }
        }
    }
}

// A train from the start stretch follows the turn rule, taking switches at random by the
// charted exits and turning about at reversers behind its cars as play does. Following the
// track it is never refused, never crashes and never leaves the track for open ground, also
// where a turn-about puts its locomotive down; it either runs on or parks at an end of line.
// Between them the runs use every piece but the crash cells, which only a steered train meets.
TEST_P(ShippedLayout, TrainsFollowTheTrackAnywhereTheSwitchesSendThem) {
    TestGame t;
    chartPicture(t, GetParam());
    const Layout& layout = t.game.layout;
    std::set<std::pair<int, int>> reached;
    for (int c = 1; c <= startCols; ++c) reached.insert({1, c});
    int parkings = 0;
    for (const int cars : {0, 3, 7}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            std::mt19937 rng(seed);
            int r = 1, c = 1 + cars;
            Heading h = Heading::east;
            for (int step = 0; step < 4000; ++step) {
                const auto [nr, nc] = stepFrom(r, c, h);
                const std::uint8_t code = layout.code(nr, nc);
                const Turn turn = turnRule(kindOf(code), h);
                // Copies: clang 14 cannot capture structured bindings.
                const auto where = [&, nr = nr, nc = nc] {
                    std::ostringstream at;
                    at << nr << "," << nc << " heading " << h.number() << ", " << cars
                       << " cars, seed " << seed;
                    return at.str();
                };
                ASSERT_NE(code, openGround) << where();
                ASSERT_NE(turn.kind, TurnKind::refused) << where();
                ASSERT_NE(turn.kind, TurnKind::crash) << where();
                reached.insert({nr, nc});
                if (turn.kind == TurnKind::stop) {
                    ++parkings;
                    break;
                }
                if (turn.kind == TurnKind::newHeading && turn.reversing) {
                    const int jr = r - rowChange(h) * (1 + cars);
                    const int jc = c - colChange(h) * (1 + cars);
                    if (jr >= 1 && jr <= 23 && jc >= 1 && jc <= 79) {
                        ASSERT_NE(layout.code(jr, jc), openGround) << "jump from " << where();
                        r = jr, c = jc;
                    }
                    h = turn.heading;
                    continue;
                }
                if (turn.kind == TurnKind::switchExit) {
                    const int n = layout.switchNumber(nr, nc);
                    ASSERT_GT(n, 0);
                    h = layout.switchExit(1 + int(rng() % 2), n);
                } else if (turn.kind == TurnKind::newHeading) {
                    h = turn.heading;
                }
                r = nr, c = nc;
            }
        }
    }
    bool hasBuffer = false;
    for (int r = 1; r <= 23; ++r) {
        for (int c = 1; c <= 79; ++c) {
            const CellKind kind = kindOf(layout.code(r, c));
            hasBuffer = hasBuffer || kind == CellKind::endOfLine;
            if (layout.code(r, c) == openGround || kind == CellKind::crashCell) continue;
            EXPECT_TRUE(reached.count({r, c})) << "never reached: " << r << "," << c;
        }
    }
    EXPECT_EQ(parkings > 0, hasBuffer) << parkings << " parkings";
}

TEST_P(ShippedLayout, ShippedFilesAreThePictureCharted) {
    TestGame t;
    chartPicture(t, GetParam());
    if (const char* regenerate = std::getenv("ZIMBROOK_REGENERATE");
        regenerate && *regenerate == '1')
        for (const std::string& name : fileNames(GetParam()))
            fs::copy_file(t.dir.path() / name, dataDir / name,
                          fs::copy_options::overwrite_existing);
    for (const std::string& name : fileNames(GetParam())) {
        std::ifstream in(dataDir / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " missing; run with ZIMBROOK_REGENERATE=1";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(bytes.str() == t.dir.read(name)) << name << " differs from the picture";
    }
}

TEST_P(ShippedLayout, ShippedFilesLoadForPlay) {
    TestGame t;
    chartPicture(t, GetParam());
    const Layout charted = t.game.layout;
    TestGame g;
    for (const std::string& name : fileNames(GetParam()))
        fs::copy_file(dataDir / name, g.dir.path() / name);
    g.game.layout.layoutName = GetParam().name;
    readRouteFactor(g.files, g.game.layout);
    EXPECT_FALSE(loadLayoutRows(g.files, g.game.layout));
    loadSwitchFiles(g.files, g.game.layout);
    EXPECT_EQ(g.game.layout.layoutRows, charted.layoutRows);
    EXPECT_EQ(g.game.layout.switchGrid, charted.switchGrid);
    EXPECT_EQ(g.game.layout.switchTable, charted.switchTable);
    EXPECT_NEAR(g.game.layout.routeFactor, charted.routeFactor, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedLayout, ::testing::ValuesIn(shipped),
                         [](const ::testing::TestParamInfo<Shipped>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zimbrook::testing
