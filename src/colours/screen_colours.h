// Setting the console's colours from the settings: the normal, highlight and train colours.
#pragma once

#include "colours/settings.h"
#include "platform/console.h"

namespace zimbrook {

// The track colour on the background, as every screen writes its text.
inline void normalColours(Console& console, const Settings& s) {
    console.setColours(s.trackColour, s.backgroundColour);
}
// The colours of prompts and warnings.
inline void highlightColours(Console& console, const Settings& s) {
    console.setColours(s.highlightForeground, s.highlightBackground);
}
// Train t's (1-3) own pair.
inline void trainColours(Console& console, const Settings& s, int t) {
    console.setColours(s.trainForeground(t), s.trainBackground(t));
}

}  // namespace zimbrook
