// What a race frame costs on a long level: the first level as shipped against the same level
// repeated eight times along the track (track, checkpoints, coins and boosters; the finish at the
// end of the eighth copy). Both races are played by the race runner (stored stroke 3, 60 Hz) over
// the same stretch of track: "us_per_frame" is the wall-clock cost of the frames between 8 and
// 28 seconds of game time (the scene's build and the menu left out). Target: the long level
// within 1.2 times the short one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/sim/race_runner.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A content root beside the shipped one that plays the long level as the first one: every entry
// is a link to the shipped content except the level index and the long level itself.
fs::path LongLevelContent() {
  static const fs::path root = [] {
    const fs::path source(INKRACE_SOURCE_CONTENT);
    const fs::path dir = fs::temp_directory_path() / ("inkrace-level-x8-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "levels"))
      if (entry.path().filename() != "index.json") fs::create_symlink(entry.path(), dir / "levels" / entry.path().filename());

    json index = json::parse(std::ifstream(source / "levels" / "index.json"));
    const std::string first = index["levels"][0];
    const json level = json::parse(std::ifstream(source / "levels" / first));
    const json& nodes = level["pieces"][0]["nodes"];
    // The start wall stays at the front; each copy carries on where the last one's track ended.
    const float x0 = nodes[1][0], y0 = nodes[1][1];
    const float dx = static_cast<float>(nodes.back()[0]) - x0, dy = static_cast<float>(nodes.back()[1]) - y0;
    json longer = level;
    json& pieceNodes = longer["pieces"][0]["nodes"];
    for (int k = 1; k < 8; ++k) {
      const auto shift = [&](json p) {
        p["x"] = static_cast<float>(p["x"]) + dx * static_cast<float>(k);
        p["y"] = static_cast<float>(p["y"]) + dy * static_cast<float>(k);
        return p;
      };
      for (size_t i = 2; i < nodes.size(); ++i)
        pieceNodes.push_back({static_cast<float>(nodes[i][0]) + dx * static_cast<float>(k),
                              static_cast<float>(nodes[i][1]) + dy * static_cast<float>(k)});
      for (const json& c : level["checkpoints"]) longer["checkpoints"].push_back(shift(c));
      for (const json& o : level["objects"]) longer["objects"].push_back(shift(o));
    }
    longer["finish"]["x"] = static_cast<float>(level["finish"]["x"]) + 7 * dx;
    longer["finish"]["y"] = static_cast<float>(level["finish"]["y"]) + 7 * dy;
    std::ofstream(dir / "levels" / "long.json") << longer.dump();
    index["levels"].insert(index["levels"].begin() + 1, "long.json");
    std::ofstream(dir / "levels" / "index.json") << index.dump();
    return dir;
  }();
  return root;
}

void BM_RaceFrameByLevelLength(benchmark::State& state) {
  const bool longLevel = state.range(0) == 8;
  engine::Content content(longLevel ? LongLevelContent() : fs::path(INKRACE_SOURCE_CONTENT));
  inkrace_sim::SimOptions options;
  options.level = longLevel ? 1 : 0;
  options.seed = 1;
  auto stroke = inkrace_sim::ReadStrokeFile(std::string(INKRACE_SOURCE_CONTENT) + "/strokes/3.json");
  if (!stroke) {
    state.SkipWithError(stroke.error.c_str());
    return;
  }
  options.stroke = std::move(*stroke);
  double wall = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    engine::MemoryStore shortStore, longStore;
    options.maxSeconds = 8;
    const inkrace_sim::RaceSummary start = inkrace_sim::RunRace(options, shortStore, content);
    options.maxSeconds = 28;
    const inkrace_sim::RaceSummary race = inkrace_sim::RunRace(options, longStore, content);
    if (!race.error.empty() || race.finished) {
      state.SkipWithError(race.error.empty() ? "the race ended before 28 s" : race.error.c_str());
      return;
    }
    wall += race.wallSeconds - start.wallSeconds;
    frames += race.frames - start.frames;
  }
  state.counters["us_per_frame"] = frames ? 1e6 * wall / static_cast<double>(frames) : 0;
  state.SetLabel(longLevel ? "level 1 eight times over" : "level 1");
}
BENCHMARK(BM_RaceFrameByLevelLength)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
