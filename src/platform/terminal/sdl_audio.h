// SDL2's audio functions, loaded from the shared library when the first sound needs them, so
// that a game that plays no sound never maps SDL and the libraries it pulls in.
#pragma once

#include <SDL.h>

namespace zimbrook {

struct SdlAudio {
    decltype(&::SDL_SetHint) setHint = nullptr;
    decltype(&::SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&::SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&::SDL_Quit) quit = nullptr;
    // Frees what SDL keeps for the calling thread (its error text), for a thread of ours.
    decltype(&::SDL_TLSCleanup) threadCleanup = nullptr;
};

// Loads SDL2 once for the process and returns its audio functions, or null when the library
// or one of them is missing. The library stays loaded until the process ends.
const SdlAudio* loadSdlAudio();

}  // namespace zimbrook
