// One saved-state write on the SQLite store, as the game makes them: a key from a small set,
// committed at once. No write may stall a frame, so the tail matters as much as the median:
// every write is timed on its own and the median, p99 and max are reported (microseconds).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// Writes between two scene loads; the runtime checkpoints at each load, never mid-race.
constexpr int kWritesPerRace = 200;

class BenchDir {
 public:
  explicit BenchDir(const char* what)
      : path_(fs::temp_directory_path() / (std::string("inkrace-bench-") + what + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path File() const { return path_ / "save.db"; }

 private:
  fs::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys = {"money", "keys", "level", "fakelevel", "fakeRoom", "triggers"};
  for (int i = 0; i < 18; ++i) keys.push_back("wh" + std::to_string(i));
  for (int i = 0; i < 10; ++i) keys.push_back("mis" + std::to_string(i));
  return keys;
}

double Percentile(std::vector<double>& v, double p) {
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

void BM_StoreSetInt(benchmark::State& state) {
  BenchDir dir("write");
  engine::SqliteStore store(dir.File());
  const std::vector<std::string> keys = Keys();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int n = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(n) % keys.size()];
    const auto t0 = std::chrono::steady_clock::now();
    store.SetInt(key, n);
    const auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (++n % kWritesPerRace == 0) {
      state.PauseTiming();
      store.Checkpoint();  // a scene load
      state.ResumeTiming();
    }
  }
  if (micros.empty()) return;
  const double worst = *std::max_element(micros.begin(), micros.end());
  const auto over = std::count_if(micros.begin(), micros.end(), [](double us) { return us > 1000.0; });
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = worst;
  state.counters["over_1ms"] = static_cast<double>(over);
  state.counters["writes"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// What a scene load pays to fold one race's writes into the file.
void BM_StoreCheckpoint(benchmark::State& state) {
  BenchDir dir("checkpoint");
  engine::SqliteStore store(dir.File());
  const std::vector<std::string> keys = Keys();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kWritesPerRace; ++i, ++n) store.SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
    state.ResumeTiming();
    store.Checkpoint();
  }
}
BENCHMARK(BM_StoreCheckpoint)->Unit(benchmark::kMicrosecond);

}  // namespace
