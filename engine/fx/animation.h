#pragma once
// Plays animation clips on its object's subtree, sampled every frame step with game time.
// Play() always starts from the beginning. With playAutomatically the default clip plays from the
// start every time the object becomes active (pop-up labels restart by being switched off and on).
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene_object.h"
#include "engine/fx/animation_clip.h"

namespace engine {

class AnimationCuller;

struct AnimationDef {
  std::vector<AnimationClipPtr> clips;
  /// Name of the clip Play() without a name plays; empty = the first clip.
  std::string defaultClip;
  bool playAutomatically = false;
  /// Playback speed multiplier (1 = game time).
  float speed = 1;
  /// 0: posed every frame. Above 0, for a clip only the picture depends on (a coin's spin): while
  /// the main camera is farther than this from the object (world units, in x and y) the clip's
  /// time runs on but nothing is posed, and a looping clip is not even stepped (it waits in the
  /// scene's AnimationCuller), so a long level's far props cost a frame nothing. Set it before
  /// the clip plays.
  float cullDistance = 0;
};

class Animation : public Behaviour<Animation>, public AnimationDef {
 public:
  Animation() = default;
  explicit Animation(AnimationDef def) : AnimationDef(std::move(def)) {}
  /// A copy shares the clips and starts stopped.
  Animation(const Animation& other) : Behaviour(other), AnimationDef(other) {}

  /// The clip called `name` (the default clip for an empty name), or nullptr.
  const AnimationClip* Find(std::string_view name = {}) const;
  /// Plays the clip from its start and poses the subtree at time 0 at once. Returns false (and
  /// logs) when there is no such clip.
  bool Play(std::string_view name = {});
  /// Stops where it is (the pose stays).
  void Stop() { current_ = nullptr; }
  /// A clip is playing (a Once clip stops after its last key).
  bool IsPlaying() const { return current_ != nullptr; }
  /// The clip called `name` is the one playing.
  bool IsPlaying(std::string_view name) const { return current_ && current_->name == name; }
  /// Seconds into the playing clip (unwrapped time since Play × speed).
  float Time() const;

  /// Advances by `dt` seconds of game time and poses the subtree (the frame step does this).
  void Advance(float dt);

  void FrameStep() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

  /// The culling test: an offset from the camera (x, y) beyond `distance`.
  static bool FarFrom(glm::vec2 offset, float distance) {
    return offset.x * offset.x + offset.y * offset.y > distance * distance;
  }

 private:
  friend class AnimationCuller;
  bool FarFromView() const;
  // Out of the frame steps until the camera comes near; the clip's time is caught up on waking.
  void Doze();
  void Rouse(bool pose);
  const AnimationClip* current_ = nullptr;
  float time_ = 0;
  uint64_t playedFrame_ = ~uint64_t{0};
  bool culled_ = false;  // the last Advance stood still far from the camera
  // Dozing (never copied): where it dozed, since when (game time), and with whom.
  bool dozing_ = false;
  glm::vec2 dozedAt_{0};
  double dozedSince_ = 0;
  AnimationCuller* culler_ = nullptr;
};

}  // namespace engine
