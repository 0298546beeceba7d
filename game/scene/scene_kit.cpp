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
  return engine::SharedPrimitive(shape);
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

}  // namespace scene_kit
