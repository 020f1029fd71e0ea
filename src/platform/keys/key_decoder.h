// Bytes a terminal sends turned into the game's key bytes: escape sequences, Alt chords, the
// escape delay and UTF-8. Time comes in from outside, so any back end (and a test) can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/waiting_keys.h"

namespace zimbrook {

// A terminal's bytes for one key and the key bytes the game gets for it ("" = none).
struct KeySequence {
    std::string bytes;
    std::string key;
};

// The cursor, editing, function and keypad keys of xterm, VT220, rxvt and the Linux console,
// in both cursor and keypad modes.
std::vector<KeySequence> builtInSequences();

// The key bytes for a typed character: its CP437 code, with the line-end, backspace and
// escape conventions of the PC keyboard; empty when CP437 has no such character.
std::string keyBytesForChar(char32_t ch);

inline constexpr double defaultEscapeDelay = 0.025;
// The longest escape delay: past it a player pressing Esc again would make an Alt chord of the
// two presses, so a lone Esc would never count.
inline constexpr long long maxEscapeDelayMs = 1000;
// ESCDELAY's value, in milliseconds as terminals count it, as seconds; unset or not a number
// gives the default, and any value above a second (however large) counts as a second.
double escapeDelayFrom(const char* value);

// An Esc starts a sequence. Bytes that follow it within the escape delay (counted from the
// byte before) make one key with it: a sequence of the table gives its key, any other
// control sequence nothing, and any other byte an Alt chord (scan::altChord). An Esc that
// nothing follows within the delay is the Escape key. Bytes that reach the decoder only
// after the delay ran out, because nobody read them in time, still complete a sequence they
// fit; any other byte finds the Esc already settled.
class KeyDecoder {
  public:
    // Where two sequences have the same bytes, the first one given counts.
    explicit KeyDecoder(const std::vector<KeySequence>& sequences = builtInSequences(),
                        double escapeDelay = defaultEscapeDelay, bool utf8 = true);

    // Bytes read from the terminal at time now (seconds on a steady clock).
    void feed(std::string_view bytes, double now);
    // Settles a pending Esc whose delay has run out by now.
    void expire(double now);
    // When a pending Esc settles if no byte comes; nothing while none is pending.
    std::optional<double> deadline() const;
    // The next key byte, if one is decoded.
    std::optional<std::uint8_t> next();
    bool hasKey() const { return !out_.empty(); }
    // Key bytes decoded and not yet taken.
    std::size_t queued() const { return out_.size(); }
    // Bytes of an unfinished sequence kept; however long the sequence, no more than a key's.
    std::size_t held() const { return pending_.size(); }
    // Lets thin drop some of the decoded keys not yet taken.
    void thin(const KeyThinning& how) { thinKeyBytes(out_, how); }
    double escapeDelay() const { return delay_; }

  private:
    void take(std::uint8_t b, double now);
    void takeInSequence(std::uint8_t b);
    void takePlain(std::uint8_t b);
    void settle();
    void finish(const std::string& key);
    bool fitsTable(const std::string& bytes) const;
    bool continues(std::uint8_t b) const;
    void emit(const std::string& key);

    std::map<std::string, std::string> table_;
    double delay_;
    bool utf8_;
    std::string pending_;     // an escape sequence so far, Esc first
    bool altPrefix_ = false;  // an Esc came before the pending one: the key is an Alt chord
    double lastByteAt_ = 0;
    char32_t partial_ = 0;  // a UTF-8 character so far
    int continuationBytes_ = 0;
    char32_t minimum_ = 0;        // the least code point its length may encode
    bool dropCharacter_ = false;  // the character being decoded belongs to an Alt chord
    std::deque<std::uint8_t> out_;
};

}  // namespace zimbrook
