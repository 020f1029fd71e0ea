// The browser back end's clock: a pause is a sleep the page wakes from.
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include <cmath>

namespace zimbrook {

namespace {

constexpr double frameMs = 1000.0 / 60.0;
double lastTurnMs = 0;

}  // namespace

void browserTurnTaken() {
    lastTurnMs = emscripten_get_now();
}

void giveBrowserTurnIfDue() {
    if (emscripten_get_now() - lastTurnMs < frameMs) return;
    emscripten_sleep(0);
    browserTurnTaken();
}

void WebClock::pause(double seconds) {
    if (!(seconds > 0)) return;
    emscripten_sleep(static_cast<unsigned>(std::lround(seconds * 1000.0)));
    browserTurnTaken();
}

}  // namespace zimbrook
