// The browser back end's display: the screen model drawn in the page's terminal as ANSI text,
// keys read back from it as DOS key bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/display.h"
#include "platform/keys/key_decoder.h"
#include "platform/screen.h"

namespace zimbrook {

// The ANSI text that turns the terminal showing `shown` into one showing `next`: only the
// changed cells, then the cursor. Without `shown` it clears and draws everything. pen holds
// the colours the terminal was left in, from one call to the next.
std::string ansiChanges(const Screen* shown, const Screen& next, std::optional<Cell>& pen);

class WebDisplay final : public Display {
  public:
    WebDisplay();
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;
    // Keeps the screen; the page draws it at its next animation frame.
    void present(const Screen& screen) override;
    std::optional<std::uint8_t> pollByte() override;
    // Sleeps until the page delivers a key, so that an idle menu costs no CPU.
    std::uint8_t waitByte() override;
    void setKeyThinning(KeyThinning thin) override { thinning_ = std::move(thin); }

    // What the terminal must write for this animation frame; empty when nothing changed.
    const std::string& frame();

    // Figures for the page's measurements.
    long frames = 0;
    long long bytesSent = 0;

  private:
    void takeTypedKeys();

    Screen latest_;
    Screen shown_;
    bool hasLatest_ = false;
    bool hasShown_ = false;
    bool changed_ = false;
    std::optional<Cell> pen_;
    std::string frameText_;
    KeyDecoder decoder_;
    std::deque<std::uint8_t> keys_;
    KeyThinning thinning_;
};

}  // namespace zimbrook
