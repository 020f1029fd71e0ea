// Fuzzes the key decoder: the fuzzer's bytes arrive in chunks at odd times (each chunk led by
// a gap in milliseconds and a length), with and without UTF-8; every key that comes out must
// be whole, and nothing may stay pending once the delay has run out.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keys/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zimbrook::KeyDecoder;
    for (const bool utf8 : {true, false}) {
        KeyDecoder decoder(zimbrook::builtInSequences(), 0.025, utf8);
        double now = 0;
        std::size_t at = 0;
        bool extended = false;  // the last byte out was the 0 of an extended key
        const auto drain = [&] {
            while (const auto b = decoder.next()) extended = !extended && *b == 0;
        };
        while (at + 2 <= size) {
            now += data[at] / 1000.0;
            const std::size_t length = std::min<std::size_t>(data[at + 1] % 16, size - at - 2);
            const auto* chunk = reinterpret_cast<const char*>(data + at + 2);
            decoder.feed(std::string_view(chunk, length), now);
            if (data[at] & 1) decoder.expire(now);
            drain();
            at += 2 + length;
        }
        decoder.expire(now + 1);
        drain();
        if (decoder.deadline() || extended) std::abort();
    }
    return 0;
}
