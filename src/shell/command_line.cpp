// The command line: what the player asked for, the usage text and the version line.
#include "shell/command_line.h"

namespace zimbrook {

// Reads the arguments once from left to right into a CommandLine, and supplies the help and
// version texts. A mistake does not end the pass: the first message is kept while the rest is
// still read, and it becomes a usageError only after the loop, so a later --help or --version can
// still answer. Options that take a word move the loop index past it, so the next round starts at
// the first word not yet used.
CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine line;
    std::string error;
    const auto fail = [&error](std::string message) {
        // Only the first mistake is kept, because later ones may merely follow from it.
        if (error.empty()) error = std::move(message);
    };
    // The word after an option, when there is one that is not itself an option.
    const auto operand = [&args](std::size_t& i) -> std::optional<std::string> {
        // A word starting with a dash is left unread and the index stays put, so "--export --yes"
        // reports a missing name and still reads --yes as an option.
        if (i + 1 == args.size() || args[i + 1].starts_with("-")) return std::nullopt;
        return std::string(args[++i]);
    };
    // The answer starts from a fresh CommandLine, which drops any directory, --yes or mistake
    // gathered so far.
    const auto only = [](CommandLine::Action action) {
        CommandLine answer;
        answer.action = action;
        return answer;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") return only(CommandLine::Action::help);
        if (a == "--version") return only(CommandLine::Action::version);
        if (a == "--export" || a == "--import") {
            const bool exporting = a == "--export";
            // An action other than play means an earlier transfer was accepted. The word after the
            // second one is read as a stray argument in the next round, but its message is dropped
            // because this one came first.
            if (line.action != CommandLine::Action::play) {
                fail("give one of --export and --import, once");
                continue;
            }
            const std::optional<std::string> first = operand(i);
            if (!first) {
                fail(exporting ? "--export needs a layout name" : "--import needs a file");
                continue;
            }
            // Set only once the required word is there, so a transfer without its word leaves the
            // action at play.
            line.action =
                exporting ? CommandLine::Action::exportLayout : CommandLine::Action::importLayout;
            if (exporting) {
                line.layoutName = *first;
                // The second word is optional: "--export KORVA out.zls" sets both, while "--export
                // KORVA" leaves file unset and exportLayout picks the name.
                line.file = operand(i);
            } else {
                line.file = *first;
            }
            continue;
        }
        if (a == "--yes" || a == "-y") {
            line.yes = true;
            continue;
        }
        std::optional<std::string_view> dir;
        if (a == "--dir") {
            // Unlike the transfers, this takes the next word whatever it starts with, so "--dir
            // -x" means a directory called -x.
            if (i + 1 == args.size()) {
                fail("--dir needs a directory");
                continue;
            }
            dir = args[++i];
        } else if (a.starts_with("--dir=")) {
            dir = a.substr(6);
        } else {
            fail(a.starts_with("-") ? "unknown option " + std::string(a)
                                    : "unexpected argument " + std::string(a));
            continue;
        }
        // Both spellings meet here, so an empty word after --dir and a bare "--dir=" get the same
        // refusal.
        if (dir->empty()) {
            fail("--dir needs a directory");
        } else if (line.dir) {
            fail("--dir given twice");
        } else {
            line.dir = std::string(*dir);
        }
    }
    // This waits for the end of the loop because --yes may stand before the transfer it belongs
    // to.
    if (error.empty() && line.yes && line.action == CommandLine::Action::play) {
        error = "--yes goes with --export or --import";
    }
    if (!error.empty()) {
        line.action = CommandLine::Action::usageError;
        line.error = std::move(error);
    }
    return line;
}

// Nothing ties this text to the parser, so an option changed there has to be changed here by hand.
std::string usageText() {
    return "Usage: zimbrook [--dir DIR]\n"
           "       zimbrook [--dir DIR] [--yes] --export NAME [FILE]\n"
           "       zimbrook [--dir DIR] [--yes] --import FILE\n"
           "A model railway for the text terminal: draw layouts, compose trains, play.\n"
           "\n"
           "Plays in the current directory when it holds a complete layout (NAME.TRK,\n"
           "NAME.SW1, NAME.SW2 and NAME.RT in upper case), otherwise in the play directory\n"
           "${XDG_DATA_HOME:-~/.local/share}/zimbrook, which is created and given the\n"
           "default data set on first use without overwriting files.\n"
           "\n"
           "Options:\n"
           "  --dir DIR            play in DIR as it stands\n"
           "  --export NAME [FILE] write the layout NAME's four files as one layout set,\n"
           "                       FILE or NAME.zls in the current directory, and exit\n"
           "  --import FILE        add the layout in the layout set FILE, and exit\n"
           "  -y, --yes            replace a file or layout of the same name without asking\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Environment:\n"
           "  ZIMBROOK_SOUND  off, no, false or 0 turns all sound off\n"
           "  XDG_DATA_HOME   holds the play directory (default ~/.local/share)\n"
           "  XDG_STATE_HOME  holds the log zimbrook/zimbrook.log (default ~/.local/state)\n"
           "  HOME            the home directory for both defaults\n"
           "  LC_ALL, LANG    a UTF-8 locale shows the track glyphs, others ASCII stand-ins\n"
           "  TERM            the terminal type (80 x 25 or larger; dumb is refused)\n"
           "  ESCDELAY        milliseconds to wait after Esc for the rest of a key\n"
           "\n"
           "The keys of every screen are described in the manual: man 6 zimbrook\n";
}

std::string versionText(std::string_view version) {
    return "zimbrook " + std::string(version) + "\n";
}

}  // namespace zimbrook
