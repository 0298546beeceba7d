#pragma once
// Where a launch spends its time before the first picture: with INKRACE_START_TRACE set in the
// environment each Mark prints "start <ms since launch> <what>" to stderr. Launch is the process's
// start as the kernel counts it (10 ms steps), so the time the loader spends before main is
// counted too (elsewhere than Linux: 0). Off, a Mark is one test of a flag read once.
namespace engine {

class StartTrace {
 public:
  /// Prints one line when tracing is on; `what` names the step just finished.
  static void Mark(const char* what);
  /// True when INKRACE_START_TRACE is set.
  static bool On();
};

}  // namespace engine
