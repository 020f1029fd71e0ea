// Sound latency from step to sound on SDL's disk audio driver, at the default pace and at
// pace 0, for the speaker and for the ring it replaced; and the audio thread's wake-ups once
// the game has gone quiet.
//
// The real play loop runs on a fixture line in real time (system clock, real pauses): train A
// runs east into a reverser, back west into an end-of-line cell and parks; train B is brought
// in and crashes into it. Every game throws the ball once at its start, so there is a landing.
// Each note's time of sound is when SDL's audio thread renders it (callback time plus its
// offset in the buffer); latency is that minus the time the game queued its sound, and for a
// step tone also minus the time the step was on the screen: the game draws on a real terminal
// back end over a pseudo-terminal, and a step is shown once the first sending after its tone
// has been written.
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/train_body.h"
#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "platform/terminal/sdl_speaker.h"
#include "platform/terminal/synth.h"
#include "platform/terminal/terminal_display.h"
#include "play/game_reset.h"
#include "play/play_loop.h"
#include "support/play_setup.h"
#include "support/test_game.h"
#include "terminal/pty_terminal.h"

namespace {

using namespace zimbrook;

struct Heard {
    double queuedAt, soundsAt;
    Note note;
    ToneKind kind;
    bool first;
};

// Collects what the audio thread renders; reserved up front so the audio thread never
// allocates while a run is measured.
class Ear {
  public:
    Ear() { heard_.reserve(1 << 20); }
    void hear(const Heard& h) {
        const std::lock_guard<std::mutex> guard(lock_);
        if (heard_.size() < heard_.capacity()) heard_.push_back(h);
    }
    std::vector<Heard> take() {
        const std::lock_guard<std::mutex> guard(lock_);
        std::vector<Heard> out = heard_;
        heard_.clear();
        return out;
    }

  private:
    std::mutex lock_;
    std::vector<Heard> heard_;
};

// The speaker as it was before the queue policy: one ring of 256 notes that keeps the oldest
// and drops the newest when full, the device running all the time, kinds and drops ignored.
// Kept here only as the baseline of this benchmark, instrumented like the new one.
class RingSpeaker final : public Speaker {
  public:
    explicit RingSpeaker(Ear& ear) : ear_(ear) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &RingSpeaker::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }
    ~RingSpeaker() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool active() const { return device_ != 0; }
    void sound(std::span<const Note> notes, ToneKind kind) override {
        if (device_ == 0) return;
        const double now = speakerClock();
        bool first = true;
        for (const Note& n : notes) {
            const std::size_t tail = tail_.load(std::memory_order_relaxed);
            const std::size_t next = (tail + 1) % slots_.size();
            if (next != head_.load(std::memory_order_acquire)) {
                slots_[tail] = {now, 0, n, kind, first};
                tail_.store(next, std::memory_order_release);
            }
            first = false;
        }
    }
    void drain() {
        while (head_.load() != tail_.load() || playing_.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

  private:
    static void callback(void* self, std::uint8_t* stream, int len) {
        auto& s = *static_cast<RingSpeaker*>(self);
        const double now = speakerClock();
        s.synth_.render(reinterpret_cast<float*>(stream),
                        static_cast<std::size_t>(len) / sizeof(float),
                        [&](std::size_t offset) -> std::optional<SynthTone> {
                            const std::size_t head = s.head_.load(std::memory_order_relaxed);
                            if (head == s.tail_.load(std::memory_order_acquire)) return {};
                            Heard h = s.slots_[head];
                            s.head_.store((head + 1) % s.slots_.size(), std::memory_order_release);
                            h.soundsAt = now + static_cast<double>(offset) / 48000.0;
                            s.ear_.hear(h);
                            return SynthTone{h.note.freq, h.note.ticks};
                        });
        s.playing_.store(s.synth_.sounding());
    }

    Ear& ear_;
    std::array<Heard, 257> slots_{};
    std::atomic<std::size_t> head_{0}, tail_{0};
    SquareSynth synth_{48000};
    std::atomic<bool> playing_{false};
    std::uint32_t device_ = 0;
};

// Stamps each sound the game queues, on the speaker's clock, before passing it on.
class Mouth final : public Speaker {
  public:
    explicit Mouth(Speaker& inner) : inner_(inner) {}
    struct Said {
        double at;
        Note first;
        ToneKind kind;
    };
    void sound(std::span<const Note> notes, ToneKind kind) override {
        if (!notes.empty()) said.push_back({speakerClock(), notes[0], kind});
        inner_.sound(notes, kind);
    }
    void dropStepSounds() override { inner_.dropStepSounds(); }
    std::vector<Said> said;

  private:
    Speaker& inner_;
};

// Plays like a player: types the opening keys at the start of every game, reads the score
// for half a second after a crash, and ends the run once its time is up.
class Player final : public Display {
  public:
    Player(Display& screen, std::string opening, double until)
        : screen_(screen), opening_(std::move(opening)), until_(until) {
        pending_.assign(opening_.begin(), opening_.end());
    }
    // The time each sending has been written to the terminal.
    void present(const Screen& s) override {
        screen_.present(s);
        shownAt.push_back(speakerClock());
    }
    std::vector<double> shownAt;
    std::optional<std::uint8_t> pollByte() override {
        if (speakerClock() > until_) throw ScriptEnded();
        if (pending_.empty()) return std::nullopt;
        const auto b = static_cast<std::uint8_t>(pending_.front());
        pending_.erase(pending_.begin());
        return b;
    }
    std::uint8_t waitByte() override {
        if (!pending_.empty()) return *pollByte();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (speakerClock() > until_) throw ScriptEnded();
        pending_.assign(opening_.begin(), opening_.end());
        return ' ';
    }

  private:
    Display& screen_;
    std::string opening_;
    std::string pending_;
    double until_;
};

std::vector<std::string> fixtureLine() {
    std::string row = "@";
    for (int c = 2; c < 30; ++c) row += "═";
    row += "╞";
    return {row};
}

struct Run {
    std::vector<Mouth::Said> said;
    std::vector<Heard> heard;
    std::vector<double> shown;
    double playEnded = 0;
    int games = 0;
};

Run play(Speaker& speaker, Ear& ear, bool paceZero, double seconds,
         const std::function<void()>& drain) {
    const std::string f3("\0\x3d", 2);
    const std::string opening = (paceZero ? f3 + f3 + f3 + f3 : std::string()) + " ";
    Mouth mouth(speaker);
    // The screen is a real terminal back end on a pseudo-terminal.
    setenv("LC_ALL", "C.UTF-8", 1);
    testing::PtyTerminal pty(25, 80);
    pty.keepText(false);
    TerminalDisplay display(testing::ptyOptions(pty, "xterm-256color"));
    Player player(display, opening, speakerClock() + seconds);
    SystemClock clock;
    Xoshiro random;
    testing::TempDir dir;
    Console console(player, mouth, clock, random);
    Files files(dir.path());
    Game game(console, files);
    testing::setPlayColours(game);
    testing::setConsist(game, 1, "abc");
    testing::setConsist(game, 2, "de");
    testing::setConsist(game, 3, "fgh");
    testing::setLayoutPicture(game.layout, fixtureLine());
    resetGame(game.console, game.play, game.movers, game.roster);
    setPlayStartValues(game.console, game.play);
    lineUpCars(game.movers, game.roster, 1);
    ear.take();
    Run run;
    try {
        playLoop(game);
    } catch (const ScriptEnded&) {
    }
    // The run ends as an abandoned game does, with a reset.
    run.playEnded = speakerClock();
    resetGame(game.console, game.play, game.movers, game.roster);
    drain();
    run.said = mouth.said;
    run.heard = ear.take();
    run.shown = player.shownAt;
    return run;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

bool same(const Note& a, double freq, double ticks) {
    return a.freq == freq && a.ticks == ticks;
}

// The latency of each event sound of one kind (named by its first note) that begins a sound:
// for each time the game queued it, the first note of it heard from then on.
std::vector<double> eventStarts(const Run& run, double freq, double ticks, bool onlyFirstOfRun) {
    std::vector<double> out;
    double lastQueued = -1e9;
    for (const Mouth::Said& s : run.said) {
        if (!isEvent(s.kind) || !same(s.first, freq, ticks)) continue;
        // The rumble is one sound of many beats: only its first beat is its start.
        const bool starts = !onlyFirstOfRun || s.at - lastQueued > 0.5;
        lastQueued = s.at;
        if (!starts) continue;
        for (const Heard& h : run.heard) {
            if (h.first && same(h.note, freq, ticks) && h.queuedAt >= s.at - 1e-3) {
                out.push_back(h.soundsAt - s.at);
                break;
            }
        }
    }
    return out;
}

void report(const char* speakerName, const char* pace, const Run& run) {
    std::size_t stepsSaid = 0, beatsSaid = 0, beatsHeard = 0, games = 0;
    for (const Mouth::Said& s : run.said) {
        if (s.kind == ToneKind::step) ++stepsSaid;
        if (isEvent(s.kind) && same(s.first, 250, 0.3)) ++beatsSaid;
    }
    std::vector<double> steps, fromScreen;
    double lastStep = 0;
    for (const Heard& h : run.heard) {
        if (!h.first) continue;
        if (h.kind == ToneKind::step) {
            steps.push_back(h.soundsAt - h.queuedAt);
            // The step is on the screen once the first sending after its tone was queued is.
            const auto shown = std::lower_bound(run.shown.begin(), run.shown.end(), h.queuedAt);
            if (shown != run.shown.end()) fromScreen.push_back(h.soundsAt - *shown);
            lastStep = std::max(lastStep, h.soundsAt);
        }
        if (isEvent(h.kind) && same(h.note, 250, 0.3)) ++beatsHeard;
    }
    const std::vector<double> rumble = eventStarts(run, 250, 0.3, true);
    games = rumble.size();
    const auto ms = [](double s) { return s * 1000.0; };
    const auto worst = [&](double freq, double ticks) {
        const std::vector<double> v = eventStarts(run, freq, ticks, false);
        return v.empty() ? -1.0 : ms(*std::max_element(v.begin(), v.end()));
    };
    std::printf(
        "%-12s %-8s steps heard %5zu of %5zu  latency ms from queueing p50 %6.1f p99 %7.1f max "
        "%7.1f; from the screen p50 %6.1f p99 %7.1f max %7.1f\n",
        speakerName, pace, steps.size(), stepsSaid, ms(percentile(steps, 0.5)),
        ms(percentile(steps, 0.99)), ms(percentile(steps, 1.0)), ms(percentile(fromScreen, 0.5)),
        ms(percentile(fromScreen, 0.99)), ms(percentile(fromScreen, 1.0)));
    std::printf(
        "%-12s %-8s event start ms (worst): rumble %7.1f  reverser %7.1f  whistle %7.1f  "
        "landing %7.1f\n",
        speakerName, pace,
        rumble.empty() ? -1.0 : ms(*std::max_element(rumble.begin(), rumble.end())), worst(900, 3),
        worst(1000, 4), worst(500, 2));
    std::printf(
        "%-12s %-8s crashes %zu, rumble beats heard %zu of %zu; last step tone %.0f ms after play "
        "ended\n",
        speakerName, pace, games, beatsHeard, beatsSaid,
        lastStep > run.playEnded ? ms(lastStep - run.playEnded) : 0.0);
}

// Context switches of every thread but this one, a second, over a few seconds.
double wakeUps(double seconds) {
    const auto total = [] {
        long sum = 0;
        const std::string self = std::to_string(gettid());
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (task.path().filename() == self) continue;
            std::ifstream in(task.path() / "status");
            std::string line;
            while (std::getline(in, line)) {
                long v = 0;
                if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &v) == 1 ||
                    std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &v) == 1)
                    sum += v;
            }
        }
        return sum;
    };
    const long before = total();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return static_cast<double>(total() - before) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("zimbrook-disk-audio-" + std::to_string(getpid())))
                                 .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // The disk driver sleeps this long per 10.7 ms buffer: a shade slower than a real device,
    // so the figures err on the late side.
    setenv("SDL_DISKAUDIODELAY", "11", 1);
    setenv("ZIMBROOK_SOUND", "on", 1);

    std::printf(
        "Sound latency on SDL's disk driver (%.0f s at the default pace, %.0f s at pace 0)\n",
        24 * scale, 12 * scale);
    for (const bool paceZero : {false, true}) {
        const double seconds = (paceZero ? 12 : 24) * scale;
        const char* pace = paceZero ? "pace 0" : "default";
        {
            Ear ear;
            RingSpeaker ring(ear);
            if (!ring.active()) {
                std::printf("no disk audio driver\n");
                return 1;
            }
            report("ring (old)", pace, play(ring, ear, paceZero, seconds, [&] { ring.drain(); }));
        }
        {
            Ear ear;
            SdlSpeaker::Options options;
            options.onNote = [&](const ToneQueue::Taken& t, double at) {
                ear.hear({t.queuedAt, at, t.note, t.kind, t.startsSound});
            };
            SdlSpeaker speaker(options);
            report("queue (new)", pace,
                   play(speaker, ear, paceZero, seconds, [&] { speaker.drain(); }));
        }
    }
    std::remove(file.c_str());

    // Wake-ups of the audio threads once a sound has played and the game waits at the menu.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("Audio wake-ups a second while idle (SDL dummy driver, 3 s after one sound):\n");
    {
        Ear ear;
        RingSpeaker ring(ear);
        ring.tone(440, 1, ToneKind::crash);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::printf("  ring (old), sound on:  %.1f\n", wakeUps(3));
    }
    {
        SdlSpeaker speaker;
        speaker.tone(440, 1, ToneKind::crash);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::printf("  queue (new), sound on: %.1f\n", wakeUps(3));
    }
    {
        setenv("ZIMBROOK_SOUND", "off", 1);
        SdlSpeaker speaker;
        speaker.tone(440, 1, ToneKind::crash);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::printf("  sound off:             %.1f\n", wakeUps(3));
    }
    return 0;
}
