/*
 * Reads, checks, writes and applies the player's sound settings. Load runs the file's text through
 * Parse and, on a fault, returns the defaults after saving them over the file; Save reports
 * failure through its returned text. Apply hands the values to the two audio buses.
 */
#include "game/core/sound_settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/sqlite_store.h"

std::filesystem::path SoundSettings::DefaultPath() {
  return engine::SqliteStore::DefaultPath().parent_path() / "settings.json";
}

namespace {

// Reads the fields into `out`; an error text when any is missing, of the wrong type or out of range.
std::string Parse(const std::string& text, SoundSettings& out) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return "not JSON";
  if (!j.is_object()) return "not an object";
  // The contains test must come first: indexing a const object with an absent key is undefined.
  for (const char* flag : {"effects", "music"})
    if (!j.contains(flag) || !j[flag].is_boolean()) return std::string(flag) + ": needs true or false";
  for (const char* volume : {"effectsVolume", "musicVolume"}) {
    if (!j.contains(volume) || !j[volume].is_number()) return std::string(volume) + ": needs a number";
    const double v = j[volume].get<double>();
    if (!(v >= 0 && v <= 1)) return std::string(volume) + ": outside 0..1";
  }
  // Nothing is written to `out` until every field has passed its check.
  out.effects = j["effects"].get<bool>();
  out.music = j["music"].get<bool>();
  out.effectsVolume = j["effectsVolume"].get<float>();
  out.musicVolume = j["musicVolume"].get<float>();
  return {};
}

}  // namespace

SoundSettings SoundSettings::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  SoundSettings s;
  if (const std::string fault = in ? Parse(text.str(), s) : std::string("cannot be read"); !fault.empty()) {
    engine::Log::Warning("settings: " + path.string() + ": " + fault + "; using the default sound settings");
    s = {};
    // The result is ignored, so the defaults are returned even if this write fails.
    s.Save(path);
  }
  return s;
}

std::string SoundSettings::Save(const std::filesystem::path& path) const {
  const nlohmann::ordered_json j = {
      {"effects", effects}, {"music", music}, {"effectsVolume", effectsVolume}, {"musicVolume", musicVolume}};
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::string error;
  {
    // The inner scope closes the stream before the rename, and the flush brings out late write
    // errors before the stream is tested.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    out.flush();
    if (!out) error = "cannot write " + temp.string();
  }
  if (error.empty()) {
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot replace " + path.string() + ": " + ec.message();
  }
  if (!error.empty()) {
    // This overwrites `ec`, whose message is already copied into `error`.
    std::filesystem::remove(temp, ec);
    engine::Log::Warning("settings: " + error);
  }
  return error;
}

void SoundSettings::Apply(engine::Audio& audio) const {
  // The volume is passed even when the bus is muted.
  audio.SetBus(engine::Bus::Effects, {.volume = effectsVolume, .muted = !effects});
  audio.SetBus(engine::Bus::Music, {.volume = musicVolume, .muted = !music});
}
