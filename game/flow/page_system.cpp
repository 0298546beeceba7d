#include "game/flow/page_system.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"

namespace {

// At most `step` units towards the target, landing on it exactly when within reach.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float step) {
  const glm::vec3 d = to - from;
  const float distance = glm::length(d);
  if (distance <= step || distance == 0) return to;
  return from + d / distance * step;
}

void Show(engine::Image* dot, const std::string& sprite) {
  if (dot) dot->sprite = sprite;
}

}  // namespace

void PageSystem::Start() {
  pos0 = {0, 0, 0};
  pos1 = {-4000, 0, 0};
  pos2 = {4000, 0, 0};
}

void PageSystem::FrameStep() {
  const engine::Input& input = GetRuntime().GetInput();
  if (input.PointerDown()) {
    xPosStart = input.PointerPosition().x;
    canSwitch = true;
  }
  if (input.PointerHeld()) {
    xPos = input.PointerPosition().x - xPosStart;
    if (canSwitch) {
      if (xPos > kSwipeDistance) {
        Show(dot1, dotOn);
        Show(dot2, dotOff);
        page1On = true;
        canSwitch = false;
      } else if (xPos < -kSwipeDistance) {
        Show(dot1, dotOff);
        Show(dot2, dotOn);
        page1On = false;
        canSwitch = false;
      }
    }
  }
  // A fixed step per frame, as the slide was tuned on phones running at a steady 60.
  if (page1) page1->SetLocalPosition(MoveTowards(page1->LocalPosition(), page1On ? pos0 : pos1, kSlideStep));
  if (page2) page2->SetLocalPosition(MoveTowards(page2->LocalPosition(), page1On ? pos2 : pos0, kSlideStep));
}

void PageSystem::RemapReferences(const engine::CopyMap& map) { map(page1), map(page2), map(dot1), map(dot2); }
