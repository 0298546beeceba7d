/*
 * Equips the opponent's car root with its Bot during scene assembly. AttachBot first makes the
 * helper objects (node template, name label and, given a zone, the capture probe and line), then
 * adds the Bot and copies the rig's parts, the definition's settings and those helpers into it.
 * The race flags and the two cars are not set here; they stay null until the game manager hands
 * them over.
 */
#include "game/opponent/bot_rig.h"

#include <algorithm>

#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/label.h"
#include "engine/ui/poly_line.h"
#include "game/opponent/bot.h"
#include "game/vehicle/car_rig.h"

// rig.root must not be null; a missing mesh generator or wheel effect is passed on as null.
BotRig AttachBot(engine::Scene& scene, const CarRig& rig, const BotRigDef& def) {
  BotRig out;
  auto& world = scene.System<engine::PhysicsWorld>();

  // The template copies the rig's own node (collider size, friction, the opponent's layer), so a
  // drawn shape touches the track exactly as the fixed one did.
  engine::SceneObject* model = rig.nodes.empty() ? nullptr : rig.nodes.front();
  engine::SceneObject* node = nullptr;
  if (model) {
    node = &scene.Instantiate(*model, nullptr);
  } else {
    node = &scene.CreateObject("BotNodeTemplate");
    // A negative layer index is raised to 0, which puts the collider in layer 0.
    node->AddComponent<engine::CircleCollider>(
        0.3f, engine::ColliderDef{.friction = 0.3f, .layer = std::max(0, world.LayerIndex(kBotCarLayer))});
  }
  node->SetName("BotNodeTemplate");
  // Inactive, so the template itself takes no part in the race.
  node->SetActive(false);
  out.collider = node;

  auto& nick = scene.CreateObject("Nick", rig.root);
  out.nickLabel = &nick.AddComponent<engine::Label>(engine::LabelDef{
      .text = def.nickText, .fontSize = def.nickSize, .color = def.nickColor,
      .outlineColor = def.nickOutlineColor, .outlineWidth = def.nickOutlineWidth, .bold = true});
  out.nick = &nick;

  if (def.zone) {
    out.paint = &scene.CreateObject("BotPaint", def.zone);
    auto& line = scene.CreateObject("BotStroke", def.zone);
    out.lr = &line.AddComponent<engine::PolyLine>(engine::PolyLineDef{.width = 2.6f, .color = def.nickColor});
  }

  Bot& bot = rig.root->AddComponent<Bot>();
  bot.drawing = def.drawing;
  bot.drawBotCar = def.drawBotCar;
  bot.tracklayer = def.trackLayers;
  // A mask of 0 would let the probes see nothing, so it can stand for the default pair.
  if (bot.tracklayer == 0)
    bot.tracklayer = engine::LayerBit(world.AddLayer("Track")) | engine::LayerBit(world.AddLayer("Props"));
  bot.mySpline = rig.meshGen ? rig.meshGen->GetComponent<engine::Spline>() : nullptr;
  bot.lr = out.lr;
  bot.body = rig.root;
  bot.collider = out.collider;
  bot.wheel1 = rig.wheel1;
  bot.wheel2 = rig.wheel2;
  bot.hyro1 = rig.hyro1;
  bot.hyro2 = rig.hyro2;
  bot.ps1 = rig.ps1 ? &rig.ps1->Object() : nullptr;
  bot.ps2 = rig.ps2 ? &rig.ps2->Object() : nullptr;
  bot.rbs = rig.rbs;
  bot.zoneDraw = def.zone;
  bot.paint = out.paint;
  bot.ps = def.ps ? def.ps : rig.ps;
  bot.meshGen = rig.meshGen;
  bot.nick = out.nick;
  out.bot = &bot;
  return out;
}
