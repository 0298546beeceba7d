/*
 * Assembles a car out of simple shapes, and separately the marker for the leader's crown.
 * BuildStandInCar makes the root with its rigid body first, then the collider and the ink curve,
 * and last calls Wheel twice to hinge a wheel to that body. The collider's width, the ends of the
 * ink and the wheel centres all come from kHalfLength, so they move together when it changes. The
 * car is returned wholly inactive, while the crown has only its visible part switched off.
 */
#include "game/scene/stand_in_car.h"

#include <cmath>
#include <vector>

#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/scene/scene_kit.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

namespace {

using engine::PrimitiveShape;
using engine::SceneObject;
using glm::vec3;
using scene_kit::MeshObject;
using scene_kit::Primitive;

// A gentle hump, as most first drawings are: the default shape until a stroke replaces it.
constexpr int kInkNodes = 7;
constexpr float kHalfLength = 4.5f;

// Makes one wheel at x along the car. The wheel has a rigid body of its own, so it can turn apart
// from the car, and the hinge is what ties the two together; the car's body must therefore exist
// before this is called.
SceneObject& Wheel(engine::Scene& scene, SceneObject& root, engine::RigidBody& body, const StandInCarDef& def,
                   const char* name, float x) {
  SceneObject& w = scene.CreateObject(name, &root);
  w.SetLocalPosition({x, 0, 0});
  w.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.angularDamping = 0.1f});
  w.AddComponent<engine::CircleCollider>(kStandInWheelRadius, engine::ColliderDef{.friction = 1.2f, .density = 10, .layer = def.layer});
  auto& hinge = w.AddComponent<engine::HingeJoint>();
  hinge.SetConnectedBody(&body);
  // The same x as the wheel's local position, so the joint's anchor on the car coincides with the
  // wheel's centre. If the two differed, the joint would pull the wheel away from where it was
  // placed.
  hinge.SetConnectedAnchor({x, 0, 0});
  hinge.SetUseMotor(true);
  hinge.SetMotor({.targetVelocity = 0, .force = 600, .freeSpin = true});
  // Tyre, rim and hub, facing the camera.
  SceneObject& tyre = MeshObject(scene, "Tyre", &w, Primitive(PrimitiveShape::Cylinder), scene_kit::Lit({0.12f, 0.12f, 0.15f}),
                                 vec3(0), {kStandInWheelRadius * 2, 0.6f, kStandInWheelRadius * 2});
  // Tips the cylinder's long axis from y to z, so its round face looks along the depth axis; the
  // rim and the hub are turned the same way.
  tyre.SetLocalEulerAngles({90, 0, 0});
  // The rim and then the hub are shifted further towards negative z than the tyre. All three are
  // equally thick, so without the shifts their faces would lie in one plane.
  SceneObject& rim = MeshObject(scene, "Rim", &w, Primitive(PrimitiveShape::Cylinder), scene_kit::Lit({0.92f, 0.92f, 0.95f}),
                                {0, 0, -0.2f}, {kStandInWheelRadius * 1.2f, 0.6f, kStandInWheelRadius * 1.2f});
  rim.SetLocalEulerAngles({90, 0, 0});
  SceneObject& hub = MeshObject(scene, "Hub", &w, Primitive(PrimitiveShape::Cylinder), scene_kit::Glow(def.hub, 0.2f),
                                {0, 0, -0.35f}, {kStandInWheelRadius * 0.55f, 0.6f, kStandInWheelRadius * 0.55f});
  hub.SetLocalEulerAngles({90, 0, 0});
  // A spoke, so a turning wheel is seen to turn.
  MeshObject(scene, "Spoke", &w, Primitive(PrimitiveShape::Cube), scene_kit::Lit({0.35f, 0.35f, 0.4f}), {0, 0, -0.42f},
             {kStandInWheelRadius * 1.1f, 0.22f, 0.1f});
  return w;
}

}  // namespace

Car& BuildStandInCar(engine::Scene& scene, const StandInCarDef& def) {
  SceneObject& root = scene.CreateObject(def.name);
  root.SetTag("Car");
  root.SetLocalPosition({0, 0, def.z});
  auto& body = root.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.angularDamping = 0.3f});
  auto& car = root.AddComponent<Car>();

  SceneObject& shape = scene.CreateObject("Shape", &root);
  shape.AddComponent<engine::BoxCollider>(glm::vec2(kHalfLength * 2, 1.6f),
                                          engine::ColliderDef{.offset = {0, 1.6f}, .density = 4, .layer = def.layer});

  SceneObject& ink = scene.CreateObject("Ink", &root);
  auto& spline = ink.AddComponent<engine::Spline>();
  std::vector<SceneObject*> nodes;
  for (int i = 0; i < kInkNodes; ++i) {
    // Dividing by one less than the node count makes t run from 0 to 1 inclusive, which puts the
    // end nodes exactly above the wheel centres.
    const float t = static_cast<float>(i) / (kInkNodes - 1);
    SceneObject& node = scene.CreateObject("Node " + std::to_string(i), &ink);
    // Half a sine wave raised by 0.6: node 0 is at (-4.5, 0.6), node 3 at the top at (0, 3.0), and
    // node 6 at (4.5, 0.6).
    node.SetLocalPosition({-kHalfLength + 2 * kHalfLength * t, 0.6f + 2.4f * std::sin(t * 3.14159265f), 0});
    nodes.push_back(&node);
  }
  spline.SetNodes(nodes);
  auto& tube = ink.AddComponent<engine::TubeMesh>();
  tube.radius = 0.55f;
  tube.sides = 12;
  tube.segmentsPerSpan = 6;
  ink.AddComponent<engine::MeshRenderer>().material = scene_kit::Lit(def.ink);

  Wheel(scene, root, body, def, "Wheel1", -kHalfLength);
  Wheel(scene, root, body, def, "Wheel2", kHalfLength);
  (void)car;
  // Switched off last, once the whole rig hangs under the root, so the children go inactive with
  // it.
  root.SetActive(false);
  return car;
}

engine::SceneObject& BuildCrown(engine::Scene& scene, glm::vec3 position) {
  SceneObject& marker = scene.CreateObject("Crown");
  marker.SetPosition(position);
  auto& crown = marker.AddComponent<Crown>();
  SceneObject& look = scene.CreateObject("Crown Look", &marker);
  look.SetLocalPosition({0, 5.5f, 0});
  auto gold = scene_kit::Glow({1.0f, 0.78f, 0.15f}, 0.35f);
  MeshObject(scene, "Band", &look, Primitive(PrimitiveShape::Cylinder), gold, vec3(0), {2.2f, 0.45f, 2.2f});
  for (int i = 0; i < 5; ++i) {
    // Spaces the five points 72 degrees apart on a circle of radius 0.9; point 1 lands at about x
    // 0.28, z 0.86.
    const float a = static_cast<float>(i) * 6.2831853f / 5;
    SceneObject& spike = MeshObject(scene, "Point", &look, Primitive(PrimitiveShape::Cube), gold,
                                    {std::cos(a) * 0.9f, 0.8f, std::sin(a) * 0.9f}, {0.45f, 1.2f, 0.45f});
    // The negative angle turns the point's own x axis outwards along its radius, since a positive
    // turn about y carries x towards negative z.
    spike.SetLocalEulerAngles({0, -glm::degrees(a), 0});
    // The gem inherits the point's uneven scale, and its own scale evens that out: 1.1 x 0.45 and
    // 0.4 x 1.2 both come to nearly 0.5, so it looks round.
    MeshObject(scene, "Gem", &spike, Primitive(PrimitiveShape::Sphere), scene_kit::Glow({0.95f, 0.25f, 0.35f}, 0.4f),
               {0, 0.55f, 0}, {1.1f, 0.4f, 1.1f});
  }
  crown.crown = &look;
  // Only the look is hidden; the marker that carries the Crown component stays active.
  look.SetActive(false);
  return marker;
}
