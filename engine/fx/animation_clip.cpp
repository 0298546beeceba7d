/*
 * Turns a clip and a time into a pose. Sample takes the tracks in order, finds each target with
 * Resolve and writes it the value from Evaluate. Nothing is kept between calls: paths are looked
 * up afresh, and a later track overrides an earlier one on the same property.
 */
#include "engine/fx/animation_clip.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

glm::vec3 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return glm::vec3(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key strictly after `time`; the one before it is at or before `time`.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  // The clamps above leave only times strictly between the outer keys, so next has a key before it
  // and is not the end. Keys of 0 at 1 s and 10 at 3 s give f = 0.25 and 2.5 at 1.5 s.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (property == TrackProperty::Active) return a.value;
  const float span = b.time - a.time;
  const float f = span > 0 ? (time - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

float AnimationClip::Length() const {
  float length = 0;
  for (const AnimationTrack& t : tracks)
    if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
  return length;
}

SceneObject* AnimationClip::Resolve(SceneObject& root, std::string_view path) {
  SceneObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // Empty parts are skipped, so "Chest//Lid" finds what "Chest/Lid" does.
    if (!name.empty()) at = at->FindChild(name);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
  for (const AnimationTrack& track : tracks) {
    // Evaluate would give zero here, which would scale the target to nothing or switch it off.
    if (track.keys.empty()) continue;
    SceneObject* target = Resolve(root, track.path);
    if (!target) continue;
    const glm::vec3 v = track.Evaluate(time);
    switch (track.property) {
      case TrackProperty::Position: target->SetLocalPosition(v); break;
      case TrackProperty::EulerAngles: target->SetLocalEulerAngles(v); break;
      case TrackProperty::Scale: target->SetLocalScale(v); break;
      case TrackProperty::Active: {
        const bool active = v.x > 0.5f;
        if (target->ActiveSelf() != active) target->SetActive(active);
        break;
      }
    }
  }
}

}  // namespace engine
