#pragma once
// Animation clips: keyframed tracks that move objects of a subtree — local position, local Euler
// angles (degrees, z then x then y), local scale and the active flag — on the animated object
// itself or on a descendant named by a path of child names ("Lid", "Chest/Lid"). Keys are
// interpolated linearly; the active flag steps (it takes the value of the last key at or before
// the time). Clips are plain shared data: copies of an Animation share their clips.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

enum class TrackProperty { Position, EulerAngles, Scale, Active };

/// What happens after the last key.
enum class ClipWrap {
  Once,      ///< holds the last pose and stops playing
  Loop,      ///< starts again from 0
  PingPong,  ///< plays backwards, then forwards again
};

struct Keyframe {
  /// Seconds from the clip's start.
  float time = 0;
  /// The value; for Active tracks x > 0.5 means active.
  glm::vec3 value{0};
};

struct AnimationTrack {
  /// Child names separated by '/' from the animated object; empty for the object itself.
  std::string path;
  TrackProperty property = TrackProperty::Position;
  /// In ascending time order.
  std::vector<Keyframe> keys;

  /// The track's value at `time` (clamped to its first and last key). An empty track gives (0,0,0).
  glm::vec3 Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  ClipWrap wrap = ClipWrap::Once;
  std::vector<AnimationTrack> tracks;

  /// Time of the latest key of any track, seconds.
  float Length() const;
  /// Poses the subtree of `root` at `time` seconds into the clip (wrapping is the caller's).
  /// Tracks whose path finds no object are skipped.
  void Sample(SceneObject& root, float time) const;
  /// The object `path` names below `root` (root itself for an empty path), or nullptr.
  static SceneObject* Resolve(SceneObject& root, std::string_view path);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
