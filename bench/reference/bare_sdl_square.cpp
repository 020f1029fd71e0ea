// The sound reference: a bare SDL program that opens the audio device as the game does
// (48 kHz, float, mono, 512 samples a buffer) and plays a 440 Hz square wave until killed or
// until the seconds given have passed. Nothing else is linked in.
#include <SDL.h>

#include <cstdlib>

namespace {

struct Wave {
    float phase = 0;
};

void fill(void* data, Uint8* stream, int len) {
    auto& wave = *static_cast<Wave*>(data);
    auto* out = reinterpret_cast<float*>(stream);
    const int n = len / static_cast<int>(sizeof(float));
    constexpr float step = 440.0f / 48000.0f;
    for (int i = 0; i < n; ++i) {
        out[i] = wave.phase < 0.5f ? 0.25f : -0.25f;
        wave.phase += step;
        if (wave.phase >= 1.0f) wave.phase -= 1.0f;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3600;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
    Wave wave;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    want.userdata = &wave;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return 1;
    SDL_PauseAudioDevice(device, 0);
    SDL_Delay(static_cast<Uint32>(seconds * 1000));
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    return 0;
}
