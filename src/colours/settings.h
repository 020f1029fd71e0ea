// The colour settings and monitor type every screen draws with.
#pragma once

#include <array>
#include <cstdint>

namespace zimbrook {

// The answer to the colour-monitor question; a monochrome one draws the effects plain and
// offers only black and white.
enum class MonitorType : std::uint8_t { unanswered, colour, monochrome };

struct Settings {
    int trackColour = 15;
    int backgroundColour = 1;
    // colourTable[kind][entry]: kind 1 foreground, 2 background; entries 1-3 the trains,
    // 4 the track and screen. Index 0 of both unused. Until the colour file is read the
    // trains share the screen colours, so one that cannot be read never leaves a train drawn
    // black on black.
    std::array<std::array<int, 5>, 3> colourTable{{{}, {0, 15, 15, 15, 0}, {0, 1, 1, 1, 0}}};
    int highlightForeground = 1;
    int highlightBackground = 14;
    int effectBackground = 12;
    MonitorType monitorType = MonitorType::unanswered;
    bool monitorAsked = false;

    int trainForeground(int t) const { return colourTable[1][static_cast<std::size_t>(t)]; }
    int trainBackground(int t) const { return colourTable[2][static_cast<std::size_t>(t)]; }
};

}  // namespace zimbrook
