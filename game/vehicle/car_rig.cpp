/*
 * Turns a drawn stroke and a set of numbers into a complete car in the scene: body, wheels, gyros,
 * effects, read-outs and controller. The stroke is recentred on its mean point, and the body's
 * circles, the tube mesh, the wheels and the effects are all placed from that same recentred line,
 * so they stay aligned. The main rigid body comes first because the four joints connect to it.
 * Each piece is noted in the returned rig as it is made, and the controller is added last, copies
 * its references from there and is then handed to the wheels.
 */
#include "game/vehicle/car_rig.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/trig.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/ui/kit.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_part.h"
#include "game/vehicle/pop_up.h"

namespace {

// Depth of the opponent's root; the player's is at 0. The wheels' front details face negative z,
// towards the camera, so the opponent is seen behind the player.
constexpr float kBotLaneZ = 2;
constexpr float kPi = 3.14159265f;

engine::MaterialPtr Material(glm::vec4 color, glm::vec4 emission = glm::vec4(0)) {
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  m->emission = emission;
  return m;
}

// Position, angles and scale are relative to `parent`, so the piece follows it. The mesh is shared
// between objects, so size has to come from the scale here and never from editing the mesh.
engine::SceneObject& MeshObject(engine::Scene& s, const char* name, engine::SceneObject& parent,
                                engine::PrimitiveShape shape, engine::MaterialPtr material, glm::vec3 at,
                                glm::vec3 scale, glm::vec3 euler = glm::vec3(0)) {
  auto& o = s.CreateObject(name, &parent);
  o.SetLocalPosition(at);
  o.SetLocalEulerAngles(euler);
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::SharedPrimitive(shape);  // every car shows the same few primitives
  r.material = std::move(material);
  return o;
}

// The default arch: 30 points over 6 units, 1.3 high in the middle, like a quick drawn stroke.
std::vector<glm::vec2> DefaultShape() {
  std::vector<glm::vec2> p;
  constexpr int n = 30;
  // Dividing by n - 1 makes t reach exactly 1 at the last point, so the arch runs from (0, 0) to
  // (6, 0) and both wheels start at the same height. With 30 points none falls on the middle: the
  // highest two, i = 14 and 15, reach about 1.298.
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / (n - 1);
    p.push_back({6 * t, 1.3f * engine::Sin(kPi * t)});
  }
  return p;
}

// A wheel's look: a dark tyre, a light rim, a hub and two crossed spokes so the turn shows.
void WheelLook(engine::Scene& s, engine::SceneObject& wheel, float r, float depth) {
  // Made on the first call and shared by every wheel of every car afterwards: changing one of
  // these materials at run time would recolour all wheels.
  static const auto tyre = Material({0.12f, 0.12f, 0.14f, 1});
  static const auto rim = Material({0.85f, 0.87f, 0.92f, 1});
  static const auto hub = Material({0.99f, 0.80f, 0.16f, 1});
  // The pieces hang under one child of the wheel, so they turn with its rigid body while their own
  // scales and tilts leave the wheel and its collider alone.
  auto& look = s.CreateObject("Look", &wheel);
  using engine::PrimitiveShape;
  // The cylinder's axis is y: turned 90° about x, it faces the camera.
  MeshObject(s, "Tyre", look, PrimitiveShape::Cylinder, tyre, {0, 0, 0}, {2 * r, depth * 0.5f, 2 * r}, {90, 0, 0});
  // Each layer sits nearer the camera than the one before, so the tyre does not cover it. With
  // depth 0.5 the centres lie at z = 0 for the tyre, -0.02 for the rim, -0.28 for the spokes and
  // -0.30 for the hub.
  MeshObject(s, "Rim", look, PrimitiveShape::Cylinder, rim, {0, 0, -0.02f}, {1.25f * r, depth * 0.5f + 0.02f, 1.25f * r},
             {90, 0, 0});
  for (float a : {0.0f, 90.0f})
    MeshObject(s, "Spoke", look, PrimitiveShape::Cube, tyre, {0, 0, -depth * 0.5f - 0.03f}, {1.15f * r, 0.12f * r, 0.04f},
               {0, 0, a});
  MeshObject(s, "Hub", look, PrimitiveShape::Cylinder, hub, {0, 0, -depth * 0.5f - 0.05f}, {0.35f * r, 0.04f, 0.35f * r},
             {90, 0, 0});
}

// The effect is a child object at a fixed offset, so its source travels with the parent. The
// caller gets a reference to a component that stays on that object.
engine::ParticleEffect& Effect(engine::Scene& s, const char* name, engine::SceneObject& parent, glm::vec3 at,
                               const engine::ParticleEffectDef& def) {
  auto& o = s.CreateObject(name, &parent);
  o.SetLocalPosition(at);
  return o.AddComponent<engine::ParticleEffect>(def);
}

}  // namespace

// Runs again for each car built, so whatever is added here must bear being repeated in the same
// scene.
void SetUpRacePhysics(engine::Scene& scene) {
  auto& world = scene.System<engine::PhysicsWorld>();
  world.SetGravity({0, -kRaceGravity, 0});
  const int my = world.AddLayer(kMyCarLayer);
  const int bot = world.AddLayer(kBotCarLayer);
  // A negative index means the layer is not available. The separation is then skipped as a whole,
  // since both rules need a valid pair.
  if (my >= 0 && bot >= 0) {
    world.SetLayerCollision(my, bot, false);
    // A solver world per car: nothing of one car is ever paired with the other's shapes.
    world.SetLayerLane(my, 0);
    world.SetLayerLane(bot, 1);
  }
}

// The rig holds plain pointers to objects and components of the scene; they are good as long as
// those objects exist. The level's links (`race`, `finishPoint`, `respawn`) are not filled in
// here.
CarRig BuildCarRig(engine::Scene& s, const CarRigDef& def) {
  SetUpRacePhysics(s);
  auto& world = s.System<engine::PhysicsWorld>();
  // If the named layer is missing, its negative index is raised to 0, so the colliders still get a
  // valid layer, but without the separation between the cars.
  const int layer = std::max(0, world.LayerIndex(def.myCar ? kMyCarLayer : kBotCarLayer));
  const float lane = def.myCar ? 0.0f : kBotLaneZ;

  CarRig rig;
  // A line needs two ends to carry two wheels, so an empty or one-point shape is replaced by the
  // arch. This also keeps the division by the point count below away from zero.
  const std::vector<glm::vec2> stroke = def.shape.size() >= 2 ? def.shape : DefaultShape();
  // Mean of the points, not of the line's length: a stretch with many points pulls it closer. For
  // the default arch it is about (3, 0.80), which puts the ends at (-3, -0.80) and (3, -0.80) from
  // the root.
  glm::vec2 centroid(0);
  for (glm::vec2 p : stroke) centroid += p;
  centroid /= static_cast<float>(stroke.size());

  // --- the body ----------------------------------------------------------------------------------
  auto& root = s.CreateObject(def.name.empty() ? (def.myCar ? "MyCar" : "BotCar") : def.name);
  root.SetTag("Car");
  // The depth comes from the lane alone; of the given position x and y are used.
  root.SetPosition({def.position.x, def.position.y, lane});
  rig.root = &root;
  // First entry of `rbs`; the wheels and then the gyros follow, so the order is body, wheel 1,
  // wheel 2, gyro 1, gyro 2.
  auto& body = root.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = def.bodyMass, .angularDamping = 0.1f});
  rig.rbs.push_back(&body);

  auto& meshGen = s.CreateObject("MeshGen", &root);
  rig.meshGen = &meshGen;
  auto& spline = meshGen.AddComponent<engine::Spline>();
  // One node per stroke point, in stroke order, which is also the order the spline runs through.
  // The nodes have no rigid body and no CarPart of their own: their circles belong to the main
  // body, and their contacts reach the controller as part 0.
  for (size_t i = 0; i < stroke.size(); ++i) {
    auto& node = s.CreateObject("Node", &meshGen);
    const glm::vec2 p = stroke[i] - centroid;
    node.SetLocalPosition({p.x, p.y, 0});
    node.SetTag("Car");  // bombs' zones know a car by any of its parts
    node.AddComponent<engine::CircleCollider>(
        def.nodeRadius, engine::ColliderDef{.friction = def.nodeFriction, .layer = layer});
    rig.nodes.push_back(&node);
  }
  spline.SetNodes(rig.nodes);
  auto& tubeRenderer = meshGen.AddComponent<engine::MeshRenderer>();
  tubeRenderer.material = Material(def.bodyColor);
  auto& tube = meshGen.AddComponent<engine::TubeMesh>();
  tube.spline = &spline;
  // Same radius as the node circles, so the visible tube matches what touches the track. Change
  // both together.
  tube.radius = def.nodeRadius;
  tube.sides = 12;

  // Highest point above the centre; the crown floats 1.2 over it. The default arch peaks at about
  // 0.50, giving a crown height of about 1.70.
  float top = 0;
  for (glm::vec2 p : stroke) top = std::max(top, p.y - centroid.y);
  auto& crownPos = s.CreateObject("CrownPos", &root);
  crownPos.SetLocalPosition({0, top + 1.2f, 0});
  rig.crownPos = &crownPos;

  // --- wheels --------------------------------------------------------------------------------------
  const glm::vec2 ends[2] = {stroke.front() - centroid, stroke.back() - centroid};
  engine::SceneObject* wheels[2] = {};
  engine::HingeJoint* wheelJoints[2] = {};
  engine::SceneObject* holders[2] = {};
  // Wheel 1 goes to the first stroke point and wheel 2 to the last, in the order the points are
  // given; nothing here sorts them by x.
  for (int i = 0; i < 2; ++i) {
    auto& w = s.CreateObject(i == 0 ? "Wheel1" : "Wheel2", &root);
    w.SetTag("Car");
    w.SetLocalPosition({ends[i].x, ends[i].y, 0});
    rig.rbs.push_back(&w.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = def.wheelMass, .angularDamping = 0.05f}));
    w.AddComponent<engine::CircleCollider>(def.wheelRadius,
                                           engine::ColliderDef{.friction = def.wheelFriction, .layer = layer});
    auto& joint = w.AddComponent<engine::HingeJoint>();
    joint.SetConnectedBody(&body);
    // Has to equal the wheel's local position set above. With different values the joint would
    // drag the wheel away from the end of the line as soon as the physics runs.
    joint.SetConnectedAnchor({ends[i].x, ends[i].y, 0});
    auto& part = w.AddComponent<CarPart>();
    // Parts 1 and 2, as 0 is the main body. The controller keeps one bit per part, so the numbers
    // must differ: with a shared one, the first wheel to leave the ground would end the other's
    // touch too. The part's `car` is still null here and is set at the very end.
    part.part = i + 1;
    holders[i] = &s.CreateObject("WheelHolder", &w);
    WheelLook(s, w, def.wheelRadius, 0.5f);
    wheels[i] = &w;
    wheelJoints[i] = &joint;
  }
  rig.wheel1 = wheels[0], rig.wheel2 = wheels[1];
  rig.wheelJoint1 = wheelJoints[0], rig.wheelJoint2 = wheelJoints[1];
  rig.wheelHolder1 = holders[0], rig.wheelHolder2 = holders[1];

  // --- gyros: small spinning bodies on the body's origin ------------------------------------------
  engine::SceneObject* gyros[2] = {};
  engine::HingeJoint* gyroJoints[2] = {};
  // A gyro has no collider, so it touches nothing and acts on the car through its joint alone: the
  // motor that spins it turns the body the opposite way, which offsets the reaction of the wheel
  // motors. Zero damping lets it keep its spin.
  for (int i = 0; i < 2; ++i) {
    auto& g = s.CreateObject(i == 0 ? "Hyro1" : "Hyro2", &root);
    rig.rbs.push_back(&g.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = def.gyroMass, .angularDamping = 0}));
    auto& joint = g.AddComponent<engine::HingeJoint>();
    joint.SetConnectedBody(&body);
    gyros[i] = &g;
    gyroJoints[i] = &joint;
  }
  rig.hyro1 = gyros[0], rig.hyro2 = gyros[1];
  rig.hyroJoint1 = gyroJoints[0], rig.hyroJoint2 = gyroJoints[1];

  // --- effects ---------------------------------------------------------------------------------------
  const engine::ParticleEffectDef sparks{.duration = 0.7f, .burstCount = 14, .rate = 30, .capacity = 64,
                                         .lifetimeMin = 0.3f, .lifetimeMax = 0.6f, .speedMin = 3, .speedMax = 7,
                                         .direction = {-1, 0.6f, 0}, .spreadAngle = 35, .gravity = {0, -6, 0},
                                         .sizeMin = 0.25f, .sizeMax = 0.5f, .sizeEnd = 0.2f,
                                         .colorStart = {1, 0.85f, 0.3f, 1}, .colorEnd = {1, 0.3f, 0.1f, 0},
                                         .sprite = "builtin/star", .additive = true};
  // Both boost effects use the same settings, one at each end of the line.
  rig.ps1 = &Effect(s, "ps1", root, {ends[0].x, ends[0].y, 0}, sparks);
  rig.ps2 = &Effect(s, "ps2", root, {ends[1].x, ends[1].y, 0}, sparks);
  // A puff of ink round the new body: the drawing turning into a car. Stopped until a shape is
  // made, and colour-matched to the body so the two cars' puffs tell apart.
  const glm::vec3 ink = glm::mix(glm::vec3(def.bodyColor), glm::vec3(1), 0.3f);
  rig.ps = &Effect(s, "ps", root, {0, 0, 0},
                   {.duration = 0.25f, .burstCount = 40, .rate = 40, .capacity = 64, .lifetimeMin = 0.4f,
                    .lifetimeMax = 0.8f, .speedMin = 3, .speedMax = 8, .direction = {0, 1, 0}, .spreadAngle = 180,
                    .radius = 1.5f, .drag = 2, .sizeMin = 0.9f, .sizeMax = 1.5f, .sizeEnd = 0.3f,
                    .colorStart = {ink, 0.95f}, .colorEnd = {1, 1, 1, 0}, .sprite = "builtin/glow"});
  // Looping, unlike the bursts around it: once started it runs until it is stopped. It starts one
  // wheel radius to the left of the first stroke point and blows towards -x, against the driving
  // direction.
  rig.nitro = &Effect(s, "nitro", root, {ends[0].x - def.wheelRadius, ends[0].y + 0.4f, 0.2f},
                      {.duration = 1, .looping = true, .rate = 60, .capacity = 96, .lifetimeMin = 0.25f,
                       .lifetimeMax = 0.45f, .speedMin = 6, .speedMax = 10, .direction = {-1, 0.1f, 0},
                       .spreadAngle = 12, .sizeMin = 0.5f, .sizeMax = 0.8f, .sizeEnd = 0.1f,
                       .colorStart = {0.4f, 0.8f, 1, 1}, .colorEnd = {0.7f, 0.3f, 1, 0}, .additive = true});
  // The drops fall with the same gravity as the bodies, so a change of `kRaceGravity` carries over
  // to the splash.
  rig.pWater = &Effect(s, "pWater", root, {0, -0.5f, 0},
                       {.duration = 0.3f, .burstCount = 40, .capacity = 64, .lifetimeMin = 0.5f, .lifetimeMax = 0.9f,
                        .speedMin = 4, .speedMax = 9, .direction = {0, 1, 0}, .spreadAngle = 50,
                        .gravity = {0, -kRaceGravity, 0}, .sizeMin = 0.25f, .sizeMax = 0.45f,
                        .colorStart = {0.75f, 0.9f, 1, 0.9f}, .colorEnd = {0.5f, 0.75f, 1, 0}});

  // The coin popup: a small golden burst that rises and switches off.
  auto& plusOne = s.CreateObject("plusOne");
  // Made without a parent, so the template does not travel with the car. It plays on awake, which
  // lets a copy start its burst once it is switched on; the template itself is switched off below
  // before this function returns.
  plusOne.AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{
      .duration = 0.2f, .playOnAwake = true, .burstCount = 8, .capacity = 8, .lifetimeMin = 0.4f, .lifetimeMax = 0.7f,
      .speedMin = 1.5f, .speedMax = 3, .spreadAngle = 60, .sizeMin = 0.5f, .sizeMax = 0.7f, .sizeEnd = 0.3f,
      .colorStart = {1, 0.85f, 0.2f, 1}, .colorEnd = {1, 0.95f, 0.5f, 0}, .sprite = "builtin/star"});
  plusOne.AddComponent<PopUp>();
  plusOne.SetActive(false);
  rig.plusOne = &plusOne;

  // --- interface ----------------------------------------------------------------------------------
  engine::SceneObject* hud = def.hud ? def.hud : &s.CreateObject(def.myCar ? "MyCarHud" : "BotCarHud");
  // The two bars lie 45 apart, more than the 34 of the taller one, so they do not overlap when
  // both cars are given the same `hud`.
  const float barY = def.myCar ? -170.0f : -215.0f;
  auto& bar = ui::Node(s, def.myCar ? "Progress" : "BotProgress", *hud,
                     {.size = {720, def.myCar ? 34.0f : 22.0f}, .anchored = true, .anchor = {0.5f, 1},
                      .anchoredPosition = {0, barY}});
  rig.slider = &bar.AddComponent<engine::Slider>(engine::SliderDef{
      .backgroundColor = {0.1f, 0.12f, 0.25f, 0.45f}, .fillColor = def.progressColor, .cornerRadius = 12,
      .handleScale = def.myCar ? 1.4f : 1.2f, .handleColor = {1, 1, 1, 1}});
  // Over the top of the drawing pad: the praise texts pop up in the sky above the car.
  auto& air = ui::Node(s, "AirTime", *hud,
                     {.size = {700, 80}, .anchored = true, .anchor = {0.5f, 1}, .anchoredPosition = {0, -1085}});
  rig.airTimeText = &air.AddComponent<engine::Label>(engine::LabelDef{
      .fontSize = 64, .color = {1, 0.85f, 0.2f, 1}, .outlineColor = ::ui::kInk, .outlineWidth = 4,
      .bold = true});
  // Without this branch `rig.carSpeed` keeps its initial value, and that is what the opponent's
  // controller receives.
  if (def.myCar) {
    auto& speed = ui::Node(s, "Speed", *hud,
                         {.size = {360, 90}, .anchored = true, .anchor = {0, 1}, .anchoredPosition = {220, -330}});
    rig.carSpeed = &speed.AddComponent<engine::Label>(engine::LabelDef{
        .fontSize = 72, .color = {1, 1, 1, 1}, .align = engine::TextAlign::Left,
        .outlineColor = ::ui::kInk, .outlineWidth = 5, .bold = true});
  }
  auto& winner = ui::Node(s, "WinnerText", *hud, {.size = {900, 200}, .anchored = true, .anchoredPosition = {0, 350}});
  winner.AddComponent<engine::Label>(engine::LabelDef{.text = "WINNER!", .fontSize = 150, .color = ::ui::kYellow,
                                                      .outlineColor = ::ui::kInk, .outlineWidth = 8,
                                                      .bold = true});
  // Stays hidden until the controller shows it at the player's finish.
  winner.SetActive(false);
  rig.winnerText = &winner;

  // --- the controller ---------------------------------------------------------------------------
  auto& car = root.AddComponent<Car>();
  // By now every piece exists, so the references can be copied in one go. Both engine switches are
  // left at false: the finished car does not drive until they are turned on from outside.
  car.myCar = def.myCar;
  car.winnerText = rig.winnerText;
  car.slider = rig.slider;
  car.carSpeed = rig.carSpeed;
  car.airTimeText = rig.airTimeText;
  car.ps1 = rig.ps1;
  car.nitro = rig.nitro;
  car.ps2 = rig.ps2;
  car.plusOne = rig.plusOne;
  // Each stroke point counts 1, so the default arch scores 130. It places the car in the water
  // bands and is separate from the body's real mass.
  car.carFakeMass = 100.0f + static_cast<float>(stroke.size());
  // The default applies when no value was given at all; an explicit 0 is kept and makes a car
  // whose wheels are held still.
  car.targetVelocity = def.targetVelocity.value_or(def.myCar ? kPlayerTargetVelocity : kOpponentTargetVelocity);
  // Must match: on dry land the controller copies `tVelocity` back into `targetVelocity` after
  // each frame, so a speed set in just the latter would be lost after the first one.
  car.tVelocity = car.targetVelocity;
  car.force = def.force;
  car.mass = def.mass;
  car.connectedmass = def.connectedmass;
  car.body = &body;
  car.wheel1 = rig.wheelJoint1;
  car.wheel2 = rig.wheelJoint2;
  car.hyro1 = rig.hyroJoint1;
  car.hyro2 = rig.hyroJoint2;
  car.pWater = rig.pWater;
  rig.car = &car;
  // Closes the loop from the wheels to the controller, which did not exist when they were built. A
  // CarPart with a null `car` drops its contacts, so without this line the car would feel the
  // ground through its body alone.
  for (int i = 0; i < 2; ++i) wheels[i]->GetComponent<CarPart>()->car = &car;
  return rig;
}
