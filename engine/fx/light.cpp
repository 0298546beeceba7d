/*
 * Finds the scene's main light through a cache that lights invalidate when they are enabled,
 * disabled or destroyed.
 */
#include "engine/fx/light.h"

#include "engine/core/scene.h"
#include "engine/fx/first_active.h"

namespace engine {

namespace {
FirstActive<Light> gMain;
}  // namespace

Light::~Light() { gMain.Changed(); }
void Light::OnEnable() { gMain.Changed(); }
void Light::OnDisable() { gMain.Changed(); }

Light* Light::Main(const Scene& scene) { return gMain.Get(scene); }

}  // namespace engine
