#include "game/scene/scene_kit.h"

#include <array>

#include "engine/geometry/extrude.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/physics_world.h"

namespace scene_kit {

Layers SetUpLayers(engine::Scene& scene) {
  auto& world = scene.System<engine::PhysicsWorld>();
  Layers l;
  l.track = world.AddLayer(kTrackLayer);
  l.myCar = world.AddLayer(kMyCarLayer);
  l.botCar = world.AddLayer(kBotCarLayer);
  l.props = world.AddLayer(kPropsLayer);
  l.debris = world.AddLayer(kDebrisLayer);
  // The two lanes race through each other, each car in a solver world of its own: the broad phase
  // never pairs one car's shapes with the other's.
  world.SetLayerCollision(l.myCar, l.botCar, false);
  world.SetLayerLane(l.myCar, 0);
  world.SetLayerLane(l.botCar, 1);
  // Shards fall onto the track and get out of everyone's way.
  for (int other : {0, l.myCar, l.botCar, l.props, l.debris}) world.SetLayerCollision(l.debris, other, false);
  // Loose blocks stack on each other and on the track; the cars drive through them, so a blast
  // never leaves one in a car's way.
  l.blocks = world.AddLayer(kBlocksLayer);
  for (int other : {0, l.myCar, l.botCar, l.props, l.debris}) world.SetLayerCollision(l.blocks, other, false);
  return l;
}

engine::MaterialPtr Lit(glm::vec3 rgb) {
  auto m = std::make_shared<engine::Material>();
  m->color = glm::vec4(rgb, 1);
  return m;
}

engine::MaterialPtr Glow(glm::vec3 rgb, float emission) {
  auto m = Lit(rgb);
  m->emission = glm::vec4(rgb * emission, 0);
  return m;
}

engine::MaterialPtr SeeThrough(glm::vec3 rgb, float transparency) {
  auto m = Lit(rgb);
  m->transparent = true;
  m->SetFloat("_Transparency", transparency);
  return m;
}

engine::MeshPtr Primitive(engine::PrimitiveShape shape) {
  // Built once per run: every object showing a primitive shares its mesh, as imported meshes are.
  static std::array<engine::MeshPtr, 6> cache;
  auto& slot = cache[static_cast<size_t>(shape)];
  if (!slot) slot = engine::CreatePrimitive(shape);
  return slot;
}

engine::SceneObject& MeshObject(engine::Scene& scene, std::string name, engine::SceneObject* parent,
                                engine::MeshPtr mesh, engine::MaterialPtr material, glm::vec3 localPosition,
                                glm::vec3 localScale) {
  engine::SceneObject& o = scene.CreateObject(std::move(name), parent);
  o.SetLocalPosition(localPosition);
  o.SetLocalScale(localScale);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  return o;
}

engine::MeshPtr Slab(std::span<const glm::vec2> outline, float depth, float z) {
  auto mesh = std::make_shared<engine::Mesh>();
  engine::BuildSlab(outline, {.depth = depth, .z = z}, *mesh);
  return mesh;
}

engine::SceneObject& Node(engine::Scene& scene, std::string name, engine::SceneObject& parent,
                          const engine::RectDef& rect, glm::vec2 at) {
  engine::SceneObject& o = scene.CreateObject(std::move(name), &parent);
  o.AddComponent<engine::RectTransform>(rect);
  o.SetLocalPosition({at, 0});
  return o;
}

engine::Panel& Card(engine::SceneObject& object, glm::vec4 color, float radius, bool shadow) {
  return object.AddComponent<engine::Panel>(engine::PanelDef{.color = color,
                                                             .cornerRadius = radius,
                                                             .shadow = shadow,
                                                             .shadowColor = {0.05f, 0.07f, 0.2f, 0.32f},
                                                             .shadowOffset = {0, -14},
                                                             .shadowBlur = 34});
}

engine::Label& Text(engine::SceneObject& object, std::string text, float fontSize, glm::vec4 color,
                    glm::vec4 outline, float outlineWidth) {
  return object.AddComponent<engine::Label>(engine::LabelDef{.text = std::move(text),
                                                             .fontSize = fontSize,
                                                             .color = color,
                                                             .outlineColor = outline,
                                                             .outlineWidth = outlineWidth,
                                                             .bold = true,
                                                             .shrinkToFit = true});
}

engine::Button& PillButton(engine::Scene& scene, std::string name, engine::SceneObject& parent,
                           const engine::RectDef& rect, glm::vec2 at, glm::vec4 color, std::string caption,
                           float fontSize) {
  engine::SceneObject& o = Node(scene, std::move(name), parent, rect, at);
  const float radius = std::min(rect.size.x, rect.size.y) * 0.5f;
  o.AddComponent<engine::Panel>(engine::PanelDef{.color = color,
                                                 .cornerRadius = radius,
                                                 .borderColor = {1, 1, 1, 0.35f},
                                                 .borderWidth = 5,
                                                 .shadow = true,
                                                 .shadowColor = Shade(color, 0.45f) * glm::vec4(1, 1, 1, 0.8f),
                                                 .shadowOffset = {0, -12},
                                                 .shadowBlur = 10});
  auto& button = o.AddComponent<engine::Button>();
  if (!caption.empty()) {
    engine::SceneObject& label = Node(scene, "Caption", o, {.size = rect.size - glm::vec2(30, 10)});
    Text(label, std::move(caption), fontSize, kWhite, Shade(color, 0.5f), fontSize * 0.06f);
  }
  return button;
}

engine::Image& Icon(engine::SceneObject& object, std::string sprite, glm::vec4 color) {
  return object.AddComponent<engine::Image>(
      engine::ImageDef{.sprite = std::move(sprite), .color = color, .preserveAspect = true, .raycastTarget = false});
}

engine::SceneObject& Dimmer(engine::Scene& scene, engine::SceneObject& parent, float alpha) {
  engine::SceneObject& o = Node(scene, "Dim", parent, {.stretch = true, .stretchMargin = {400, 400}});
  o.AddComponent<engine::Panel>(engine::PanelDef{.color = {0.06f, 0.07f, 0.18f, alpha}});
  return o;
}

}  // namespace scene_kit
