// The console: the screen model with its print position and colours, keys, sound and time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "platform/sound/speaker.h"

namespace zimbrook {

// One display frame (60 Hz): the screen is sent at most once a frame, and no play step is
// shorter than one.
inline constexpr double frameSeconds = 1.0 / 60.0;

// Every write goes to the screen model first. The display is sent what changed at most once a
// frame: before every key wait at once; at a pause at once when a frame has passed since the
// last sending, else at the frame boundary inside the pause (a shorter pause leaves it for the
// next sending); and at a key poll only when a frame has passed.
class Console {
  public:
    Console(Display& display, Speaker& speaker, Clock& clock, RandomSource& random);

    // All cells become blanks in the current colours; the position goes to 1,1.
    void clearScreen();
    // Colours of later writes: foreground 0-31 (16-31 blink), background 0-15 (shown as 0-7);
    // an omitted one stays; out of range raises error 5.
    void setColours(std::optional<int> fg, std::optional<int> bg);
    void setColours(int fg, int bg) { setColours(std::optional<int>(fg), std::optional<int>(bg)); }
    // Moves the print position (row 1-25, column 1-80; else error 5); the cursor follows it.
    void locate(int row, int col);
    // The cursor: shown with a shape (tall block for menus and fields, thin line on the colour
    // screens) or hidden. It stands at the print position.
    void showCursor(CursorShape shape);
    void hideCursor();

    // Writes CP437 codes at the position; every byte is a glyph. Passing column 80 goes on at
    // column 1 of the next row; past row 25 the screen scrolls.
    void print(std::string_view codes);
    void print(char code) { print(std::string_view(&code, 1)); }
    // locate, then print: the way nearly every screen writes its texts.
    void printAt(int row, int col, std::string_view codes) {
        locate(row, col);
        print(codes);
    }
    void printAt(int row, int col, char code) {
        locate(row, col);
        print(code);
    }
    // Column 1 of the next row; on row 25 the screen scrolls up one row.
    void newLine();
    // The next 14-column print zone (1, 15, 29, ...), or a new line when it would not fit.
    void printZone();
    // A number as printed: sign position, digits, trailing blank (" 62 ").
    void printNumber(float value);

    // The code last written at a cell (row 1-25, column 1-80; else error 5).
    int charAt(int row, int col) const;
    const Cell& cellAt(int row, int col) const;
    int row() const { return row_; }
    int col() const { return col_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    const Screen& screen() const { return screen_; }

    // At once: "" when no key waits, one character, or "\0" + scan code for an extended key.
    std::string pollKey();
    // Waits for n key characters without echo (an extended key counts as two: 0, scan code).
    std::string waitKey(int n);
    // One key as pollKey gives it, waiting for it.
    std::string waitForKey();
    // While set, thin may drop keys typed and not yet read (see Display); empty ends it.
    void setKeyThinning(KeyThinning thin) { display_.setKeyThinning(std::move(thin)); }
    // A line typed with echo and Backspace, ended by Enter; no prompt character. Extended
    // keys are ignored. Stops taking characters at the right edge of the screen.
    std::string readLine();

    void tone(double freq, double ticks, ToneKind kind) { speaker_.tone(freq, ticks, kind); }
    void sound(std::span<const Note> notes, ToneKind kind) { speaker_.sound(notes, kind); }
    void dropStepSounds() { speaker_.dropStepSounds(); }
    // Waits the given seconds, showing the screen's changes within the pause; a pause shorter
    // than what is left of the current frame leaves them for the next sending.
    void pause(double seconds);
    // Ends a play step: pauses `delay` seconds, and at least until one frame after the
    // previous step ended, so that every step is seen and a step that moves nothing still
    // costs a frame.
    void endStep(double delay);
    double monotonicSeconds() { return clock_.monotonicSeconds(); }
    double random() { return random_.random(); }
    // Reseeds the random source from the clock.
    void seedRandom();

  private:
    void putCode(std::uint8_t code);
    void scrollUp();
    bool changed();
    void present();
    void presentWhenDue();
    std::uint8_t nextByte();

    Display& display_;
    Speaker& speaker_;
    Clock& clock_;
    RandomSource& random_;
    Screen screen_;
    int row_ = 1;
    int col_ = 1;
    int fg_ = 7;
    int bg_ = 0;
    bool cellsChanged_ = true;  // a cell was written since the last sending
    Cursor sentCursor_;
    bool sentOnce_ = false;
    double lastSent_ = 0;  // monotonic seconds of the last sending
    double stepEnd_ = 0;   // monotonic seconds at which the last play step ended
    bool stepped_ = false;
};

}  // namespace zimbrook
