#include "engine/fx/light.h"

#include "engine/core/scene.h"

namespace engine {

Light* Light::Main(const Scene& scene) {
  // Reused between calls, so the renderer's per-frame lookup allocates nothing once warm.
  static std::vector<Light*> found;
  found.clear();
  scene.FindComponents(found, true);
  for (Light* l : found)
    if (l->Enabled()) return l;
  return nullptr;
}

}  // namespace engine
