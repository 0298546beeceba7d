/*
 * Assembles the leader crown from primitives: a marker with the Crown component, a raised look
 * below it, and the band, points and gems under that look. Switching off the look hides the parts
 * together while the marker stays active.
 */
#include "game/scene/crown_look.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/scene/scene_kit.h"
#include "game/vehicle/crown.h"

using engine::PrimitiveShape;
using engine::SceneObject;
using glm::vec3;
using scene_kit::MeshObject;
using scene_kit::Primitive;

engine::SceneObject& BuildCrown(engine::Scene& scene, glm::vec3 position) {
  SceneObject& marker = scene.CreateObject("Crown");
  marker.SetPosition(position);
  auto& crown = marker.AddComponent<Crown>();
  SceneObject& look = scene.CreateObject("Crown Look", &marker);
  look.SetLocalPosition({0, 5.5f, 0});
  auto gold = scene_kit::Glow({1.0f, 0.78f, 0.15f}, 0.35f);
  MeshObject(scene, "Band", &look, Primitive(PrimitiveShape::Cylinder), gold, vec3(0), {2.2f, 0.45f, 2.2f});
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 5;
    SceneObject& spike = MeshObject(scene, "Point", &look, Primitive(PrimitiveShape::Cube), gold,
                                    {std::cos(a) * 0.9f, 0.8f, std::sin(a) * 0.9f}, {0.45f, 1.2f, 0.45f});
    spike.SetLocalEulerAngles({0, -glm::degrees(a), 0});
    // The gem inherits its point's scale, so 1.1 x 0.45 = 0.495 wide and 0.4 x 1.2 = 0.48 high
    // make it nearly round.
    MeshObject(scene, "Gem", &spike, Primitive(PrimitiveShape::Sphere), scene_kit::Glow({0.95f, 0.25f, 0.35f}, 0.4f),
               {0, 0.55f, 0}, {1.1f, 0.4f, 1.1f});
  }
  crown.crown = &look;
  look.SetActive(false);
  return marker;
}
