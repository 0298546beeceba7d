/*
 * Keeps the best times in a map and mirrors it to a JSON record. The constructor checks the whole
 * record before adopting any of it; Best then answers from the map alone, and Submit is the way a
 * time enters afterwards, rewriting the full record through Save on each improvement. Loaded and
 * submitted times pass the same Plausible test.
 */
#include "game/progression/best_times.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/record_files.h"

namespace {

constexpr std::string_view kFormat = "inkrace-best-times";

// Rounds to three decimals: 23.4564 becomes 23456.4, then 23456, then 23.456.
double ToMilliseconds(double seconds) { return std::round(seconds * 1000) / 1000; }

bool Plausible(double seconds) { return std::isfinite(seconds) && seconds > 0; }

}  // namespace

BestTimes::BestTimes(engine::RecordFiles& files) : files_(files) {
  const std::optional<std::string> bytes = files_.Read(kFile);
  if (!bytes) return;
  const std::string file(kFile);
  std::string fault;
  // Filled apart from times_, so a bad entry halfway through also discards those read before it.
  std::map<std::string, double, std::less<>> times;
  // With exceptions off, broken text yields a discarded value instead of a throw.
  nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    fault = "not a JSON object";
  } else if (json.value("format", "") != kFormat) {
    fault = "field \"format\": expected \"" + std::string(kFormat) + "\"";
  } else if (!json.contains("version") || !json["version"].is_number_integer() || json["version"] != kVersion) {
    fault = "field \"version\": expected " + std::to_string(kVersion);
  } else if (!json.contains("levels") || !json["levels"].is_object()) {
    fault = "field \"levels\": expected an object";
  } else {
    for (const auto& [level, time] : json["levels"].items()) {
      if (!time.is_number() || !Plausible(time.get<double>())) {
        fault = "field \"levels." + level + "\": expected a time in seconds above 0";
        break;
      }
      times.emplace(level, time.get<double>());
    }
  }
  if (!fault.empty()) {
    // Moved away first, or the next new best would overwrite the rejected record.
    files_.MoveAside(kFile);
    engine::Log::Error("best times \"" + file + "\": " + fault + "; moved aside, starting without best times");
    return;
  }
  times_ = std::move(times);
}

std::optional<double> BestTimes::Best(std::string_view level) const {
  auto it = times_.find(level);
  if (it == times_.end()) return std::nullopt;
  return it->second;
}

BestTimes::Submission BestTimes::Submit(std::string_view level, double seconds) {
  Submission s;
  s.previous = Best(level);
  s.best = s.previous.value_or(0);
  if (level.empty() || !Plausible(seconds)) return s;
  const double t = ToMilliseconds(seconds);
  // Compares the rounded time: against a stored 23.456, a run of 23.4558 rounds to the same value
  // and is no new best, while 0.0004 rounds to 0 and is refused.
  if (!(t > 0) || (s.previous && !(t < *s.previous))) return s;
  times_.insert_or_assign(std::string(level), t);
  s.newBest = true;
  s.best = t;
  Save();
  return s;
}

bool BestTimes::Save() {
  nlohmann::ordered_json json;
  json["format"] = kFormat;
  json["version"] = kVersion;
  json["levels"] = nlohmann::ordered_json::object();
  for (const auto& [level, time] : times_) json["levels"][level] = time;
  return files_.Write(kFile, json.dump(1) + "\n");
}
