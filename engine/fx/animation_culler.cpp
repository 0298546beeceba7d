/*
 * Holds dozing animations sorted by x, so a frame tests only a slice around the camera. Add and
 * Remove preserve that order, which the binary searches rely on. FrameStep unlists the near ones
 * first and wakes them afterwards.
 */
#include "engine/fx/animation_culler.h"

#include <algorithm>

#include "engine/fx/animation.h"
#include "engine/fx/camera.h"

namespace engine {

AnimationCuller::AnimationCuller(Scene& scene) : scene_(scene) {
  entries_.reserve(256);
  waking_.reserve(64);
}

void AnimationCuller::Add(Animation& animation, glm::vec2 at, float distance) {
  // After the others at the same x: animations that doze in one frame keep their order.
  const auto place = std::upper_bound(entries_.begin(), entries_.end(), at.x,
                                      [](float x, const Entry& e) { return x < e.x; });
  entries_.insert(place, {at.x, at.y, distance, &animation});
  reach_ = std::max(reach_, distance);
}

// The x must equal the one given to Add exactly, or the entry is not found and stays listed.
void AnimationCuller::Remove(Animation& animation, glm::vec2 at) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), at.x, [](const Entry& e, float x) { return e.x < x; });
  for (; it != entries_.end() && it->x == at.x; ++it)
    if (it->animation == &animation) {
      entries_.erase(it);
      return;
    }
}

void AnimationCuller::FrameStep() {
  if (entries_.empty()) return;
  waking_.clear();
  const Camera* camera = Camera::Main(scene_);
  if (!camera) {
    for (const Entry& e : entries_) waking_.push_back(e.animation);
    entries_.clear();
  } else {
    const glm::vec3 eye = camera->Object().Position();
    auto kept = std::lower_bound(entries_.begin(), entries_.end(), eye.x - reach_,
                                 [](const Entry& e, float x) { return e.x < x; });
    auto it = kept;
    // With reach_ 30 and the camera at x 100, entries from 70 to 130 are tested; one at 120 with
    // distance 15 is moved down to kept and stays.
    for (; it != entries_.end() && it->x <= eye.x + reach_; ++it) {
      if (Animation::FarFrom({it->x - eye.x, it->y - eye.y}, it->distance)) *kept++ = *it;
      else waking_.push_back(it->animation);
    }
    entries_.erase(kept, it);
  }
  // Rouse calls Remove, which may edit entries_, so it must wait until the walk is over.
  for (Animation* a : waking_) a->Rouse(true);
}

}  // namespace engine
