// The headless back end: scripted keys in, the screen out as text, for tests and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/keys/keys.h"
#include "platform/screen.h"

namespace zimbrook {

// Key bytes queued by a script and handed out in order, for displays that play a script.
class KeyScript {
  public:
    void type(std::string_view bytes) { keys_.insert(keys_.end(), bytes.begin(), bytes.end()); }
    std::optional<std::uint8_t> next() {
        if (keys_.empty()) return std::nullopt;
        const std::uint8_t b = keys_.front();
        keys_.pop_front();
        return b;
    }
    bool empty() const { return keys_.empty(); }
    void thin(const KeyThinning& how) { thinKeyBytes(keys_, how); }
    std::size_t size() const { return keys_.size(); }

  private:
    std::deque<std::uint8_t> keys_;
};

class HeadlessDisplay final : public Display {
  public:
    // Queues key bytes (an extended key as "\0" + scan code, see key()).
    void type(std::string_view bytes) { keys_.type(bytes); }
    void present(const Screen& screen) override;
    std::optional<std::uint8_t> pollByte() override;
    // Throws ScriptEnded when the script is used up: a run waiting for a key the test never
    // gave ends cleanly.
    std::uint8_t waitByte() override;
    // The whole script counts as typed already: it is thinned before each key is taken.
    void setKeyThinning(KeyThinning thin) override { thinning_ = std::move(thin); }

    // After this many further polls of an empty script, a poll throws ScriptEnded too
    // (negative: never), so a test can let play run a bounded number of steps.
    long pollBudget = -1;
    std::size_t pendingKeys() const { return keys_.size(); }
    long presents = 0;
    Screen shown;  // what the last present showed

  private:
    void thinScript() {
        if (thinning_) keys_.thin(thinning_);
    }
    KeyScript keys_;
    KeyThinning thinning_;
};

// The screen's rows as UTF-8 text (glyphs of CP437), rows first to last inclusive.
std::string screenText(const Screen& screen, int firstRow = 1, int lastRow = 25);
// One row's columns as UTF-8 text.
std::string rowText(const Screen& screen, int row, int firstCol = 1, int lastCol = 80);
// One row's colours as "fg/bg" hex pairs per cell ("f1" = 15 on 1), for colour snapshots.
std::string rowColours(const Screen& screen, int row, int firstCol = 1, int lastCol = 80);

}  // namespace zimbrook
