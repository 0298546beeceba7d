#pragma once
// Stand-in racing cars (until the vehicle rig takes their place) as the scene holds them before anyone has drawn: a body with a default ink
// shape, two wheels on motor hinges, and the Car controller on the root. Inactive until the race
// set-up (LevelSystem::Go) switches them on.
//
//   root "MyCar" / "BotCar"   Car, RigidBody (the body), tag "Car", on its lane's layer
//     "Shape"                 BoxCollider of the default shape
//     "Ink"                   Spline through "Node i" children, TubeMesh + MeshRenderer (the look)
//     "Wheel1", "Wheel2"      RigidBody, CircleCollider, HingeJoint to the body (motor ready)
//
// The root is the car's track position (LevelInfo reads its x and puts it back by it).
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"

class Car;

struct StandInCarDef {
  std::string name = "MyCar";
  /// Lane depth: 0 for the player, 2 for the opponent (drawn behind).
  float z = 0;
  /// Physics layer of the lane.
  int layer = 0;
  /// Colour of the ink body.
  glm::vec3 ink{0.13f, 0.16f, 0.36f};
  /// Colour of the wheel hubs.
  glm::vec3 hub{0.99f, 0.47f, 0.20f};
};

/// Wheel radius of the default rig, world units.
inline constexpr float kStandInWheelRadius = 1.3f;

/// Builds an inactive car rig (see above) and returns its Car.
Car& BuildStandInCar(engine::Scene& scene, const StandInCarDef& def);

/// The leader crown marker (Crown on the root, the visible crown "Crown Look" hidden until the race
/// starts) at `position`.
engine::SceneObject& BuildCrown(engine::Scene& scene, glm::vec3 position);
