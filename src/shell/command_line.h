// The command line: what the player asked for, the usage text and the version line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zimbrook {

struct CommandLine {
    enum class Action { play, help, version, usageError, exportLayout, importLayout };
    Action action = Action::play;
    std::optional<std::string> dir;   // --dir DIR
    std::string error;                // for usageError
    std::string layoutName;           // --export NAME
    std::optional<std::string> file;  // --export's FILE, --import's FILE
    bool yes = false;                 // --yes: replace without asking
};

// Reads the arguments after the program name. The first of --help and --version wins over
// everything after it, so that either answers even beside a mistake.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

// The --help text: usage, options, the environment read and where the keys are described.
std::string usageText();

std::string versionText(std::string_view version);

}  // namespace zimbrook
