#pragma once
// Crown: the marker over the car that leads the race. For now only the marker object the start
// sequence switches on exists.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class Crown : public engine::Behaviour<Crown> {
 public:
  /// The scene's crown, set when the component wakes; nullptr when there is none.
  static Crown* instance;

  /// The crown marker; made active when the race starts.
  engine::SceneObject* crown = nullptr;

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void RemapReferences(const engine::CopyMap& map) override { map(crown); }
};

inline Crown* Crown::instance = nullptr;
