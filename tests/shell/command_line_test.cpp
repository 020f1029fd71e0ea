// The command line's options and mistakes, and the texts --help and --version print.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace zimbrook {
namespace {

using Action = CommandLine::Action;

// Each row is one argument list, without the program name, and what parsing must give: the action,
// the directory if one was named, and the error text, which stays empty unless the action is
// usageError.
TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
        std::optional<std::string> dir;
        std::string error;
    };
    // Help and version win over a mistake on either side of them. Among mistakes the first is
    // reported: -x before -y. --dir takes the next argument as its value even when that looks like
    // an option, and a second --dir is refused while the first value, a, is kept.
    const Case cases[] = {
        {{}, Action::play, std::nullopt, ""},
        {{"--dir", "games"}, Action::play, "games", ""},
        {{"--dir=/tmp/x y"}, Action::play, "/tmp/x y", ""},
        {{"--dir", "--help"}, Action::play, "--help", ""},
        {{"--help"}, Action::help, std::nullopt, ""},
        {{"-h"}, Action::help, std::nullopt, ""},
        {{"--version"}, Action::version, std::nullopt, ""},
        {{"--bogus", "--help"}, Action::help, std::nullopt, ""},
        {{"--version", "--bogus"}, Action::version, std::nullopt, ""},
        {{"--bogus"}, Action::usageError, std::nullopt, "unknown option --bogus"},
        {{"KORVA"}, Action::usageError, std::nullopt, "unexpected argument KORVA"},
        {{"--dir"}, Action::usageError, std::nullopt, "--dir needs a directory"},
        {{"--dir="}, Action::usageError, std::nullopt, "--dir needs a directory"},
        {{"--dir", "a", "--dir", "b"}, Action::usageError, "a", "--dir given twice"},
        {{"-x", "-y"}, Action::usageError, std::nullopt, "unknown option -x"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        std::string shown;
        for (auto a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.dir, c.dir) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminalAndNamesWhatTheGameReads) {
    const std::string help = usageText();
    // The width excludes the line end itself. The missing line end has to be an ASSERT: npos + 1
    // wraps to 0, so the loop would start over at the top and not stop.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the help ends with a line end";
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    for (const char* word :
         {"--dir DIR", "--help", "--version", "ZIMBROOK_SOUND", "XDG_DATA_HOME", "XDG_STATE_HOME",
          "HOME", "LANG", "TERM", "ESCDELAY", "man 6 zimbrook"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(versionText("1.0"), "zimbrook 1.0\n");
}

}  // namespace
}  // namespace zimbrook
