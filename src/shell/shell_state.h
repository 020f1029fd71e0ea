// Values the shell shares with the screens it calls.
#pragma once

#include <string>

namespace zimbrook {

struct ShellState {
    // 0 found, 1 the user typed Q, 2 not found or unreadable, 3 a required name left empty.
    int fileStatus = 0;
    int chooserQuit = 0;  // 1 when the track chooser was left without a name
    std::string lastKey;  // the main menu's last key, upper-cased
    std::string abandonAnswer;  // answer to the last abandon question
    std::string editorLastCommand;
    int errorNumber = 0;
};

}  // namespace zimbrook
