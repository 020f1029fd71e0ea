// Upper case for names and keys: ASCII letters only, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace zimbrook {

constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

// A key as the menus and play compare it: a one-byte key upper-cased; an extended key (0 and
// a scan code) unchanged, so that no scan code in the letters' range poses as another key.
inline std::string upperKey(std::string key) {
    if (key.size() == 1) key[0] = upperAscii(key[0]);
    return key;
}

}  // namespace zimbrook
