// The byte-stream key decoder: the built-in sequence table, UTF-8, and the escape delay.
#include "platform/keys/key_decoder.h"

#include <cerrno>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/keys/keys.h"

namespace zimbrook {
namespace {

constexpr std::uint8_t esc = keys::escape;
// Longer than any key's sequence; an endless CSI sequence is swallowed without being kept.
constexpr std::size_t longestSequence = 32;

// CSI and SS3, the two forms every terminal's key sequences take.
bool isControlSequenceStart(std::uint8_t b) {
    return b == '[' || b == 'O';
}

// A CSI sequence ends with a byte from @ to ~; its other bytes are digits, ; and the like.
bool endsCsi(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
bool insideCsi(std::uint8_t b) {
    return b >= 0x20 && b <= 0x3F;
}

}  // namespace

std::vector<KeySequence> builtInSequences() {
    const std::string none;
    std::vector<KeySequence> table = {
        // Cursor keys, in cursor mode and in application mode.
        {"\x1b[A", key(scan::up)},
        {"\x1bOA", key(scan::up)},
        {"\x1b[B", key(scan::down)},
        {"\x1bOB", key(scan::down)},
        {"\x1b[C", key(scan::right)},
        {"\x1bOC", key(scan::right)},
        {"\x1b[D", key(scan::left)},
        {"\x1bOD", key(scan::left)},
        // Editing keys: xterm, VT220 and rxvt forms.
        {"\x1b[H", key(scan::home)},
        {"\x1bOH", key(scan::home)},
        {"\x1b[1~", key(scan::home)},
        {"\x1b[7~", key(scan::home)},
        {"\x1b[F", key(scan::end)},
        {"\x1bOF", key(scan::end)},
        {"\x1b[4~", key(scan::end)},
        {"\x1b[8~", key(scan::end)},
        {"\x1b[2~", key(scan::insert)},
        {"\x1b[3~", key(scan::del)},
        {"\x1b[5~", key(scan::pageUp)},
        {"\x1b[6~", key(scan::pageDown)},
        // Function keys: xterm, VT220 and the Linux console.
        {"\x1bOP", key(scan::f1)},
        {"\x1bOQ", key(scan::f2)},
        {"\x1bOR", key(scan::f3)},
        {"\x1bOS", key(scan::f4)},
        {"\x1b[11~", key(scan::f1)},
        {"\x1b[12~", key(scan::f2)},
        {"\x1b[13~", key(scan::f3)},
        {"\x1b[14~", key(scan::f4)},
        {"\x1b[[A", key(scan::f1)},
        {"\x1b[[B", key(scan::f2)},
        {"\x1b[[C", key(scan::f3)},
        {"\x1b[[D", key(scan::f4)},
        {"\x1b[[E", key(scan::f5)},
        {"\x1b[15~", key(scan::f5)},
        {"\x1b[17~", key(scan::f6)},
        {"\x1b[18~", key(scan::f7)},
        {"\x1b[19~", key(scan::f8)},
        {"\x1b[20~", key(scan::f9)},
        {"\x1b[21~", key(scan::f10)},
        // The keypad's own keys in application mode give what they show; its centre key
        // with Num Lock off gives nothing.
        {"\x1bOM", "\r"},
        {"\x1bOj", "*"},
        {"\x1bOk", "+"},
        {"\x1bOl", ","},
        {"\x1bOm", "-"},
        {"\x1bOn", "."},
        {"\x1bOo", "/"},
        {"\x1bOX", "="},
        {"\x1bOE", none},
        {"\x1b[E", none},
        {"\x1b[G", none},
    };
    for (char digit = '0'; digit <= '9'; ++digit)
        table.push_back(
            {std::string("\x1bO") + static_cast<char>('p' + (digit - '0')), std::string(1, digit)});
    return table;
}

std::string keyBytesForChar(char32_t ch) {
    if (ch == 10 || ch == 13) return "\r";
    if (ch == 8 || ch == 127) return "\b";
    // 0 would read as the start of an extended key.
    if (ch == 0) return {};
    if (ch < 127) return std::string(1, static_cast<char>(ch));
    const std::optional<std::uint8_t> code = unicodeToCp437(ch);
    if (!code || *code == 0) return {};
    return std::string(1, static_cast<char>(*code));
}

double escapeDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') return defaultEscapeDelay;
    char* end = nullptr;
    errno = 0;
    const long long ms = std::strtoll(value, &end, 10);
    if (*end != '\0' || ms < 0) return defaultEscapeDelay;
    // Too large to hold (ERANGE) is past the cap as well.
    if (errno == ERANGE || ms > maxEscapeDelayMs) return maxEscapeDelayMs / 1000.0;
    return static_cast<double>(ms) / 1000.0;
}

KeyDecoder::KeyDecoder(const std::vector<KeySequence>& sequences, double escapeDelay, bool utf8)
    : delay_(escapeDelay), utf8_(utf8) {
    for (const KeySequence& s : sequences)
        if (s.bytes.size() >= 2 && s.bytes[0] == char(esc)) table_.emplace(s.bytes, s.key);
}

void KeyDecoder::feed(std::string_view bytes, double now) {
    // Bytes that were waiting unread when the delay ran out: a pending Esc still takes the
    // first of them if it continues a sequence, else it settles before them.
    if (!pending_.empty() && !bytes.empty() && now >= lastByteAt_ + delay_ &&
        !continues(static_cast<std::uint8_t>(bytes[0])))
        settle();
    for (const char c : bytes) take(static_cast<std::uint8_t>(c), now);
}

void KeyDecoder::expire(double now) {
    if (!pending_.empty() && now >= lastByteAt_ + delay_) settle();
}

std::optional<double> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByteAt_ + delay_;
}

std::optional<std::uint8_t> KeyDecoder::next() {
    if (out_.empty()) return std::nullopt;
    const std::uint8_t b = out_.front();
    out_.pop_front();
    return b;
}

void KeyDecoder::take(std::uint8_t b, double now) {
    if (!pending_.empty()) {
        lastByteAt_ = now;
        takeInSequence(b);
        return;
    }
    if (b == esc) {
        continuationBytes_ = 0;  // an unfinished character is dropped
        dropCharacter_ = false;
        pending_.assign(1, char(esc));
        lastByteAt_ = now;
        return;
    }
    takePlain(b);
}

// b came within the delay of the pending sequence's last byte.
void KeyDecoder::takeInSequence(std::uint8_t b) {
    const std::string bytes = pending_ + static_cast<char>(b);
    if (fitsTable(bytes)) {
        pending_ = bytes;
        const auto exact = table_.find(pending_);
        if (exact == table_.end()) return;
        const auto after = std::next(exact);
        const bool longerOneFits = after != table_.end() && after->first.starts_with(pending_);
        if (!longerOneFits) finish(exact->second);
        return;
    }
    if (pending_.size() == 1) {
        if (b == esc) {
            // Esc Esc: the first one is Alt on whatever the second one starts.
            altPrefix_ = true;
            return;
        }
        if (isControlSequenceStart(b)) {
            pending_ = bytes;
            return;
        }
        // Esc and any other byte: Alt on that key, which is dropped whole, UTF-8 and all.
        finish(key(scan::altChord));
        dropCharacter_ = true;
        takePlain(b);
        dropCharacter_ = continuationBytes_ > 0;
        return;
    }
    if (pending_[1] == 'O') {
        finish({});  // an SS3 key the table does not know
        return;
    }
    // A CSI sequence the table does not know runs to its final byte and gives nothing; a
    // byte that cannot stand in one ends it and counts on its own.
    if (endsCsi(b)) {
        finish({});
        return;
    }
    if (insideCsi(b)) {
        if (bytes.size() <= longestSequence) pending_ = bytes;
        return;
    }
    finish({});
    if (b == esc) {
        pending_.assign(1, char(esc));
        return;
    }
    takePlain(b);
}

void KeyDecoder::takePlain(std::uint8_t b) {
    if (!utf8_) {
        // Without UTF-8 a byte is a Latin-1 character.
        const std::string k = keyBytesForChar(b);
        if (!dropCharacter_) emit(k);
        return;
    }
    if (continuationBytes_ > 0) {
        if ((b & 0xC0) == 0x80) {
            partial_ = (partial_ << 6) | (b & 0x3F);
            if (--continuationBytes_ > 0) return;
            const bool drop = dropCharacter_ || partial_ < minimum_;
            dropCharacter_ = false;
            if (!drop) emit(keyBytesForChar(partial_));
            return;
        }
        continuationBytes_ = 0;  // a broken character is dropped; b starts afresh
        dropCharacter_ = false;
    }
    if (b < 0x80) {
        if (!dropCharacter_) emit(keyBytesForChar(b));
        return;
    }
    if ((b & 0xE0) == 0xC0) {
        partial_ = b & 0x1F, continuationBytes_ = 1, minimum_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        partial_ = b & 0x0F, continuationBytes_ = 2, minimum_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        partial_ = b & 0x07, continuationBytes_ = 3, minimum_ = 0x10000;
    }
    // Any other byte stands in no character and is dropped.
}

// The delay ran out on the pending sequence.
void KeyDecoder::settle() {
    if (pending_.size() == 1) {
        finish(std::string(1, char(esc)));
        return;
    }
    const auto exact = table_.find(pending_);
    if (exact != table_.end()) {
        finish(exact->second);
        return;
    }
    // Esc and one byte is an Alt chord; anything longer, an unfinished sequence.
    finish(pending_.size() == 2 ? key(scan::altChord) : std::string());
}

void KeyDecoder::finish(const std::string& k) {
    if (!k.empty()) emit(altPrefix_ ? key(scan::altChord) : k);
    pending_.clear();
    altPrefix_ = false;
}

bool KeyDecoder::fitsTable(const std::string& bytes) const {
    const auto it = table_.lower_bound(bytes);
    return it != table_.end() && it->first.starts_with(bytes);
}

// Whether b, come late, still belongs to the pending sequence.
bool KeyDecoder::continues(std::uint8_t b) const {
    if (pending_.size() > 1) return true;
    return isControlSequenceStart(b) || fitsTable(pending_ + static_cast<char>(b));
}

void KeyDecoder::emit(const std::string& k) {
    for (const char c : k) out_.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace zimbrook
