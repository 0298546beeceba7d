#pragma once
// SaveLoad: reads the stored strokes shipped with the game and, while developing, writes new ones.
//
// Owns the resource names: "strokes/<n>.json" are the opponent's cars (1 … 11), "strokes/<n>p.json"
// the ready-made car presets (1p, 2p, …). Reads go through the runtime's content root; Save writes
// straight into a folder on disk (by default the source tree's content/strokes/), because a stroke
// captured while developing is meant to be committed, not kept in a build tree.
//
// A stroke that is missing, malformed or has no points is not a car: the loaders log one line that
// names the resource and return nothing, and the caller picks something else. Neither loader writes.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/core/car_pos.h"

class SaveLoad : public engine::Behaviour<SaveLoad> {
 public:
  /// The scene's stroke store, set when the component wakes; nullptr when there is none.
  static SaveLoad* instance;

  /// Folder on disk that Save writes into; the source tree's content/strokes/ unless changed
  /// (tests point it at a temporary folder).
  std::string strokesFolder = std::string(INKRACE_SOURCE_CONTENT) + "/strokes";
  /// File that the next Save tries first; rewritten from carID before the first frame and by Save.
  std::string path;
  /// Kept for the scene's editor data; nothing reads or writes it.
  std::string pathPreset;
  /// Number of the next file that Save tries (>= 1); Save leaves it at the number it wrote.
  int carID = 1;

  void Wake() override;
  void Start() override;
  void OnDestroy() override;

  /// The opponent's stroke "<carID>" ("strokes/7.json" for 7), or nullopt (logged) when it is
  /// missing, malformed or empty.
  std::optional<CarPos> Load(int carID) const;
  /// The preset's stroke "<carID>p" ("strokes/3p.json" for 3), or nullopt (logged) as Load.
  std::optional<CarPos> LoadPresets(int carID) const;

  /// Development only: writes `shape` as a new stroke file, numbered from carID upward to the first
  /// free number; never replaces a file. Logs "Saved" and returns true once written. A shape with
  /// no points, or a write that fails, logs why and leaves no file.
  bool Save(const CarPos& shape);

  /// The content resource name of an opponent stroke ("strokes/7.json") and of a preset ("strokes/3p.json").
  static std::string StrokeResource(int carID);
  static std::string PresetResource(int carID);

 private:
  std::optional<CarPos> LoadResource(const std::string& name) const;
  void SetPathFromCarID();
};

inline SaveLoad* SaveLoad::instance = nullptr;
