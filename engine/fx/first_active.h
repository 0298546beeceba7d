#pragma once
// The first active, enabled component of a type in a scene (creation order), for the look-ups
// made every frame (the main camera, the light, the sky): the answer is kept between calls until
// a component of the type switches on or off or goes, or the scene's hierarchy changes, so a
// frame does not search every component of a long level for it. The type reports its own changes
// (Changed() from its OnEnable, OnDisable and destructor).
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

template <class T>
class FirstActive {
 public:
  /// A component of type T switched on or off, or went.
  void Changed() { ++changes_; }

  T* Get(const Scene& scene) {
    if (scene_ == &scene && hierarchy_ == scene.HierarchyVersion() && seen_ == changes_) return found_;
    // Reused between searches, so a look-up allocates nothing once warm.
    scratch_.clear();
    scene.FindComponents(scratch_, true);
    found_ = nullptr;
    for (T* c : scratch_)
      if (c->Enabled()) {
        found_ = c;
        break;
      }
    scene_ = &scene;
    hierarchy_ = scene.HierarchyVersion();
    seen_ = changes_;
    return found_;
  }

 private:
  const Scene* scene_ = nullptr;
  uint64_t hierarchy_ = 0;
  uint64_t changes_ = 0;
  uint64_t seen_ = ~uint64_t{0};
  T* found_ = nullptr;
  std::vector<T*> scratch_;
};

}  // namespace engine
