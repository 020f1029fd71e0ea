// The key decoder driven by byte streams and virtual time: Alt chords, the escape delay,
// split and unknown sequences, the keypad, UTF-8.
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

// Bytes read at a time; no bytes: the back end woke at that time and read nothing.
struct Arrival {
    // Seconds of virtual time; the tests never wait on a real clock.
    double at;
    std::string bytes;
};

// Every key byte decoded once the stream has long ended.
std::vector<int> decoded(const std::vector<Arrival>& arrivals, double delay = defaultEscapeDelay) {
    // Feeds the arrivals in order, then drains the decoder. The list must not be empty, since its
    // last time is used to end the stream.
    KeyDecoder d(builtInSequences(), delay);
    for (const Arrival& a : arrivals) {
        if (a.bytes.empty())
            d.expire(a.at);
        else
            d.feed(a.bytes, a.at);
    }
    // A minute is far beyond the longest escape delay of one second, so an Esc or a partial
    // sequence still pending is settled here.
    d.expire(arrivals.back().at + 60);
    std::vector<int> out;
    while (const auto b = d.next()) out.push_back(*b);
    // Once everything is settled no wait may remain, or a back end would go on waking for nothing.
    EXPECT_FALSE(d.deadline());
    return out;
}

// The second byte of an Alt chord, after a 0. The tests expect the same pair for letters, arrows
// and Esc alike, so the decoder does not tell which key went with Alt.
constexpr int alt = scan::altChord;

TEST(KeyDecoder, EscapeAltChordsAndTheDelay) {
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<int> keys;
        double delay = defaultEscapeDelay;
    };
    // Keys without a character come out as 0 and a code. With the default delay of 0.025, y at
    // 0.02 joins the Esc into a chord, while y at 0.2 gives 27 and 'y' even though no expire came
    // between: feed has to compare times itself. Alt on é must take both of its bytes, so that
    // only z is left as a key.
    const Case cases[] = {
        {"Esc alone", {{0, "\x1b"}}, {27}},
        {"Esc y together (Alt+Y)", {{0, "\x1by"}}, {0, alt}},
        {"y within the delay", {{0, "\x1b"}, {0.02, "y"}}, {0, alt}},
        {"y after the delay, the wait woke at its end",
         {{0, "\x1b"}, {0.025, ""}, {0.03, "y"}},
         {27, 'y'}},
        {"y after the delay, read late", {{0, "\x1b"}, {0.2, "y"}}, {27, 'y'}},
        {"Esc Esc alone (Alt+Esc)", {{0, "\x1b\x1b"}}, {0, alt}},
        {"Esc, then Esc after the delay", {{0, "\x1b"}, {0.025, ""}, {0.5, "\x1b"}}, {27, 27}},
        {"Alt on an arrow", {{0, "\x1b\x1b[A"}}, {0, alt}},
        {"Alt on a UTF-8 letter, then a key", {{0, "\x1b\xc3\xa9z"}}, {0, alt, 'z'}},
        {"Alt+[ and Alt+O", {{0, "\x1b["}, {1, ""}, {2, "\x1bO"}}, {0, alt, 0, alt}},
        {"ESCDELAY 100: arrow bytes 60 ms apart",
         {{0, "\x1b"}, {0.06, "["}, {0.12, "A"}},
         {0, 72},
         0.1},
        {"ESCDELAY 100: Esc answers at 100 ms",
         {{0, "\x1b"}, {0.099, ""}, {0.1, ""}, {0.2, "y"}},
         {27, 'y'},
         0.1},
        {"ESCDELAY 0: Esc y in one read is still Alt+Y",
         {{0, "\x1by"}, {0, "\x1b"}, {0, "y"}},
         {0, alt, 27, 'y'},
         0},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded(c.arrivals, c.delay), c.keys) << c.name;
}

TEST(KeyDecoder, SequencesWholeSplitUnknownAndFromTheKeypad) {
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<int> keys;
    };
    // Unlike a late y, a late "[A" read in one piece still completes the arrow, even 0.3 seconds
    // after its Esc. The halves of a letter may lie further apart, as the escape delay does not
    // govern them. An unknown sequence is dropped up to its final byte, so "\x1b[1;5A" leaves no
    // stray characters. A carriage return or a new Esc cuts a sequence short and is then handled
    // itself.
    const Case cases[] = {
        {"arrows in cursor and application mode",
         {{0, "\x1b[A\x1bOB\x1b[C\x1bOD"}},
         {0, 72, 0, 80, 0, 77, 0, 75}},
        {"an arrow split across reads", {{0, "\x1b"}, {0.001, "["}, {0.002, "A"}}, {0, 72}},
        {"an arrow read late after its Esc", {{0, "\x1b"}, {0.3, "[A"}}, {0, 72}},
        {"a letter split across reads", {{0, "\xc3"}, {0.5, "\xa9"}}, {130}},
        {"function keys of xterm, VT220 and the console",
         {{0, "\x1bOP\x1b[12~\x1b[[C\x1bOS\x1b[15~\x1b[21~"}},
         {0, 59, 0, 60, 0, 61, 0, 62, 0, 63, 0, 68}},
        {"editing keys",
         {{0, "\x1b[3~\x1b[2~\x1b[H\x1b[1~\x1b[4~\x1bOF\x1b[5~\x1b[6~"}},
         {0, 83, 0, 82, 0, 71, 0, 71, 0, 79, 0, 79, 0, 73, 0, 81}},
        {"keypad in application mode gives what it shows",
         {{0, "\x1bOp\x1bOu\x1bOy\x1bOM\x1bOj\x1bOk\x1bOm\x1bOo\x1bOn"}},
         {'0', '5', '9', 13, '*', '+', '-', '/', '.'}},
        {"keypad in cursor mode sends its characters",
         {{0, "58\r*+/"}},
         {'5', '8', 13, '*', '+', '/'}},
        {"keypad centre with Num Lock off", {{0, "\x1b[E\x1bOE\x1b[G"}}, {}},
        {"unknown sequences give nothing, and what follows counts",
         {{0, "\x1b[1;5A\x1b[Z\x1bOz\x1b[200~x"}},
         {'x'}},
        {"an endless sequence is swallowed to its end",
         {{0, "\x1b[" + std::string(500, '1') + "~q"}},
         {'q'}},
        {"a byte no sequence holds ends one", {{0, "\x1b[1\rn"}}, {13, 'n'}},
        {"Esc inside a sequence starts another", {{0, "\x1b[1\x1b"}}, {27}},
    };
    for (const Case& c : cases) EXPECT_EQ(decoded(c.arrivals), c.keys) << c.name;
}

// A sequence that never ends is not kept whole: a storm of it costs no memory.
TEST(KeyDecoder, AnEndlessSequenceIsHeldNoLongerThanAKey) {
    KeyDecoder d(builtInSequences());
    d.feed("\x1b[", 0);
    std::size_t most = 0;
    for (int k = 0; k < 1000; ++k) {
        d.feed(std::string(100, '1'), 0);
        // Measured after every read, as the peak matters and not just the final value.
        most = std::max(most, d.held());
    }
    // By now 100,000 digits have gone in, so the decoder must discard them while remembering that
    // it is still inside a sequence.
    EXPECT_LE(most, 32u);
    d.feed("~q", 0);
    // The q is decoded but not yet fetched, so held() counts only undecided bytes and not waiting
    // keys.
    EXPECT_EQ(d.held(), 0u);
    EXPECT_EQ(d.next(), std::optional<std::uint8_t>('q'));
    EXPECT_FALSE(d.next());
}

TEST(KeyDecoder, APendingEscHasADeadlineAndNothingElseDoes) {
    KeyDecoder d(builtInSequences(), 0.025);
    EXPECT_FALSE(d.deadline());
    d.feed("\x1b", 10.0);
    EXPECT_DOUBLE_EQ(*d.deadline(), 10.025);
    d.expire(10.02);
    EXPECT_FALSE(d.hasKey()) << "not before the delay has run out";
    d.feed("[", 10.02);
    // Each byte restarts the delay: 10.02 + 0.025 gives 10.045, not the 10.025 set by the Esc. The
    // A at 10.03 then completes the arrow and clears the deadline.
    EXPECT_DOUBLE_EQ(*d.deadline(), 10.045) << "counted from the latest byte";
    d.feed("A", 10.03);
    EXPECT_FALSE(d.deadline());
    EXPECT_EQ(d.next(), std::optional<std::uint8_t>(0));
    EXPECT_EQ(d.next(), std::optional<std::uint8_t>(72));
    EXPECT_FALSE(d.next());
}

TEST(KeyDecoder, TheFirstOfTwoSequencesWithTheSameBytesCounts) {
    // The extra entry goes in ahead of the built-in one for the same bytes. Up then gives F1's 59
    // in place of 72, while Down, which has no rival, still gives 80.
    std::vector<KeySequence> table = {{"\x1b[A", key(scan::f1)}};
    for (const KeySequence& s : builtInSequences()) table.push_back(s);
    KeyDecoder d(table);
    d.feed("\x1b[A\x1b[B", 0);
    std::vector<int> out;
    while (const auto b = d.next()) out.push_back(*b);
    EXPECT_EQ(out, (std::vector<int>{0, 59, 0, 80}));
}

TEST(KeyDecoder, TypedCharactersBecomeCp437Codes) {
    struct Case {
        std::string bytes;
        std::vector<int> keys;
        bool utf8 = true;
    };
    // Line feed and carriage return both give 13, and both backspace codes give 8. A NUL byte
    // gives nothing, since a 0 in the output announces a two-byte key. The overlong forms C0 9B
    // and E0 80 9B would work out as 27 and must not pass for an Esc. In a broken character only
    // the bad bytes are lost: the x after C3 survives.
    const Case cases[] = {
        {"aQ~", {'a', 'Q', '~'}},
        {"\n\r\b\x7f\x19", {13, 13, 8, 8, 25}},
        {std::string(1, '\0'), {}},
        {"\xc3\xa9\xe2\x96\x91\xc2\xa3", {130, 0xb0, 0x9c}},  // é ░ £
        {"\xe2\x82\xac\xe4\xb8\xad", {}},                     // € and a CJK letter: no code
        {"\xc0\x9b\xe0\x80\x9b", {}},                         // Esc written too long
        {"\xc3x\xa9y", {'x', 'y'}},                           // broken characters
        {"\xe9\xa3", {130, 0x9c}, false},                     // Latin-1 without UTF-8
    };
    for (const Case& c : cases) {
        KeyDecoder d(builtInSequences(), defaultEscapeDelay, c.utf8);
        d.feed(c.bytes, 0);
        std::vector<int> out;
        while (const auto b = d.next()) out.push_back(*b);
        EXPECT_EQ(out, c.keys) << c.bytes;
    }
    EXPECT_EQ(keyBytesForChar(U'é'), "\x82");
    // Character 0 yields no bytes, in line with the NUL case in the table.
    EXPECT_EQ(keyBytesForChar(0), "");
}

TEST(KeyDecoder, EscapeDelayFromTheEnvironment) {
    struct Case {
        const char* value;
        double seconds;
    };
    // The value is in milliseconds and must be a number from end to end, so "25ms" falls back to
    // the default. Above 1000 it is capped at one second, even where the digits overflow 32 or 64
    // bits. Negative numbers of whatever length give the default, not zero.
    const Case cases[] = {
        {nullptr, 0.025},
        {"", 0.025},
        {"100", 0.1},
        {"0", 0},
        {"abc", 0.025},
        {"-5", 0.025},
        {"25ms", 0.025},
        {"1000", 1},
        {"1001", 1},
        {"99999999", 1},
        {"2147483648", 1},
        {"99999999999999", 1},
        {"99999999999999999999999", 1},
        {"-99999999999999999999999", 0.025},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(escapeDelayFrom(c.value), c.seconds) << (c.value ? c.value : "unset");
}

}  // namespace
}  // namespace zimbrook
