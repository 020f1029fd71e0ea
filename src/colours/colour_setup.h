// Colour set-up: the colour menu, the picker and saving the colour file.
#pragma once

#include <cstdint>
#include <string>

namespace zimbrook {
class Console;
class Files;
struct ScreenContext;
struct Settings;

// The eight settings with swatches; returns after saving the colour file.
void colourMenu(ScreenContext& game);
// Lets the player pick a colour for colourTable[kind][entry]; returns the last pick.
int colourPicker(Console& console, Settings& settings, const std::string& title,
                 std::uint8_t swatchChar, int current, int entry, int kind);
// Writes the four records of KORVACLR (file 1).
void saveColours(Files& files, const Settings& settings);

}  // namespace zimbrook
