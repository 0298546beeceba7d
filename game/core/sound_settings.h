#pragma once
// The player's sound settings: effects and music on or off, one volume each. Kept in their own
// small JSON file beside the save ($XDG_DATA_HOME/inkrace/settings.json), never in the saved-state
// store: a store wiped by the development keys or a fresh start keeps the player's volume.
//
// Load never fails: a missing file gives the defaults silently; a damaged one (not JSON, wrong
// types, out of range) gives the defaults, one log line naming the file and the fault, and the file
// is written again with the defaults. Save writes a temporary file beside it and renames it over
// the old one, so a crash mid-write leaves the old file or the new one, never half of either.
#include <filesystem>
#include <string>

#include "engine/audio/audio.h"

struct SoundSettings {
  bool effects = true;        ///< sound effects heard
  bool music = true;          ///< the room's tune heard
  float effectsVolume = 0.8f; ///< 0..1
  float musicVolume = 0.6f;   ///< 0..1

  bool operator==(const SoundSettings&) const = default;

  /// $XDG_DATA_HOME/inkrace/settings.json (~/.local/share/inkrace/settings.json when unset).
  static std::filesystem::path DefaultPath();
  /// Reads `path` as described above.
  static SoundSettings Load(const std::filesystem::path& path);
  /// Writes `path` through a temporary file and a rename; an error text, empty on success (the
  /// error is also logged).
  std::string Save(const std::filesystem::path& path) const;
  /// Sets both buses of `audio` from these settings.
  void Apply(engine::Audio& audio) const;
};
