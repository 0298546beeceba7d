#pragma once
// ShapeOfGlass: a glass piece (the shards of a broken pane) that hides itself `seconds` of game
// time after it is first shown. Its own "Destroy" hides the object and wins over the engine's
// built-in "Destroy", which would remove it. The delayed call is arranged once: shown again later,
// the piece stays shown.
#include <string_view>

#include "engine/core/scene_object.h"

class ShapeOfGlass : public engine::Behaviour<ShapeOfGlass> {
 public:
  /// Delay before the object hides, seconds of game time (0 = at the end of its first frame).
  int seconds = 3;

  void Start() override { Invoke("Destroy", seconds); }
  /// Hides the object (it is not removed).
  void Destroy() { Object().SetActive(false); }
  bool CallOperation(std::string_view name) override {
    if (name == "Destroy") {
      Destroy();
      return true;
    }
    return Component::CallOperation(name);
  }
};
