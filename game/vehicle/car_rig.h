#pragma once
// The car rig: builds one complete racing car (the player's in lane z = 0 or the opponent's in
// lane z = 2) with its physics, looks, effects, interface widgets and a Car controller wired to all
// of it. Runs at scene assembly only.
//
//   "<name>"        main body rbs[0]: RigidBody, Car; at the shape's centroid
//     "MeshGen"     parent of the collider nodes; Spline through the main nodes + TubeMesh (the body)
//       "Node k"    CircleCollider (the drawing's conversion replaces these with its own)
//     "CrownPos"    crown anchor above the shape
//     "Wheel1/2"    own RigidBody, CircleCollider, HingeJoint to the body (connected anchor = the
//                   stroke end in the BODY's local space), CarPart; "WheelHolder" (skins go here)
//                   and "Look" (tyre, rim, spokes) below it
//     "Hyro1/2"     small bodies on HingeJoints at the body's origin, motors turned against the wheels
//     "ps1", "ps2"  boost effects at the wheels; "nitro" behind the car; "pWater" the splash
//
// Physics: each lane's car is on its own layer ("MyCar", "BotCar"); the two layers never touch,
// and both touch every other layer (track, props). Joined bodies never collide with each other.
//
// Editor values, measured on the shipped levels with the headless drive test (car_drive_test):
// gravity 30 units/s² down; target velocity -2500 °/s on wheels of radius 0.42 (about 18.3
// units/s on the flat: the shipped levels take 27-33 s, the tutorial 16 s, level 1 in the full
// level scene over its spline track 25.7 s); motor force 2200 per
// joint (the climb barely changes between 1500 and 3000, the 41° hills of level 2 included); body
// mass 130 (= 100 + the 30 points of the fixed shape, as the conversion sets it); wheels 60 each,
// gyros 4 each. Heavy wheels keep the weight low and the whole car near 260, so a jump pad's 5200
// lifts it about 7 units and a boost adds about 13 units/s without flipping it: with 12-mass
// wheels and gravity 20 it flipped on three of five levels after pads. At that weight the water
// lifts of 8000 and 7000 float the smallest shapes and sink the rest. Tyre friction 1.2, body
// nodes 0.3 (a body that scrapes slides on); mass and connected mass scales 1 (kept on the
// joints, no effect in the planar solver).
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"

namespace engine {
class HingeJoint;
class Label;
class ParticleEffect;
class RigidBody;
class Slider;
}  // namespace engine
class Car;

/// World gravity of a race, units per second squared (down).
inline constexpr float kRaceGravity = 30;
/// Editor target velocities of the wheel motors, degrees per second (negative drives towards +x).
/// The player's car runs a little faster than the opponent's, so the race is decided by the
/// drawing: an opponent of the same speed with a stored stroke as good as the player's wins half
/// the races by a hair. The game also holds the opponent at -2500 on its first levels.
inline constexpr float kPlayerTargetVelocity = -2575;
inline constexpr float kOpponentTargetVelocity = -2500;
/// Physics layer names of the two lanes' cars.
inline constexpr const char* kMyCarLayer = "MyCar";
inline constexpr const char* kBotCarLayer = "BotCar";

struct CarRigDef {
  /// True for the player's car (lane z = 0); false for the opponent's (lane z = 2).
  bool myCar = true;
  /// Where the body's origin starts; z is replaced by the lane's depth.
  glm::vec3 position{0, 3, 0};
  /// Name of the root object ("MyCar" / "BotCar" when empty).
  std::string name;
  /// Canvas object the car's widgets go under (progress bar, read-outs, winner text); nullptr
  /// makes them under a plain object of their own, not drawn (headless tests).
  engine::SceneObject* hud = nullptr;

  // --- editor values of the Car -------------------------------------------------------------
  /// Degrees per second; negative drives towards +x. Empty: the lane's own editor value,
  /// kPlayerTargetVelocity or kOpponentTargetVelocity.
  std::optional<float> targetVelocity;
  float force = 2200;            ///< largest motor torque of each of the four joints
  float mass = 1;                ///< wheel joints' mass scale
  float connectedmass = 1;       ///< wheel joints' connected mass scale

  // --- physical make-up ----------------------------------------------------------------------
  float wheelRadius = 0.42f;   ///< units
  float wheelMass = 60;        ///< each wheel's body
  float wheelFriction = 1.2f;
  float bodyMass = 130;        ///< the conversion sets n + 100 on every new shape
  float nodeRadius = 0.3f;     ///< each collider node of the body (and the tube's radius)
  float nodeFriction = 0.3f;
  float gyroMass = 4;          ///< each gyro body (no colliders)
  /// The fixed shape until a stroke is drawn: main node positions relative to the first wheel,
  /// x along the track; empty = the default arch (30 points, 6 units between the wheels).
  std::vector<glm::vec2> shape;

  // --- looks -------------------------------------------------------------------------------------
  glm::vec4 bodyColor{0.99f, 0.47f, 0.20f, 1};
  glm::vec4 progressColor{0.27f, 0.78f, 0.42f, 1};
};

/// What the rig made; every pointer is set.
struct CarRig {
  engine::SceneObject* root = nullptr;
  Car* car = nullptr;
  /// The car's rigid bodies; [0] is the main body, then the wheels and the gyros.
  std::vector<engine::RigidBody*> rbs;
  engine::SceneObject* meshGen = nullptr;
  /// The collider nodes of the fixed shape (main nodes, in stroke order).
  std::vector<engine::SceneObject*> nodes;
  engine::SceneObject* wheel1 = nullptr;
  engine::SceneObject* wheel2 = nullptr;
  engine::HingeJoint* wheelJoint1 = nullptr;
  engine::HingeJoint* wheelJoint2 = nullptr;
  engine::SceneObject* hyro1 = nullptr;
  engine::SceneObject* hyro2 = nullptr;
  engine::HingeJoint* hyroJoint1 = nullptr;
  engine::HingeJoint* hyroJoint2 = nullptr;
  /// Where wheel skins are copied to (CustomizeSystem's firstWheel / secondWheel).
  engine::SceneObject* wheelHolder1 = nullptr;
  engine::SceneObject* wheelHolder2 = nullptr;
  engine::SceneObject* crownPos = nullptr;
  /// The puff of ink at the centroid of each new shape (the conversion plays it).
  engine::ParticleEffect* ps = nullptr;
  engine::ParticleEffect* ps1 = nullptr;
  engine::ParticleEffect* ps2 = nullptr;
  engine::ParticleEffect* nitro = nullptr;
  engine::ParticleEffect* pWater = nullptr;
  /// Template of the coin popup (inactive).
  engine::SceneObject* plusOne = nullptr;
  engine::Slider* slider = nullptr;
  engine::Label* carSpeed = nullptr;     ///< the player's car only (nullptr for the opponent)
  engine::Label* airTimeText = nullptr;
  engine::SceneObject* winnerText = nullptr;
};

/// Adds the two car layers (switched off against each other) and sets the race gravity.
/// Idempotent; BuildCarRig calls it.
void SetUpRacePhysics(engine::Scene& scene);

/// Builds one car as described at the top of this file. The root is left active; the race flow
/// deactivates it until the race set-up when it needs to.
CarRig BuildCarRig(engine::Scene& scene, const CarRigDef& def);
