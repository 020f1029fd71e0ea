// Key bytes from what the page's terminal sends for typed keys.
#pragma once

#include <string>
#include <string_view>

namespace zimbrook {

// The DOS key bytes for one burst of terminal input (UTF-8 text and escape sequences). The
// page hands over each key event whole, so an Escape left at the end is the Escape key.
std::string decodeTypedKeys(std::string_view typed);

}  // namespace zimbrook
