// inkrace-sim: one race of the level scene, headless, summarised as one JSON object on stdout.
// Exit codes: 0 a race was run (finished or not), 1 the scene could not be played (a level that
// does not load), 2 bad arguments or files, or a --save folder in use by another copy of the game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/sim/race_runner.h"
#include "app/sim/sim_options.h"
#include "engine/resources/content.h"
#include "engine/store/record_files.h"
#include "engine/store/sqlite_store.h"
#include "game/flow/level_data.h"
#ifdef INKRACE_SIM_AUDIO
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#endif

namespace {

// A fresh folder for a store nobody else sees; removed when the run ends.
class TempFolder {
 public:
  TempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "inkrace-sim-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const inkrace_sim::SimParse parse = inkrace_sim::ParseSimOptions(args);
  if (!parse.error.empty()) {
    std::fprintf(stderr, "inkrace-sim: %s\n", parse.error.c_str());
    return 2;
  }
  const inkrace_sim::SimOptions& options = parse.options;
  if (options.help) {
    std::fputs(inkrace_sim::SimUsage().c_str(), stdout);
    return 0;
  }

  engine::Content content(engine::Content::DefaultRoot());
  if (options.level) {
    // The game wraps a level past the end to the first; asked for on the command line it is a mistake.
    auto index = LevelIndex::Load(content);
    if (!index) {
      std::fprintf(stderr, "inkrace-sim: %s\n", index.error.c_str());
      return 1;
    }
    if (*options.level >= static_cast<int>(index->levels.size())) {
      std::fprintf(stderr, "inkrace-sim: --level %d: there are %zu levels (0 to %zu)\n", *options.level,
                   index->levels.size(), index->levels.size() - 1);
      return 2;
    }
  }

  std::filesystem::path storePath;
  TempFolder temp;
  if (!options.saveDir.empty()) {
    storePath = std::filesystem::path(options.saveDir) / "save.db";
  } else {
    if (temp.Path().empty()) {
      std::fprintf(stderr, "inkrace-sim: cannot make a temporary folder for the store\n");
      return 1;
    }
    storePath = temp.Path() / "save.db";
  }

  // A kept store is locked like the game's own: a second copy on the same folder must not write.
  engine::SqliteStore store(storePath, /*lockFolder=*/!options.saveDir.empty());
  if (store.InUse()) {
    std::fprintf(stderr, "inkrace-sim: the save in \"%s\" is in use by another copy of the game\n", options.saveDir.c_str());
    return 2;
  }
  if (store.NewerFormat()) {
    std::fprintf(stderr, "inkrace-sim: the save in \"%s\" is from a newer version of the game; left untouched\n",
                 options.saveDir.c_str());
    return 2;
  }
  if (!options.saveDir.empty() && !store.Persistent()) {
    // The race would run on a store that forgets, which is not what --save asks for.
    std::fprintf(stderr, "inkrace-sim: cannot keep a store in \"%s\"\n", options.saveDir.c_str());
    return 2;
  }

  // Best times and ghosts beside the store, as the game keeps them beside its save.
  engine::DiskRecordFiles files(storePath.parent_path());
  inkrace_sim::RaceAudio sound;
#ifdef INKRACE_SIM_AUDIO
  engine::AudioSystem audio;
  engine::AudioDevice device;  // after the system: closes first
  if (options.audio) {
    audio.Load(content);
    sound.audio = &audio;
    if (device.Open(audio)) {
      // The run keeps kLead ahead of the output and stamps each frame's sounds with that frame's
      // time, so every sound lands where its frame is even when a frame runs late.
      constexpr double kLead = 0.1;
      sound.pace = [&audio](double seconds) {
        const double rate = audio.SampleRate();
        audio.SetPlayTime(static_cast<uint64_t>(seconds * rate));
        const auto target = static_cast<uint64_t>(std::max(0.0, seconds - kLead) * rate);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (audio.FramesRendered() < target && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
      };
    }
  }
#else
  if (options.audio) std::fprintf(stderr, "inkrace-sim: built without an audio device; --audio plays nothing\n");
#endif
  const inkrace_sim::RaceSummary summary = inkrace_sim::RunRace(options, store, content, &files, sound);
#ifdef INKRACE_SIM_AUDIO
  // The output trails the run: let it play up to the run's end before the device closes.
  if (device.IsOpen()) sound.pace(static_cast<double>(summary.frames) * options.dt + 0.1);
#endif
  if (!summary.error.empty()) {
    std::fprintf(stderr, "inkrace-sim: %s\n", summary.error.c_str());
    return 1;
  }
  std::fputs((inkrace_sim::SummaryText(summary) + "\n").c_str(), stdout);
  return 0;
}
