// Row 25 as the key line draws it, and a screen row as codes, for the key-line tests.
#pragma once

#include <string>

#include "layouts/key_line.h"
#include "platform/screen.h"

namespace zimbrook::testing {

// The legend padded to the width of the screen: it writes 79 columns, column 80 stays blank.
inline std::string keyLineRow(KeyLine line) {
    std::string row(keyLineText(line));
    row.resize(80, ' ');
    return row;
}

inline std::string codesOfRow(const Screen& screen, int r) {
    std::string codes;
    for (int c = 1; c <= 80; ++c) codes += static_cast<char>(screen.at(r, c).code);
    return codes;
}

}  // namespace zimbrook::testing
