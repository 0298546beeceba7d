#include "game/scene/preset_looks.h"

#include <array>
#include <memory>
#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh_renderer.h"
#include "game/drawing/drawing.h"
#include "game/vehicle/car_rig.h"

namespace {

// The colours tools/make_shop_sprites.py paints the presets' pictures with (index 0 unused).
constexpr std::array<glm::vec4, kPresetLookCount> kPresetColors = {{
    {0.231f, 0.247f, 0.361f, 1},  // #3b3f5c
    {0.184f, 0.502f, 0.929f, 1},  // #2f80ed
    {0.949f, 0.600f, 0.290f, 1},  // #f2994a
    {0.608f, 0.318f, 0.878f, 1},  // #9b51e0
    {0.153f, 0.682f, 0.376f, 1},  // #27ae60
    {0.922f, 0.341f, 0.341f, 1},  // #eb5757
    {0.102f, 0.604f, 0.651f, 1},  // #1a9aa6
    {0.851f, 0.275f, 0.561f, 1},  // #d9468f
    {0.420f, 0.357f, 0.294f, 1},  // #6b5b4b
}};

}  // namespace

glm::vec4 PresetBodyColor(int preset) {
  return kPresetColors[static_cast<size_t>(preset >= 0 && preset < kPresetLookCount ? preset : 0)];
}

void AttachPresetLooks(engine::Scene& scene, const CarRig& playerRig, Drawing& drawing) {
  engine::MeshRenderer* tube = playerRig.meshGen ? playerRig.meshGen->GetComponent<engine::MeshRenderer>() : nullptr;
  drawing.mr = tube;
  drawing.cars_m.clear();
  drawing.carsPreset.clear();
  // The trails ride with the body; the drawing switches the whole group off for a drawn car.
  engine::SceneObject& looks = scene.CreateObject("Preset Looks", playerRig.root);
  for (int k = 0; k < kPresetLookCount; ++k) {
    if (k == 0 || !tube || !tube->material) {
      drawing.cars_m.push_back(tube ? tube->material : nullptr);
    } else {
      auto paint = std::make_shared<engine::Material>(*tube->material);
      paint->color = kPresetColors[static_cast<size_t>(k)];
      drawing.cars_m.push_back(std::move(paint));
    }
    engine::SceneObject& look = scene.CreateObject("Preset " + std::to_string(k), &looks);
    if (k > 0) {
      const glm::vec4 c = kPresetColors[static_cast<size_t>(k)];
      // A thin streak of the preset's colour left behind as the car drives: its signature.
      look.AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{
          .duration = 1, .looping = true, .playOnAwake = true, .rate = 24, .capacity = 48, .lifetimeMin = 0.5f,
          .lifetimeMax = 0.8f, .speedMin = 0.2f, .speedMax = 0.8f, .direction = {-1, 0.2f, 0}, .spreadAngle = 25,
          .radius = 0.6f, .sizeMin = 0.35f, .sizeMax = 0.6f, .sizeEnd = 0.1f,
          .colorStart = {c.r, c.g, c.b, 0.7f}, .colorEnd = {c.r, c.g, c.b, 0}});
    }
    look.SetActive(false);
    drawing.carsPreset.push_back(&look);
  }
}
