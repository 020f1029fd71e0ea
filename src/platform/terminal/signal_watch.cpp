// The signal handlers, their self-pipe and the last-resort terminal restore.
#include "platform/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/terminal/terminal_output.h"

namespace zimbrook {
namespace {

// Signals the game unwinds from. The faults come last: they take the emergency path unless
// another process sent them.
constexpr int asyncSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,   SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO,   SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR};
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
constexpr int redrawSignals[] = {SIGWINCH, SIGCONT};
// The most a dying process waits for a stalled terminal to take the bytes that restore it.
constexpr int restoreMilliseconds = 250;

// What the handlers may touch: plain values and descriptors only.
struct HandlerState {
    int readFd = -1;
    int writeFd = -1;
    volatile std::sig_atomic_t stop = 0;
    volatile std::sig_atomic_t redraw = 0;
    volatile std::sig_atomic_t suspend = 0;
    int ttyFd = -1;
    termios modes{};
    char bytes[256]{};
    std::size_t length = 0;
    volatile std::sig_atomic_t armed = 0;
};
HandlerState state;
bool installed = false;

struct Saved {
    int signal;
    struct sigaction action;
};
std::vector<Saved> saved;

void wake() {
    const int keep = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(state.writeFd, &b, 1);
    errno = keep;
}

extern "C" void noteStop(int signal) {
    if (state.stop == 0) state.stop = signal;
    wake();
}

extern "C" void noteRedraw(int) {
    state.redraw = 1;
    wake();
}

extern "C" void noteSuspend(int) {
    state.suspend = 1;
    wake();
}

extern "C" void onFault(int signal) {
    if (state.armed != 0) {
        // TCSANOW: waiting for the output to drain would hang on a terminal that stopped
        // reading.
        ::tcsetattr(state.ttyFd, TCSANOW, &state.modes);
        writeWithin(state.ttyFd, state.bytes, state.length, restoreMilliseconds);
    }
    // The handler was reset on entry (SA_RESETHAND) and the signal is not blocked
    // (SA_NODEFER): it ends the process at once with its default action, whether it came from
    // a real fault, from abort or from another process.
    ::raise(signal);
}

void install(int signal, const struct sigaction& action) {
    Saved s{signal, {}};
    if (::sigaction(signal, &action, &s.action) == 0) saved.push_back(s);
}

}  // namespace

SignalWatch::SignalWatch() {
    if (installed) throw std::logic_error("one signal watch at a time");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
    state = HandlerState{};
    state.readFd = fds[0];
    state.writeFd = fds[1];
    installed = true;

    struct sigaction stop {};
    stop.sa_handler = noteStop;
    sigfillset(&stop.sa_mask);
    stop.sa_flags = 0;  // no SA_RESTART: a blocked call returns at once
    for (const int s : asyncSignals) install(s, stop);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) install(s, stop);

    struct sigaction fault {};
    fault.sa_handler = onFault;
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int s : faultSignals) install(s, fault);

    struct sigaction redraw {};
    redraw.sa_handler = noteRedraw;
    sigemptyset(&redraw.sa_mask);
    redraw.sa_flags = SA_RESTART;
    for (const int s : redrawSignals) install(s, redraw);

    struct sigaction suspend {};
    suspend.sa_handler = noteSuspend;
    sigemptyset(&suspend.sa_mask);
    suspend.sa_flags = SA_RESTART;
    install(SIGTSTP, suspend);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    install(SIGPIPE, ignore);
}

SignalWatch::~SignalWatch() {
    state.armed = 0;
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        ::sigaction(it->signal, &it->action, nullptr);
    saved.clear();
    ::close(state.readFd);
    ::close(state.writeFd);
    state.readFd = state.writeFd = -1;
    installed = false;
}

int SignalWatch::wakeFd() const {
    return state.readFd;
}

void SignalWatch::take() {
    char buffer[64];
    while (::read(state.readFd, buffer, sizeof buffer) > 0) {
    }
    if (state.stop != 0) throw Interrupted(state.stop);
}

bool SignalWatch::takeRedraw() {
    if (state.redraw == 0) return false;
    state.redraw = 0;
    return true;
}

bool SignalWatch::takeSuspend() {
    if (state.suspend == 0) return false;
    state.suspend = 0;
    return true;
}

void SignalWatch::stopHere() {
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT
    ::sigaction(SIGTSTP, &ours, nullptr);
}

void SignalWatch::setEmergencyRestore(int fd, const termios& modes, const std::string& bytes) {
    state.armed = 0;
    state.ttyFd = fd;
    state.modes = modes;
    state.length = std::min(bytes.size(), sizeof state.bytes);
    std::memcpy(state.bytes, bytes.data(), state.length);
    state.armed = 1;
}

}  // namespace zimbrook
