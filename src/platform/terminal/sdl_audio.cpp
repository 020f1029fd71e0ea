// Loading SDL2's audio functions with dlopen.
#include "platform/terminal/sdl_audio.h"

#include <dlfcn.h>

#include <mutex>

namespace zimbrook {
namespace {

// F is deduced from the member passed in, so the cast takes the signature SDL's own header
// declares.
template <class F>
bool resolve(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    return f != nullptr;
}

const SdlAudio* load() {
    // RTLD_NOW makes an unresolvable symbol fail here, where null can be returned, and not in a
    // later call.
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static SdlAudio audio;
    // The chain stops at the first missing name, leaving later members null, so a partly filled
    // table is not handed out.
    const bool all = resolve(library, "SDL_SetHint", audio.setHint) &&
                     resolve(library, "SDL_InitSubSystem", audio.initSubSystem) &&
                     resolve(library, "SDL_OpenAudioDevice", audio.openAudioDevice) &&
                     resolve(library, "SDL_PauseAudioDevice", audio.pauseAudioDevice) &&
                     resolve(library, "SDL_CloseAudioDevice", audio.closeAudioDevice) &&
                     resolve(library, "SDL_Quit", audio.quit) &&
                     resolve(library, "SDL_TLSCleanup", audio.threadCleanup);
    return all ? &audio : nullptr;
}

}  // namespace

const SdlAudio* loadSdlAudio() {
    static std::once_flag once;
    static const SdlAudio* audio = nullptr;
    // Concurrent first callers wait here for the one load; a null result is kept too, so failure
    // is not retried.
    std::call_once(once, [] { audio = load(); });
    return audio;
}

}  // namespace zimbrook
