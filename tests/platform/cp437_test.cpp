// The glyph table against a public code page 437 table (tests/fixtures/cp437.tsv).
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace zimbrook {
namespace {

// Checks the mapping between code page 437 and Unicode in both directions, and the ASCII
// replacements. The table is compared row by row with the fixture, codes 1 to 254 are sent through
// the table and back, and asciiStandIn is tried on the 256 byte values.
TEST(Cp437, EveryCodeMatchesThePublicTable) {
    std::ifstream in(std::string(ZIMBROOK_SOURCE_DIR) + "/tests/fixtures/cp437.tsv");
    ASSERT_TRUE(in) << "tests/fixtures/cp437.tsv is missing";
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int code = 0;
        std::string point;
        fields >> code >> point;
        ASSERT_EQ(point.substr(0, 2), "U+");
        const auto expected = static_cast<char32_t>(std::stoul(point.substr(2), nullptr, 16));
        EXPECT_EQ(cp437ToUnicode[static_cast<std::size_t>(code)], expected) << "code " << code;
        ++seen;
    }
    // The loop checks just the rows it finds, so without this count a fixture with rows missing
    // would pass.
    EXPECT_EQ(seen, 256);
}

TEST(Cp437, UnicodeMapsBackToTheSameCode) {
    for (int code = 1; code < 255; ++code) {
        const char32_t ch = cp437ToUnicode[static_cast<std::size_t>(code)];
        const auto back = unicodeToCp437(ch);
        ASSERT_TRUE(back) << code;
        // Code 32 must map back to something, but which code comes back is left open.
        if (code != 32) {
            EXPECT_EQ(*back, code);
        }
    }
    EXPECT_EQ(unicodeToCp437(U'A'), 'A');
    EXPECT_EQ(unicodeToCp437(U'═'), 205);
    EXPECT_FALSE(unicodeToCp437(U'€'));
}

TEST(Cp437, AsciiStandInsArePrintable) {
    for (int code = 0; code < 256; ++code) {
        const char c = asciiStandIn(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(c >= 32 && c < 127) << code;
    }
    // The arrows of the key lines point as the locomotives' stand-ins do.
    const std::pair<std::uint8_t, char> cases[] = {
        {205, '='}, {'A', 'A'}, {16, '>'}, {17, '<'}, {24, '^'},
        {25, 'v'},  {26, '>'},  {27, '<'}, {30, '^'}, {31, 'v'},
    };
    // The plus turns the byte into an int, so a failure prints a number and not a character.
    for (const auto& [code, standIn] : cases) EXPECT_EQ(asciiStandIn(code), standIn) << +code;
}

}  // namespace
}  // namespace zimbrook
