#pragma once
// BestTimes: the player's fastest winning time on every level, kept in a record file of its own
// beside the save ("best_times.json"), never in the saved-state keys.
//
// The file: {"format": "inkrace-best-times", "version": 1, "levels": {"level1.json": 23.456}}; a
// level is named by its layout file, so a time stays with its track when levels are added or
// reordered. Times are game seconds from "GO!" to the finish, kept to the millisecond.
//
// Needs: the runtime's record files. Every new best is written at once, crash-safe (the record
// files replace a file atomically). A file that cannot be read as best times is moved aside as
// "best_times.json.corrupt", with one log line, and the player starts without best times.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RecordFiles;
}

class BestTimes {
 public:
  static constexpr std::string_view kFile = "best_times.json";
  static constexpr int kVersion = 1;

  /// Reads the file (absent: no best times yet).
  explicit BestTimes(engine::RecordFiles& files);

  /// The best time on `level` (its layout file), seconds; nothing before the first win there.
  std::optional<double> Best(std::string_view level) const;

  struct Submission {
    bool newBest = false;             ///< the time was stored (first win, or faster than before)
    std::optional<double> previous;   ///< the best before this run
    double best = 0;                  ///< the best after it
    /// How much faster than the previous best, seconds (0 when there was none).
    double Gain() const { return previous && newBest ? *previous - best : 0; }
  };
  /// A winning time on `level`: stored only when there was none or it is faster. A time that is not
  /// a finite positive number is never stored.
  Submission Submit(std::string_view level, double seconds);

  /// Every level's best, by layout file.
  const std::map<std::string, double, std::less<>>& All() const { return times_; }

 private:
  bool Save();
  engine::RecordFiles& files_;
  std::map<std::string, double, std::less<>> times_;
};
