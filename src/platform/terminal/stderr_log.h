// While the game has the terminal, stderr goes to the run log (libraries chatter there).
#pragma once

namespace zimbrook {

class StderrToLog {
  public:
    // Points stderr at the run log, or at /dev/null when there is none.
    StderrToLog();
    // Points it back.
    ~StderrToLog() { restore(); }
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;
    void restore();

  private:
    int saved_ = -1;
};

}  // namespace zimbrook
