// Support for tests: temporary play directories, the headless game, layout pictures.
#include "support/test_game.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/files/play_directory.h"

namespace zimbrook::testing {

namespace fs = std::filesystem;

// The process id and the counter keep names apart between and within test processes. The random
// part covers a directory left behind by an earlier process with the same id.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = fs::temp_directory_path() /
                         ("zimbrook-test-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // False means either that the name is taken or that creation failed. An existing directory
        // is therefore never adopted, and a lasting error surfaces only after 100 tries.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away the directory's permissions, and without them its entries could
    // not be removed. The error code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // An absent file leaves the stream failed, so the first iterator already equals the end one
    // and the string is empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& name) const {
    return fs::exists(path_ / name);
}

TestGame::TestGame() = default;

void TestGame::copyDefaultData() const {
    const fs::path data = fs::path(ZIMBROOK_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("KORVA", 0) == 0 && isGameDataName(name))
            fs::copy_file(entry.path(), dir.path() / name, fs::copy_options::overwrite_existing);
    }
}

std::string toCp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // Decoding moves i past the whole character, which is why the loop header has no
        // increment.
        const char32_t ch = decodeUtf8(utf8, i);
        const auto code = unicodeToCp437(ch);
        out += static_cast<char>(code ? *code : '?');
    }
    return out;
}

std::string fromCp437(std::string_view codes) {
    std::string out;
    // Where char is signed, codes from 128 up would be negative indexes without the cast.
    for (const char c : codes) appendUtf8(cp437ToUnicode[static_cast<unsigned char>(c)], out);
    return out;
}

void setLayoutPicture(Layout& layout, const std::vector<std::string>& picture, int firstRow,
                      int firstCol) {
    for (std::size_t k = 0; k < picture.size(); ++k) {
        const int r = firstRow + static_cast<int>(k);
        if (r < 1 || r > layoutRowCount) throw std::out_of_range("picture row off the layout");
        // Converting first gives one byte per cell, so j counts columns: with firstCol 5, the
        // third glyph lands in column 7 even after multi-byte characters.
        const std::string codes = toCp437(picture[k]);
        for (std::size_t j = 0; j < codes.size(); ++j) {
            const int c = firstCol + static_cast<int>(j);
            if (c < 1 || c > layoutColCount)
                throw std::out_of_range("picture column off the layout");
            auto code = static_cast<std::uint8_t>(codes[j]);
            // A drawn space becomes open ground, while cells beyond the string's end are not
            // written.
            if (code == ' ') code = openGround;
            layout.setCode(r, c, code);
        }
    }
}

}  // namespace zimbrook::testing
