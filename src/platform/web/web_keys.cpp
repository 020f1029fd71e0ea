// Key bytes from the page's terminal input: escape sequences for the PC's extended keys.
#include "platform/web/web_keys.h"

#include <cstdint>

#include "platform/cp437.h"

namespace zimbrook {

namespace {

struct Sequence {
    std::string_view text;  // after the Escape
    std::uint8_t scanCode;
};

// Cursor keys, Home and End appear in both CSI and SS3 form, since a terminal sends one or the
// other depending on its cursor-key mode.
constexpr Sequence sequences[] = {
    {"[A", 72},  {"[B", 80},   {"[C", 77},   {"[D", 75},   {"OA", 72},   {"OB", 80},   {"OC", 77},
    {"OD", 75},  {"[H", 71},   {"[F", 79},   {"OH", 71},   {"OF", 79},   {"[1~", 71},  {"[4~", 79},
    {"[5~", 73}, {"[6~", 81},  {"[3~", 83},  {"[2~", 82},  {"OP", 59},   {"OQ", 60},   {"OR", 61},
    {"OS", 62},  {"[15~", 63}, {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68},
};

// Where the escape sequence starting after text[i] ends (CSI: at its final byte; SS3: one
// byte on).
std::size_t sequenceEnd(std::string_view text, std::size_t i) {
    if (i >= text.size()) return i;
    if (text[i] == 'O') return std::min(text.size(), i + 2);
    if (text[i] != '[') return i;
    std::size_t j = i + 1;
    while (j < text.size() && (text[j] < 0x40 || text[j] > 0x7e)) ++j;
    // For Escape [15~ with i at 1, j stops on the ~ at 4 and 5 is returned; a sequence cut short
    // ends at the text's end.
    return std::min(text.size(), j + 1);
}

}  // namespace

std::string decodeTypedKeys(std::string_view typed) {
    std::string out;
    std::size_t i = 0;
    while (i < typed.size()) {
        const char ch = typed[i];
        if (ch == '\x1b') {
            const std::size_t end = sequenceEnd(typed, i + 1);
            // Neither [ nor O follows, so this is the Escape key alone; only it is consumed, and
            // Escape x yields Escape, then x.
            if (end == i + 1) {
                out += '\x1b';
                ++i;
                continue;
            }
            const std::string_view body = typed.substr(i + 1, end - i - 1);
            for (const Sequence& s : sequences) {
                if (s.text != body) continue;
                // A zero byte announces a scan code, so F5 becomes 0, 63 and the result must be
                // read by its size, not as a C string.
                out += '\0';
                out += static_cast<char>(s.scanCode);
            }
            // An unlisted sequence is skipped whole, or its tail would come out as typed
            // characters.
            i = end;
            continue;
        }
        // decodeUtf8 has to advance i, as nothing else in this branch does.
        const char32_t u = decodeUtf8(typed, i);
        // A typed NUL, or a character mapped to code 0, is dropped because it would pass for a
        // scan code's lead byte.
        if (u == 10 || u == 13)
            out += '\r';
        else if (u == 8 || u == 127)
            out += '\b';
        else if (u != 0 && u < 127)
            out += static_cast<char>(u);
        else if (const auto code = unicodeToCp437(u); code && *code != 0)
            out += static_cast<char>(*code);
    }
    return out;
}

}  // namespace zimbrook
