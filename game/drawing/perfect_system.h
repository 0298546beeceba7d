#pragma once
// PerfectSystem: the short praise texts that pop up over the race — the rating of every shape the
// player builds and free texts the vehicle sends ("CRAZY!" at a boost).
//
// Owns: a ring of eleven labels (`perfect` and ten copies of it under the same parent), so a new
// text can pop up while earlier ones still play out; each label's pop-up is the Animation on its
// object, which plays from the start whenever the object turns active. Needs: `tutorialStep`, the
// drawing tutorial's step check, handed over by the game manager. Pays nothing.
//
// A rating is shown at most once every kShowInterval seconds of game time (the drawing slow motion
// stretches it) unless timeStop is set; the tutorial is told of every rating, shown or not.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/core/race_events.h"

namespace engine {
class Label;
}

class PerfectSystem : public engine::Behaviour<PerfectSystem> {
 public:
  /// Labels in the ring.
  static constexpr int kRingSize = 11;
  /// Game seconds that must pass after a shown rating before the next one shows.
  static constexpr float kShowInterval = 3;

  /// The scene's rating system, set when the component wakes; nullptr when there is none.
  static PerfectSystem* instance;

  /// The label template and the ring's first label (filled by the scene assembly).
  engine::Label* perfect = nullptr;
  /// The ring, `perfect` first; built before the first frame.
  std::vector<engine::Label*> anims;
  /// Index in `anims` of the next label to use, 0 .. kRingSize - 1.
  int id = 0;
  /// When set, every rating is shown (no pause between them); set for the tutorial race.
  bool timeStop = false;
  /// Game seconds since the last shown rating.
  float time = 0;
  /// Told of every rating: 0 for a big shape (tutorial step 1), 1 for a small one (step 2).
  std::function<void(int step)> tutorialStep;

  /// The text for a size score: < 120 "Little Car", < 130 "Nice!", < 140 "WOW!", < 160 "HUGE Car",
  /// else "FANTASTIC!".
  static std::string_view RatingText(float carFakeMass);
  /// Rates a new shape of size score `carFakeMass` (100 + points + intermediate nodes).
  void RewardForDrawing(float carFakeMass);
  /// Shows `text` at once on the next label of the ring.
  void Perfect(std::string_view text);
  /// Called every physics step the player's car is in water; nothing to show for it.
  void Water() {}

  void Wake() override { instance = this; }
  void Start() override;
  void FrameStep() override;
  /// Reads the race events: water and rating texts of the player's car.
  void LateFrameStep() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  RaceEvents::Cursor events_;
  void Show();
  void SetText(std::string_view text);
};

inline PerfectSystem* PerfectSystem::instance = nullptr;
