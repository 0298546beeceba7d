#pragma once
// A drawn car the way the game builds one, for physics tests and benchmarks: a main body carrying
// a row of circle nodes (the stroke), two wheels hinged at the stroke's ends, and two gyro bodies
// hinged on the body's origin. Plus tracks: a closed slab and a long wavy closed piece.
#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace physics_test {

struct CarRig {
  engine::SceneObject* root = nullptr;
  engine::RigidBody* body = nullptr;
  engine::SceneObject* nodeParent = nullptr;
  std::vector<engine::SceneObject*> nodes;
  engine::RigidBody* wheelBody[2] = {};
  engine::HingeJoint* wheel[2] = {};
  engine::HingeJoint* gyro[2] = {};
};

struct CarDef {
  glm::vec3 position{0, 1.5f, 0};
  int nodes = 60;
  float length = 6;        // stroke from -length/2 to +length/2 in body space
  float nodeRadius = 0.3f;
  float wheelRadius = 0.6f;
  float wheelDensity = 10;
  float motorForce = 400;
  int layer = 0;
  bool gyros = true;
  /// Body-local node positions; empty = StrokePoints(nodes, length).
  std::vector<glm::vec2> stroke;
};

/// Node positions of a slightly bowed stroke, body-local.
inline std::vector<glm::vec2> StrokePoints(int n, float length, float bow = 0.6f) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < n; ++i) {
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
    p.push_back({(t - 0.5f) * length, bow * std::sin(t * 3.14159265f)});
  }
  return p;
}

/// Nodes the way the drawing lays them: `spacing` apart along an arch `width` wide, as tall as it
/// takes to fit n nodes (60 nodes 0.3 apart make an outline of about 18 units).
inline std::vector<glm::vec2> SpacedArch(int n, float spacing, float width = 10) {
  constexpr int kSamples = 2048;
  auto curve = [width](float h, float t) {
    return glm::vec2((t - 0.5f) * width, h * std::sin(t * 3.14159265f));
  };
  auto length = [&](float h) {
    float len = 0;
    for (int i = 1; i <= kSamples; ++i) {
      const glm::vec2 d = curve(h, static_cast<float>(i) / kSamples) - curve(h, static_cast<float>(i - 1) / kSamples);
      len += std::sqrt(d.x * d.x + d.y * d.y);
    }
    return len;
  };
  const float want = spacing * static_cast<float>(n - 1);
  float lo = 0, hi = want;
  for (int k = 0; k < 40; ++k) (length(0.5f * (lo + hi)) < want ? lo : hi) = 0.5f * (lo + hi);
  const float h = 0.5f * (lo + hi);
  std::vector<glm::vec2> p{curve(h, 0)};
  float carried = 0;
  for (int i = 1; i <= kSamples && static_cast<int>(p.size()) < n; ++i) {
    const glm::vec2 a = curve(h, static_cast<float>(i - 1) / kSamples), b = curve(h, static_cast<float>(i) / kSamples);
    const glm::vec2 d = b - a;
    carried += std::sqrt(d.x * d.x + d.y * d.y);
    if (carried >= spacing) {
      p.push_back(b);
      carried = 0;
    }
  }
  if (static_cast<int>(p.size()) < n) p.push_back(curve(h, 1));
  // Centred on the body's origin, as the conversion places them around the centroid.
  glm::vec2 c(0);
  for (glm::vec2 q : p) c += q;
  c /= static_cast<float>(p.size());
  for (glm::vec2& q : p) q -= c;
  return p;
}

inline CarRig BuildCar(engine::Scene& scene, const CarDef& def) {
  CarRig car;
  car.root = &scene.CreateObject("Car");
  car.root->SetPosition(def.position);
  car.body = &car.root->AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = 160});
  car.nodeParent = &scene.CreateObject("MeshGen", car.root);
  const auto points = def.stroke.empty() ? StrokePoints(def.nodes, def.length) : def.stroke;
  for (const glm::vec2& p : points) {
    auto& node = scene.CreateObject("Node", car.nodeParent);
    node.SetLocalPosition({p.x, p.y, 0});
    node.AddComponent<engine::CircleCollider>(def.nodeRadius, engine::ColliderDef{.layer = def.layer});
    car.nodes.push_back(&node);
  }
  const glm::vec2 ends[2] = {points.front(), points.back()};
  for (int i = 0; i < 2; ++i) {
    auto& w = scene.CreateObject(i == 0 ? "Wheel1" : "Wheel2");
    w.SetPosition(car.root->TransformPoint({ends[i].x, ends[i].y, 0}));
    car.wheelBody[i] = &w.AddComponent<engine::RigidBody>();
    w.AddComponent<engine::CircleCollider>(def.wheelRadius,
                                           engine::ColliderDef{.friction = 1, .density = def.wheelDensity, .layer = def.layer});
    car.wheel[i] = &w.AddComponent<engine::HingeJoint>();
    car.wheel[i]->SetConnectedBody(car.body);
    car.wheel[i]->SetConnectedAnchor({ends[i].x, ends[i].y, 0});
    car.wheel[i]->SetUseMotor(true);
  }
  if (def.gyros) {
    for (int i = 0; i < 2; ++i) {
      auto& g = scene.CreateObject(i == 0 ? "Hyro1" : "Hyro2", car.root);
      g.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = 1});
      car.gyro[i] = &g.AddComponent<engine::HingeJoint>();
      car.gyro[i]->SetConnectedBody(car.body);
    }
  }
  return car;
}

/// Runs both wheels (and the gyros against them) at a target velocity in degrees per second.
inline void Drive(CarRig& car, float targetVelocity, float force = 400, bool freeSpin = true) {
  for (auto* w : car.wheel) {
    w->SetUseMotor(true);
    w->SetMotor({.targetVelocity = targetVelocity, .force = force, .freeSpin = freeSpin});
  }
  for (auto* g : car.gyro)
    if (g) {
      g->SetUseMotor(true);
      g->SetMotor({.targetVelocity = -targetVelocity, .force = force, .freeSpin = freeSpin});
    }
}

/// A closed slab, its top at y = 0 from x0 to x1, `depth` thick.
inline engine::SceneObject& BuildSlab(engine::Scene& scene, float x0, float x1, float depth, int layer) {
  auto& o = scene.CreateObject("Track");
  o.SetTag("Track");
  o.AddComponent<engine::ChainCollider>(std::vector<glm::vec2>{{x0, -depth}, {x1, -depth}, {x1, 0}, {x0, 0}}, true,
                                        engine::ColliderDef{.friction = 1, .layer = layer});
  return o;
}

/// A closed track piece with a gently rolling top of `vertices` - 2 points over [x0, x1].
inline engine::SceneObject& BuildRollingTrack(engine::Scene& scene, float x0, float x1, int vertices, int layer) {
  std::vector<glm::vec2> pts;
  const int top = vertices - 2;
  for (int i = 0; i < top; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(top - 1);
    pts.push_back({x, 0.8f * std::sin(x * 0.15f) + 0.3f * std::sin(x * 0.41f)});
  }
  pts.push_back({x1, -10});
  pts.push_back({x0, -10});
  auto& o = scene.CreateObject("Track");
  o.SetTag("Track");
  o.AddComponent<engine::ChainCollider>(pts, true, engine::ColliderDef{.friction = 1, .layer = layer});
  return o;
}

}  // namespace physics_test
