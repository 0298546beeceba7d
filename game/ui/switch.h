#pragma once
// The null-safe switch for the optional panels and widgets a scene assembly may leave out: one
// copy for every component that shows and hides them.
#include "engine/core/scene_object.h"

namespace ui {

/// Turns `o` on or off; nothing for a missing object.
inline void SetActive(engine::SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace ui
