#pragma once
// The opponent's Bot on the opponent's car rig (game/vehicle/car_rig.h), with the few objects it
// needs that the rig does not make: the collider-node template in the opponent's layer, the name
// label that rides above the shape, and, for the development capture, a pointer probe and a
// stroke line inside the drawing zone. Runs at scene assembly only.
//
//   "BotNodeTemplate"   inactive; CircleCollider like the rig's own nodes (BotCar layer)
//   "<car root>"
//     "Nick"            Label with the opponent's name (re-parented under the Bot's "CrownPos")
//   "<zone>"            only with a zone given:
//     "BotPaint"        the development capture's pointer probe
//     "BotStroke"       PolyLine of the stroke being captured
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Label;
class ParticleEffect;
class PolyLine;
}  // namespace engine
struct CarRig;
class Bot;
class Drawing;

struct BotRigDef {
  /// The player's drawing component (the development mode disables it); may be nullptr.
  Drawing* drawing = nullptr;
  /// Layers the probes see; 0 = the "Track" and "Props" layers (the track and its solid props,
  /// the pits tagged "lose" among them).
  engine::LayerMask trackLayers = 0;
  /// Development mode: the pointer draws the opponent's stroke; P saves it.
  bool drawBotCar = false;
  /// The drawing zone whose local units are stroke units; the probe and the line go under it.
  engine::SceneObject* zone = nullptr;
  /// Effect placed at each new shape's centroid; nullptr takes the rig's own.
  engine::ParticleEffect* ps = nullptr;
  /// The name label's first text (the game manager's search screen names the opponent later).
  std::string nickText = "Rival";
  /// Name label line height, world units.
  float nickSize = 1.2f;
  glm::vec4 nickColor{0.72f, 0.16f, 0.22f, 1};
  /// Outline around the name, so it reads over sky and hills alike; width in world units.
  glm::vec4 nickOutlineColor{1, 1, 1, 0.95f};
  float nickOutlineWidth = 0.12f;
};

struct BotRig {
  Bot* bot = nullptr;
  engine::SceneObject* collider = nullptr;  ///< the node template
  engine::SceneObject* nick = nullptr;
  engine::Label* nickLabel = nullptr;
  engine::SceneObject* paint = nullptr;     ///< nullptr without a zone
  engine::PolyLine* lr = nullptr;           ///< nullptr without a zone
};

/// Adds a Bot to the opponent's car root and fills every field from the rig and `def`.
BotRig AttachBot(engine::Scene& scene, const CarRig& opponentRig, const BotRigDef& def = {});
