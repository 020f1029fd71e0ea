// The command line's options and mistakes, and the texts --help and --version print.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace zimbrook {
namespace {

using Action = CommandLine::Action;

// Joins the arguments, each followed by a space, so that a failed check shows which command line
// it came from.
std::string joined(const std::vector<std::string_view>& args) {
    std::string text;
    for (auto a : args) text += std::string(a) + " ";
    return text;
}

TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
        std::optional<std::string> dir;
        std::string error;
    };
    // --dir takes the next word whatever it looks like, so "--dir --help" plays in a directory
    // called --help. Otherwise --help and --version win over an unknown option on either side of
    // them. Of several mistakes the first is reported: "-x -z" names -x. A second --dir is an
    // error and leaves the first value, "a", in place.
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
        {{"-x", "-z"}, Action::usageError, std::nullopt, "unknown option -x"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string shown = joined(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        // Compared as an optional, so a directory that was not given differs from an empty one;
        // "--dir=" must leave it unset.
        EXPECT_EQ(line.dir, c.dir) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLine, ExportAndImport) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
        std::string layoutName;
        std::optional<std::string> file;
        bool yes;
        std::string error;
    };
    // Unlike --dir, --export and --import do not take a following option as their value: "--import
    // -y" lacks its file, yet yes is set. Export may go without a file, import may not. On an
    // error the values read so far remain, so "--import a.zls b.zls" still holds a.zls, whereas
    // --help drops them and leaves file unset. Options may come before or after the names, as the
    // -y and --dir cases show.
    const Case cases[] = {
        {{"--export", "YARD"}, Action::exportLayout, "YARD", std::nullopt, false, ""},
        {{"--export", "YARD", "out.zls"}, Action::exportLayout, "YARD", "out.zls", false, ""},
        {{"--export", "YARD", "--yes"}, Action::exportLayout, "YARD", std::nullopt, true, ""},
        {{"-y", "--export", "YARD", "a.zls", "--dir", "d"},
         Action::exportLayout,
         "YARD",
         "a.zls",
         true,
         ""},
        {{"--import", "a.zls"}, Action::importLayout, "", "a.zls", false, ""},
        {{"--dir", "d", "--import", "a.zls", "-y"}, Action::importLayout, "", "a.zls", true, ""},
        {{"--export"}, Action::usageError, "", std::nullopt, false, "--export needs a layout name"},
        {{"--export", "--dir", "d"},
         Action::usageError,
         "",
         std::nullopt,
         false,
         "--export needs a layout name"},
        {{"--import"}, Action::usageError, "", std::nullopt, false, "--import needs a file"},
        {{"--import", "-y"}, Action::usageError, "", std::nullopt, true, "--import needs a file"},
        {{"--import", "a.zls", "b.zls"},
         Action::usageError,
         "",
         "a.zls",
         false,
         "unexpected argument b.zls"},
        {{"--export", "A", "a.zls", "b.zls"},
         Action::usageError,
         "A",
         "a.zls",
         false,
         "unexpected argument b.zls"},
        {{"--export", "A", "--import", "a.zls"},
         Action::usageError,
         "A",
         std::nullopt,
         false,
         "give one of --export and --import, once"},
        {{"--yes"},
         Action::usageError,
         "",
         std::nullopt,
         true,
         "--yes goes with --export or --import"},
        {{"--import", "a.zls", "--help"}, Action::help, "", std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string shown = joined(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.layoutName, c.layoutName) << shown;
        EXPECT_EQ(line.file, c.file) << shown;
        EXPECT_EQ(line.yes, c.yes) << shown;
        // The error is compared on successful lines too, where it must be empty.
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminalAndNamesWhatTheGameReads) {
    const std::string help = usageText();
    // Walks the text line by line: end is the line feed and the next line starts one past it. The
    // loop finishes when start reaches the size, which happens when the last character is a line
    // feed.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        // Must stop the test, not just record a failure: with no line feed left, end is npos, end
        // + 1 wraps to 0 and the walk would begin again at the first line.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line end";
        // The line feed is not counted, so a line may hold 79 characters, leaving the last of the
        // eighty columns free.
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    // These are searched for literally, so rewording an option's placeholder in the help, such as
    // DIR or [FILE], needs the same change here.
    for (const char* word :
         {"--dir DIR", "--export NAME [FILE]", "--import FILE", "--yes", "--help", "--version",
          "ZIMBROOK_SOUND", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME", "LANG", "TERM", "ESCDELAY",
          "man 6 zimbrook"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(versionText("1.0"), "zimbrook 1.0\n");
}

}  // namespace
}  // namespace zimbrook
