// DOS file names: which names are plain, case-blind comparison, and "*"/"?" wildcards.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zimbrook {

// Whether a name is a plain DOS name (1-8 characters, optionally "." and up to 3 more; no
// path separator, drive colon, wildcard, control character or blank). Only such names ever
// reach the file system.
bool isPlainDosName(std::string_view name);

// ASCII letters in upper case; other bytes unchanged.
std::string upperCase(std::string_view s);
bool sameIgnoringCase(std::string_view a, std::string_view b);

// "NAME." and "NAME" are the same DOS name.
std::string_view withoutEmptyExtension(std::string_view name);
// The base name and the extension (without the dot).
std::pair<std::string_view, std::string_view> splitName(std::string_view name);

// Whether name matches a DOS pattern such as "*.TRK" or "KORVA?.CAR", ignoring case; the
// wildcards act within the base name and within the extension separately.
bool patternMatches(std::string_view pattern, std::string_view name);

}  // namespace zimbrook
