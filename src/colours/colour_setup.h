// Colour set-up: the colour menu, the picker and saving the colour file.
#pragma once

#include <cstdint>
#include <string>

#include "colours/settings.h"

namespace zimbrook {
class Console;
class Files;
struct ScreenContext;

// The eight settings with swatches; returns after saving the colour file.
void colourMenu(ScreenContext& game);
// Lets the player pick the given colour of colourTable[entry]; returns the last pick.
int colourPicker(Console& console, Settings& settings, const std::string& title,
                 std::uint8_t swatchChar, int current, int entry, ColourPart part);
// Writes the four records of KORVACLR (file 1).
void saveColours(Files& files, const Settings& settings);

}  // namespace zimbrook
