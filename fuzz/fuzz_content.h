#pragma once
// Shared by the fuzz targets: a content root of the run's own in a temporary folder, where each
// input is written as the file a loader reads, so the loader runs exactly as the game runs it
// (file read, JSON reading, field checks). The loaders' error lines are captured, not printed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/content.h"

namespace fuzz {

inline const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    // A memory file system where there is one: a write and a read per input on disk would cost
    // the fuzzer nine tenths of its speed.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                                       : std::filesystem::temp_directory_path();
    std::string pattern = (base / "inkrace-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(std::filesystem::path(pattern) / "levels");
    std::filesystem::create_directories(std::filesystem::path(pattern) / "strokes");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Root(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return root;
}

/// Writes the input as `name` under the fuzz content root and returns that root.
inline engine::Content& WriteInput(std::string_view name, const uint8_t* data, size_t size) {
  static engine::Content content(Root());
  std::ofstream(Root() / name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
  return content;
}

/// Keeps the loaders' error lines off the terminal for the whole run. They are dropped, not kept:
/// memory that grows from one input to the next sets off libFuzzer's leak check on every run.
inline void Quiet() {
  static const bool once = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
  (void)once;
}

}  // namespace fuzz
