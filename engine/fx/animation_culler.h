#pragma once
// The far animations of a scene: looping clips with a cull distance whose object is farther than
// that from the main camera leave the frame steps (Animation dozes) and wait here, sorted by x.
// Once a frame, before the components' frame steps, only the ones whose x lies within the largest
// cull distance of the camera are looked at; those the camera came near wake and are posed in the
// same frame. So a level's far coins cost a frame nothing, however long the level.
//
// Owns: the list of dozing animations (their positions when they dozed; a dozing animation that
// is moved tells it). Needs: the main camera (Camera::Main); with none, every animation wakes.
// Fetch it with scene.System<AnimationCuller>() (Animation does).
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"

namespace engine {

class Animation;

class AnimationCuller : public SceneSystem {
 public:
  explicit AnimationCuller(Scene& scene);

  void Step(double) override {}
  /// Wakes the dozing animations the main camera is now within cull distance of.
  void FrameStep() override;

  /// `animation` dozes at `at` (world x and y) until the camera comes within `distance`.
  void Add(Animation& animation, glm::vec2 at, float distance);
  /// Takes it off the list (it woke for another reason, moved, or goes).
  void Remove(Animation& animation, glm::vec2 at);
  /// Animations dozing now.
  size_t Dozing() const { return entries_.size(); }

 private:
  struct Entry {
    float x, y, distance;
    Animation* animation;
  };
  Scene& scene_;
  std::vector<Entry> entries_;  // by x, then in the order they dozed
  std::vector<Animation*> waking_;
  float reach_ = 0;  // the largest distance ever added: how far in x a frame looks
};

}  // namespace engine
