// Waiting key bytes split into keys for thinning and joined again.
#include "platform/keys/waiting_keys.h"

namespace zimbrook {

void thinKeyBytes(std::deque<std::uint8_t>& bytes, const KeyThinning& thin) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string k(1, static_cast<char>(bytes[i]));
        if (bytes[i] == 0 && i + 1 < bytes.size()) k += static_cast<char>(bytes[++i]);
        keys.push_back(std::move(k));
    }
    thin(keys);
    bytes.clear();
    for (const std::string& k : keys) bytes.insert(bytes.end(), k.begin(), k.end());
}

}  // namespace zimbrook
