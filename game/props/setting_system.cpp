/*
 * Walks the control nodes in the order found, counting down in `i`, and copies `prefab` where the
 * count is zero; scale is drawn before depth.
 */
#include "game/props/setting_system.h"

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/props/spline_control_node.h"

void SettingSystem::Start() {
  if (roomBackPrefab) prefab = roomBackPrefab();
  poins.clear();
  GetScene().FindComponents<SplineControlNode>(poins);
  engine::Random& random = GetRuntime().GetRandom();
  for (SplineControlNode* node : poins) {
    if (i == 0 && prefab) {
      engine::SceneObject& copy = GetScene().Instantiate(*prefab, node->Node().Position(), glm::quat(1, 0, 0, 0));
      copy.SetActive(true);
      const float scale = static_cast<float>(random.Range(kScaleMin, kScaleMax)) / 100.0f;
      copy.SetLocalScale(copy.LocalScale() * scale);
      const float depth = static_cast<float>(random.Range(kDepthMin, kDepthMax)) * kDepthUnit;
      copy.SetPosition(copy.Position() + glm::vec3(0, 0, depth));
      placed_.push_back(&copy);
    }
    // Placing at node 0 leaves 9 after the decrement, so zero comes round again at node 10.
    // Without a prefab the count runs the same way.
    if (i == 0) i = kEvery;
    --i;
  }
}

void SettingSystem::RemapReferences(const engine::CopyMap& map) {
  map(prefab);
  for (auto*& o : placed_) map(o);
}
