// The browser back end's speaker: hands each tone to the page's audio scheduler.
#include "platform/web/web_speaker.h"

#include <emscripten.h>

EM_JS(void, zbTone, (double freq, double seconds), { Module.zimbrookBackend.tone(freq, seconds); });

namespace zimbrook {

void WebSpeaker::tone(double freq, double ticks) {
    if (!(ticks > 0)) return;
    zbTone(freq, ticks / ticksPerSecond);
}

}  // namespace zimbrook
