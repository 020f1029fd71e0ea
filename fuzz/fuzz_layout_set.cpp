// Fuzzes a layout set as the command line's import and the web page take it: checked, then
// unpacked into an empty play directory; whatever is accepted writes only its four files and
// packs again into a set that is accepted with the same name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "layouts/layout_set.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "support/test_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zimbrook;
    static const testing::TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove_all(entry.path());
    const std::string_view set(reinterpret_cast<const char*>(data), size);
    Files files(dir.path());
    std::string name;
    try {
        const LayoutSetCheck check = checkLayoutSet(files, set);
        name = unpackLayoutSet(files, set);
        if (name != check.layoutName || check.replaces) std::abort();
    } catch (const LayoutSetError&) {
        if (!std::filesystem::is_empty(dir.path())) std::abort();
        return 0;
    }
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    if (entries != 4 || completeLayouts(files).size() != 1) std::abort();
    const std::string again = packLayoutSet(files, name);
    if (checkLayoutSet(files, again).layoutName != name) std::abort();
    return 0;
}
