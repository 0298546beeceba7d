/*
 * Draws small pictures of cars from a handful of preset strokes. PresetStroke turns a preset
 * number into points, and CarPicture draws them as a line and sets a wheel on the first and the
 * last.
 */
#include "game/scene/window_frame.h"

#include <cmath>
#include <memory>

#include "engine/core/trig.h"
#include "engine/fx/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/scene_kit.h"

namespace scene_kit {

using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

std::vector<vec2> PresetStroke(int preset) {
  std::vector<vec2> p;
  const int n = 24;
  // The inclusive bound gives 25 points, so t reaches 1 and x spans the full -50 to 50.
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, x = -50 + 100 * t, s = t * 3.14159265f;
    float y = 0;
    switch (preset) {
      case 1: y = 6 * engine::Sin(s); break;                           // a plank
      case 2: y = 34 * engine::Sin(s); break;                          // an arch
      // Swings between 18 and -6: 18 at t = 0, -6 at 0.25, 18 again at 0.5.
      case 3: y = 12 * std::abs(std::fmod(t * 4, 2.0f) - 1) * 2 - 6; break;  // a zigzag
      case 4: y = 20 * engine::Sin(s) + 10 * engine::Sin(3 * s); break;   // a crown
      case 5: y = 30 * t; break;                                       // a wedge
      case 6: y = 26 * engine::Sin(s) * (1 - 0.5f * t); break;         // a shark fin
      case 7: y = 10 * engine::Sin(4 * s); break;                      // a wave
      // Any number outside 1 to 7 gets this shape, so the result is never empty.
      default: y = 28 * (1 - std::abs(2 * t - 1)); break;              // a tent
    }
    p.push_back({x, y});
  }
  return p;
}

// A miniature car: the stroke and two wheels at its ends.
void CarPicture(engine::Scene& scene, SceneObject& parent, int preset, float scale, vec4 color) {
  SceneObject& pic = Node(scene, "Car", parent, {.size = kDrawBox});
  pic.SetLocalScale(scale);
  const auto stroke = PresetStroke(preset);
  pic.AddComponent<engine::PolyLine>(engine::PolyLineDef{.width = 7, .color = color}).SetPoints(stroke);
  // Wheels follow the stroke's end heights: on preset 5 the left one sits at 0 and the right one
  // at 30.
  for (vec2 end : {stroke.front(), stroke.back()}) {
    SceneObject& wheel = Node(scene, "Wheel", pic, {.size = {26, 26}}, end);
    Icon(wheel, "builtin/circle", {0.12f, 0.12f, 0.15f, 1});
    SceneObject& hub = Node(scene, "Hub", wheel, {.size = {12, 12}});
    Icon(hub, "builtin/circle", {0.92f, 0.92f, 0.95f, 1});
  }
}

}  // namespace scene_kit
