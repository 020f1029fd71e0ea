// One table of names typed or carried in a set, with what each place that takes a name does
// with it: the track chooser, the train name screen, a layout set and the file services.
#pragma once

#include <string>
#include <vector>

namespace zimbrook::testing {

enum class Typed {
    quits,    // the screen goes back
    taken,    // the name is used (the chooser returns it; the train screen offers a new train)
    refused,  // the screen says why and asks again
};

struct NameCase {
    std::string name;  // as typed: the line drops control bytes other than Escape
    Typed chooser;
    const char* chooserMessage;  // row 17 when refused
    Typed trainName;
    bool setName;    // a layout set may carry it as its layout's name
    bool plainFile;  // the file services take it as a file name
};

// The name as typed reaches a screen: control bytes other than Escape are dropped.
inline std::string asTyped(const std::string& name) {
    std::string typed;
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) >= 32 || ch == '\x1b') typed += ch;
    return typed;
}

// The name for a failure message, with the bytes that do not print as hex.
inline std::string shown(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "name \"";
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 32 && b < 127) {
            text += ch;
        } else {
            text += "\\x";
            text += digits[b >> 4];
            text += digits[b & 15];
        }
    }
    return text + "\"";
}

// clang-format off
inline const std::vector<NameCase>& nameCases() {
    using T = Typed;
    static const std::vector<NameCase> cases = {
        //  name          chooser     its message                  train name  set    file
        {"",             T::quits,   "",                          T::quits,   false, false},
        {"KORVA",        T::taken,   "",                          T::taken,   true,  true},
        {"korva",        T::taken,   "",                          T::taken,   true,  true},
        {"ABCDEFGH",     T::taken,   "",                          T::taken,   true,  true},
        {"A-B_1$",       T::taken,   "",                          T::taken,   true,  true},
        {"ABCDEFGHI",    T::refused, "*** TOO LONG ***",          T::refused, false, false},
        {"ABCDEFGHI.",   T::refused, "*** TOO LONG ***",          T::refused, false, false},
        {"Q",            T::quits,   "",                          T::quits,   true,  true},
        {"q",            T::quits,   "",                          T::quits,   true,  true},
        {"Queens",       T::quits,   "",                          T::taken,   true,  true},
        {".AB",          T::refused, "*** NO PERIODS ***",        T::taken,   false, false},
        {"A.B",          T::refused, "*** NO PERIODS ***",        T::refused, false, true},
        {"AB.",          T::refused, "*** NO PERIODS ***",        T::refused, false, true},
        {".",            T::refused, "*** NO PERIODS ***",        T::taken,   false, false},
        {"A B.C",        T::refused, "*** NO PERIODS ***",        T::refused, false, false},
        {" AB",          T::refused, "*** NO SPACES ***",         T::taken,   false, false},
        {"A B",          T::refused, "*** NO SPACES ***",         T::refused, false, false},
        {"AB ",          T::refused, "*** NO SPACES ***",         T::refused, false, false},
        {"A /",          T::refused, "*** NO SPACES ***",         T::refused, false, false},
        {"A/B",          T::refused, "*** NO SLASHES ***",        T::refused, false, false},
        {"A\\B",         T::refused, "*** NO BACK SLASHES ***",   T::refused, false, false},
        {"..\\X",        T::refused, "*** NO PERIODS ***",        T::refused, false, false},
        {"A:B",          T::refused, "*** NO COLONS ***",         T::refused, false, false},
        {"A\\:",         T::refused, "*** NO BACK SLASHES ***",   T::refused, false, false},
        {"A*B",          T::taken,   "",                          T::refused, false, false},
        {"A?B",          T::taken,   "",                          T::refused, false, false},
        {"A\x7f",        T::taken,   "",                          T::refused, false, false},
        {"A\x1b",        T::taken,   "",                          T::refused, false, false},
        {"\x1b",         T::quits,   "",                          T::refused, false, false},
        {"A\x01" "B",    T::taken,   "",                          T::taken,   false, false},
        {"A\"B",         T::taken,   "",                          T::taken,   false, false},
        {"A<B",          T::taken,   "",                          T::taken,   false, false},
        {"A|B",          T::taken,   "",                          T::taken,   false, false},
        {"A\xe9",        T::taken,   "",                          T::taken,   false, false},
    };
    return cases;
}
// clang-format on

}  // namespace zimbrook::testing
