// Signals while the game owns the terminal: each one that would end the process, and each
// resize or continue, becomes a byte on a pipe that every wait watches beside the terminal.
#pragma once

#include <termios.h>

#include <exception>
#include <string>

namespace zimbrook {

// A signal that ends the game arrived, or the terminal went away (SIGHUP): main restores the
// terminal and ends with 128 + the signal number. Not a GameError: the error trap must not
// catch it.
class Interrupted : public std::exception {
  public:
    explicit Interrupted(int signal) : signal_(signal) {}
    int signal() const { return signal_; }
    int exitStatus() const { return 128 + signal_; }
    const char* what() const noexcept override { return "interrupted"; }

  private:
    int signal_;
};

// Installs the handlers for as long as it lives (one at a time: a handler can only reach
// static state). Every signal whose default action ends the process is noted and wakes the
// waits, so the game unwinds and restores the terminal; SIGPIPE is ignored; Ctrl-Z (SIGTSTP)
// is noted for the game to give the terminal back before it stops. A fault signal (SIGSEGV,
// SIGABRT and the like), whoever sent it, cannot be unwound: its handler restores the
// terminal from what setEmergencyRestore gave and ends the process with the signal's own
// default action.
class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable while a signal is waiting to be taken.
    int wakeFd() const;
    // Empties the pipe. Throws Interrupted when a stopping signal has come.
    void take();
    // A resize (or a continue after a stop) came since the last call.
    bool takeRedraw();
    // Ctrl-Z (SIGTSTP) came since the last call.
    bool takeSuspend();
    // Stops the process as Ctrl-Z would have; returns once it is continued.
    void stopHere();
    // The terminal modes and bytes a dying process puts back on fd.
    void setEmergencyRestore(int fd, const termios& modes, const std::string& bytes);
};

}  // namespace zimbrook
