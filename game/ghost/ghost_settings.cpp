/*
 * Keeps the ghost's hide flag in a small tagged JSON record, which SetHidden writes whole and
 * Hidden reads back.
 */
#include "game/ghost/ghost_settings.h"

#include <nlohmann/json.hpp>

#include "engine/store/record_files.h"

namespace ghost_settings {

namespace {
constexpr const char* kFormat = "inkrace-ghost-settings";
}

bool Hidden(const engine::RecordFiles& files) {
  const auto bytes = files.Read(kFile);
  if (!bytes) return false;
  // With exceptions off, bad JSON yields a discarded value, which is no object and so reads as not
  // hidden.
  const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
  if (!json.is_object() || json.value("format", "") != kFormat) return false;
  const auto it = json.find("hidden");
  return it != json.end() && it->is_boolean() && it->get<bool>();
}

bool SetHidden(engine::RecordFiles& files, bool hidden) {
  nlohmann::ordered_json json;
  json["format"] = kFormat;
  json["version"] = 1;
  json["hidden"] = hidden;
  return files.Write(kFile, json.dump() + "\n");
}

}  // namespace ghost_settings
