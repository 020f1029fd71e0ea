// A pseudo-terminal of a given size for driving TerminalDisplay in tests and benchmarks:
// everything the display sends is collected, keys are typed into it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/terminal/terminal_display.h"

namespace zimbrook::testing {

class PtyTerminal {
  public:
    PtyTerminal(int rows, int cols) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0) throw std::runtime_error("cannot open the pseudo-terminal");
        in_ = ::fdopen(slave, "r");
        out_ = ::fdopen(::dup(slave), "w");
        resize(rows, cols);
        reader_ = std::thread([this] { drain(); });
    }
    ~PtyTerminal() {
        hangUp();
        std::fclose(in_);
        std::fclose(out_);
    }
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    std::FILE* in() const { return in_; }
    std::FILE* out() const { return out_; }

    // Sets the window size; the caller raises SIGWINCH, as the kernel would for the
    // foreground process of a real terminal.
    void resize(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    // The far end goes away, as when the terminal emulator is closed.
    void hangUp() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // What a player types.
    void type(std::string_view bytes) {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot type into the pseudo-terminal");
        }
    }
    // Waits until the display has sent nothing for a moment, then returns the byte count.
    std::size_t settle() {
        std::size_t before = count_.load();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::size_t now = count_.load();
            if (now == before) return now;
            before = now;
        }
    }
    std::size_t bytes() const { return count_.load(); }
    std::string received() {
        settle();
        const std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    void keepText(bool keep) { keep_ = keep; }
    // Waits until count bytes have arrived in all, then hands over what was kept and forgets
    // it (for benchmarks that replay every sending).
    std::string takeWhenReceived(std::size_t count) {
        while (count_.load() < count) std::this_thread::sleep_for(std::chrono::microseconds(20));
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(text_, std::string());
    }

  private:
    void drain() {
        char buffer[65536];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            if (keep_) {
                const std::lock_guard<std::mutex> lock(mutex_);
                text_.append(buffer, static_cast<std::size_t>(n));
            }
            count_ += static_cast<std::size_t>(n);  // after the text, for takeWhenReceived
        }
    }

    int master_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> keep_{true};
    std::atomic<std::size_t> count_{0};
    std::mutex mutex_;
    std::string text_;
};

// A terminal back end that draws on the pseudo-terminal, with no signal handling and stderr
// left alone, as tests and benchmarks need it.
inline TerminalOptions ptyOptions(PtyTerminal& pty, const char* type) {
    TerminalOptions o;
    o.in = pty.in();
    o.out = pty.out();
    o.redirectStderr = false;
    o.handleSignals = false;
    o.terminalType = type;
    return o;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace zimbrook::testing
