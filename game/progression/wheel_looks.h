#pragma once
// Wheel looks: the table of the eighteen wheel skins (content/wheels.json) and the 3D skin
// templates built from it. The shop icons (content/sprites/wheels/, tools/make_shop_sprites.py)
// are drawn from the same table, so a skin on the car always matches its picture in the shop.
//
// A look is layers from the outside in: tyre, an optional stripe, rim, spokes (bars through the
// centre or radial from the hub) and hub; radii are fractions of the tyre's.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class Content;
class Scene;
class SceneObject;
}  // namespace engine

struct WheelLook {
  std::string name;
  glm::vec4 tyre{0.15f, 0.15f, 0.18f, 1};
  bool hasStripe = false;
  glm::vec4 stripe{1, 1, 1, 1};
  float stripeRadius = 0.8f;   ///< fraction of the tyre's radius
  glm::vec4 rim{0.85f, 0.86f, 0.9f, 1};
  float rimRadius = 0.62f;     ///< fraction of the tyre's radius
  int spokes = 2;              ///< bars: that many bars through the centre; radial: that many spokes
  bool barSpokes = true;
  glm::vec4 spokeColor{0.2f, 0.2f, 0.25f, 1};
  float spokeWidth = 0.15f;    ///< fraction of the tyre's radius
  glm::vec4 hub{1, 0.8f, 0.16f, 1};
  float hubRadius = 0.22f;     ///< fraction of the tyre's radius
};

/// The looks of content/wheels.json (field "wheels"), by wheel id. On an error, logged with the
/// file and the field, the list is empty.
std::vector<WheelLook> LoadWheelLooks(const engine::Content& content, std::string_view name = "wheels.json");

/// The sprite of wheel `id`'s shop picture.
std::string WheelSprite(int id);

/// Builds one inactive skin template per look under `parent`, for wheels of radius `radius`
/// (world units) that are `depth` thick. A skin is slightly larger than the wheel it dresses and
/// encloses the wheel's own look, so copying it onto a wheel holder replaces what the player sees.
std::vector<engine::SceneObject*> BuildWheelSkins(engine::Scene& scene, engine::SceneObject& parent,
                                                  const std::vector<WheelLook>& looks, float radius, float depth = 0.5f);
