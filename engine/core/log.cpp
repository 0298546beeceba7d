/*
 * Sends each line to one process-wide sink, or to stderr while that sink is empty; a capture
 * borrows the sink for its lifetime.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  auto& sink = CurrentSink();
  if (sink) {
    sink(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "inkrace: error: " : level == LogLevel::Warning ? "inkrace: warning: " : "inkrace: ";
  // The view may lack a terminating null, so its length bounds the print.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

// Puts back the sink it displaced, so nested captures must end in reverse order.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
