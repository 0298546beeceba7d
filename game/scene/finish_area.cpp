/*
 * Turns the finish object named by LevelInfo into a working finish area. AddFinish checks the
 * root, adds the Finish, hangs five confetti effects on a row below the area and hands each to
 * `finish.ps`, then searches the level for a chest. The chest must already be in the tree when
 * this runs.
 */
#include "game/scene/finish_area.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_effect.h"
#include "game/flow/level_info.h"
#include "game/vehicle/finish.h"

namespace {

// Objects below `root` (depth first) with this tag.
engine::SceneObject* FindTagged(engine::SceneObject& root, std::string_view tag) {
  // The root itself counts as a match; among several, the first in child order wins.
  if (root.CompareTag(tag)) return &root;
  for (engine::SceneObject* child : root.Children())
    if (engine::SceneObject* hit = FindTagged(*child, tag)) return hit;
  return nullptr;
}

}  // namespace

Finish* AddFinish(engine::Scene& scene, engine::SceneObject& levelRoot) {
  auto* info = levelRoot.GetComponent<LevelInfo>();
  if (!info || !info->finish) {
    engine::Log::Error("AddFinish: level \"" + levelRoot.Name() + "\" has no LevelInfo with a finish");
    return nullptr;
  }
  engine::SceneObject& area = *info->finish;
  auto& finish = area.AddComponent<Finish>();
  // A row of confetti bursts over the line, fired one per gate the player passes.
  const glm::vec4 colours[] = {{1, 0.8f, 0.16f, 1}, {0.22f, 0.56f, 0.96f, 1}, {0.93f, 0.27f, 0.30f, 1},
                               {0.27f, 0.78f, 0.42f, 1}, {0.6f, 0.36f, 0.92f, 1}};
  auto& row = scene.CreateObject("Celebration", &area);
  for (int i = 0; i < 5; ++i) {
    auto& o = scene.CreateObject("Confetti", &row);
    // The bursts stand at x = -8, -4, 0, 4 and 8, and enter `finish.ps` in that order.
    o.SetLocalPosition({-8.0f + 4.0f * static_cast<float>(i), 9, 1});
    auto& fx = o.AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{
        .duration = 0.5f, .burstCount = 60, .capacity = 80, .lifetimeMin = 1.2f, .lifetimeMax = 2,
        .speedMin = 6, .speedMax = 12, .spreadAngle = 40, .radius = 0.3f, .gravity = {0, -9, 0}, .drag = 0.8f,
        .sizeMin = 0.3f, .sizeMax = 0.55f, .colorStart = colours[i], .colorEnd = colours[(i + 2) % 5] * glm::vec4(1, 1, 1, 0),
        .spin = 360, .sprite = "builtin/square", .seed = static_cast<uint64_t>(101 + i)});
    finish.ps.push_back(&fx);
  }
  // A level without a chest still gets its finish; `finish.anim` is then left as it was.
  if (engine::SceneObject* chest = FindTagged(levelRoot, "chest")) finish.anim = chest->GetComponent<engine::Animation>();
  return &finish;
}
