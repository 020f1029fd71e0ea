// Row 25 as the key line draws it, and a screen row as codes, for the key-line tests.
#pragma once

#include <string>
#include <string_view>

#include "layouts/key_line.h"
#include "platform/screen.h"

namespace zimbrook::testing {

// The legend padded to the width of the screen: it writes 79 columns, column 80 stays blank.
inline std::string keyLineRow(std::string_view legend) {
    std::string row(legend);
    row.resize(80, ' ');
    return row;
}
inline std::string keyLineRow(KeyLine line) {
    return keyLineRow(keyLineText(line));
}
// The play legend at the pace and steps every play starts with.
inline std::string startingPlayKeyLineRow() {
    return keyLineRow(playKeyLineText(0.2f, 1));
}

inline std::string codesOfRow(const Screen& screen, int r) {
    std::string codes;
    for (int c = 1; c <= 80; ++c) codes += static_cast<char>(screen.at(r, c).code);
    return codes;
}

}  // namespace zimbrook::testing
