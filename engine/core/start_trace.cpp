#include "engine/core/start_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace engine {
namespace {

double NowSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's start, in seconds of the boot clock; -1 when /proc does not tell.
double LaunchSeconds() {
#ifdef __linux__
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char line[1024] = {};
  const size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[n] = 0;
  // The command name may hold spaces and brackets: fields are counted from the last ')'.
  const char* p = std::strrchr(line, ')');
  if (!p) return -1;
  // After ") " comes field 3; the start time is field 22.
  for (int field = 2; field < 22 && *p; ++p)
    if (*p == ' ') ++field;
  const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? std::strtod(p, nullptr) / static_cast<double>(ticks) : -1;
#else
  return -1;
#endif
}

}  // namespace

bool StartTrace::On() {
  static const bool on = std::getenv("INKRACE_START_TRACE") != nullptr;
  return on;
}

void StartTrace::Mark(const char* what) {
  if (!On()) return;
  static const double launch = LaunchSeconds();
#ifdef __linux__
  const double now = NowSeconds(CLOCK_BOOTTIME);  // the clock /proc counts a process's start in
#else
  const double now = NowSeconds(CLOCK_MONOTONIC);
#endif
  std::fprintf(stderr, "start %7.1f ms %s\n", launch >= 0 ? (now - launch) * 1000.0 : 0.0, what);
}

}  // namespace engine
