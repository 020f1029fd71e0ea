// The colour file KORVACLR: four records of a foreground and a background, two 16-bit fields
// each, for trains A, B and C (records 1-3) and the track and screen (record 4).
#pragma once

#include "colours/settings.h"
#include "platform/files/files.h"

namespace zimbrook {

inline constexpr const char* colourFileName = "KORVACLR";
inline constexpr int trackRecord = 4;

// Opens the colour file as fileNo with its record layout, creating it when absent.
ScopedFile openColourFile(Files& files, int fileNo);
ColourPair readColourPair(Files& files, int fileNo, int record);
void writeColourPair(Files& files, int fileNo, int record, ColourPair pair);

}  // namespace zimbrook
