// The colour settings and monitor type every screen draws with.
#pragma once

#include <cstdint>

#include "platform/table.h"

namespace zimbrook {

// The answer to the colour-monitor question; a monochrome one draws the effects plain and
// offers only black and white.
enum class MonitorType : std::uint8_t { unanswered, colour, monochrome };

// A foreground and a background colour.
struct ColourPair {
    int fg = 0;
    int bg = 0;
    bool operator==(const ColourPair&) const = default;
};

// Which colour of a pair.
enum class ColourPart : std::uint8_t { foreground, background };

struct Settings {
    int trackColour = 15;
    int backgroundColour = 1;
    // Entries 1-3 the trains' pairs, 4 the track and screen. Until the colour file is read the
    // trains share the screen colours, so one that cannot be read never leaves a train drawn
    // black on black.
    Table<ColourPair, 4> colourTable = screenColoursForAll();
    int highlightForeground = 1;
    int highlightBackground = 14;
    int effectBackground = 12;
    MonitorType monitorType = MonitorType::unanswered;
    bool monitorAsked = false;

    int trainForeground(int t) const { return colourTable[t].fg; }
    int trainBackground(int t) const { return colourTable[t].bg; }

  private:
    static Table<ColourPair, 4> screenColoursForAll() {
        Table<ColourPair, 4> table;
        table.fill({15, 1});
        return table;
    }
};

}  // namespace zimbrook
