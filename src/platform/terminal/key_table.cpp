// The terminfo names of the keys the game knows, and their sequences on this terminal.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/key_table.h"

#include <curses.h>
#include <term.h>

#include <string>

#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

// The keys the terminal's own description names, with the key bytes the game gets for them.
struct KeyCapability {
    const char* name;
    std::string key;
};
const KeyCapability keyCapabilities[] = {
    {"kcuu1", key(scan::up)},
    {"kcud1", key(scan::down)},
    {"kcub1", key(scan::left)},
    {"kcuf1", key(scan::right)},
    {"kf1", key(scan::f1)},
    {"kf2", key(scan::f2)},
    {"kf3", key(scan::f3)},
    {"kf4", key(scan::f4)},
    {"kf5", key(scan::f5)},
    {"kf6", key(scan::f6)},
    {"kf7", key(scan::f7)},
    {"kf8", key(scan::f8)},
    {"kf9", key(scan::f9)},
    {"kf10", key(scan::f10)},
    {"kdch1", key(scan::del)},
    {"kich1", key(scan::insert)},
    {"khome", key(scan::home)},
    {"kend", key(scan::end)},
    {"kpp", key(scan::pageUp)},
    {"knp", key(scan::pageDown)},
    // The keypad's corners and centre with Num Lock off, and its Enter.
    {"ka1", key(scan::home)},
    {"kc1", key(scan::end)},
    {"ka3", key(scan::pageUp)},
    {"kc3", key(scan::pageDown)},
    {"kb2", ""},
    {"kent", "\r"},
};

}  // namespace

std::vector<KeySequence> terminfoSequences() {
    std::vector<KeySequence> sequences;
    for (const KeyCapability& k : keyCapabilities) {
        const char* bytes = tigetstr(const_cast<char*>(k.name));
        if (bytes != nullptr && bytes != reinterpret_cast<const char*>(-1) && *bytes != '\0')
            sequences.push_back({bytes, k.key});
    }
    return sequences;
}

}  // namespace zimbrook
