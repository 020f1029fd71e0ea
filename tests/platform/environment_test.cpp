// The sound switch's spellings and the XDG base-directory rule.
#include "platform/environment.h"

#include <gtest/gtest.h>

namespace zimbrook {
namespace {

// Passes raw environment values, with nullptr for an unset variable, to the sound switch and the
// XDG directory rule. Both take the values as arguments, so the tests never touch the real
// environment.
TEST(Environment, SoundSwitchSpellings) {
    struct Case {
        const char* value;
        bool off;
    };
    // Letter case and surrounding white space don't matter, but a blank inside the word does. An
    // unset, empty or unknown value leaves the sound on.
    const Case cases[] = {
        {nullptr, false}, {"", false},     {"on", false},      {"1", false},    {"yes", false},
        {"offf", false},  {"of f", false}, {"off", true},      {"OFF", true},   {"Off", true},
        {"0", true},      {"no", true},    {"NO", true},       {"false", true}, {"False", true},
        {" off\n", true}, {"none", true},  {"Disabled", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(soundSwitchedOff(c.value), c.off) << (c.value ? c.value : "(unset)");
    }
}

TEST(Environment, XdgDirectoriesIgnoreRelativePaths) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> want;
    };
    // An absolute XDG path wins even without a home directory. Otherwise the suffix is added to an
    // absolute home, and with neither there is no directory.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data"},       {nullptr, "/home/p", "/home/p/.local/share"},
        {"", "/home/p", "/home/p/.local/share"}, {"rel/data", "/home/p", "/home/p/.local/share"},
        {"rel/data", nullptr, std::nullopt},     {nullptr, "relative-home", std::nullopt},
        {"/x/data", nullptr, "/x/data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xdgBaseDirectory(c.xdg, c.home, ".local/share"), c.want)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace zimbrook
