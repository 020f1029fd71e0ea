// DOS file names: the rules a name can break, case-blind comparison, and "*"/"?" wildcards.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zimbrook {

// The rules a name without its extension can break. The screens that take a name each refuse
// their own selection of them, with their own messages, so each is told apart.
enum class NameRule : std::uint8_t {
    empty,
    tooLong,        // more than 8 characters
    period,         // a period after the first character
    leadingPeriod,  // a period as the first character
    blank,          // a blank after the first character
    leadingBlank,   // a blank as the first character
    slash,
    backSlash,
    colon,     // a drive
    wildcard,  // "*" or "?"
    control,   // a control character or DEL
    reserved,  // '"', '<', '>' or '|', which DOS keeps for itself
    notAscii,  // a byte above 127
};

// Every rule one name breaks.
class NameFaults {
  public:
    void add(NameRule rule) { bits_ |= bit(rule); }
    bool has(NameRule rule) const { return (bits_ & bit(rule)) != 0; }
    bool hasAny(std::initializer_list<NameRule> rules) const {
        for (const NameRule rule : rules)
            if (has(rule)) return true;
        return false;
    }
    bool none() const { return bits_ == 0; }

  private:
    static std::uint16_t bit(NameRule rule) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(rule));
    }
    std::uint16_t bits_ = 0;
};

// The rules a base name (what a player types, without ".TRK" or ".CAR") breaks; none for a
// plain DOS base name.
NameFaults nameFaults(std::string_view name);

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
