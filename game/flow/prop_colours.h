#pragma once
// PropColours: how a room dresses its track props (crates, bombs, balloons, the crowd's shirts,
// the gravity rails and their weights). Plain record read from the "propColours" block of a room
// in content/rooms.json; a colour left out keeps the default below, so a room may set only some.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

struct PropColours {
  glm::vec3 crate{0.78f, 0.52f, 0.26f};                       ///< loose crates ("Cube")
  glm::vec3 bomb{0.13f, 0.13f, 0.17f};                        ///< the bomb's shell
  glm::vec3 ring{1.0f, 0.25f, 0.2f};                          ///< the bomb's pulsing ring
  std::array<glm::vec3, 3> balloons{{{0.95f, 0.3f, 0.35f}, {1.0f, 0.8f, 0.2f}, {0.3f, 0.6f, 1.0f}}};
  glm::vec3 basket{0.62f, 0.4f, 0.2f};                        ///< the balloons' basket
  std::vector<glm::vec3> shirts{{0.93f, 0.27f, 0.30f}, {0.22f, 0.56f, 0.96f}, {1.0f, 0.80f, 0.16f},
                                {0.60f, 0.36f, 0.92f}, {0.99f, 0.47f, 0.20f}};  ///< the crowd, in turn
  glm::vec3 rail{0.7f, 0.4f, 1.0f};                           ///< a gravity rail's glow
  glm::vec3 weight{0.55f, 0.3f, 0.95f};                       ///< the weights a rail holds

  /// Reads `block` (an object of colour names to [r, g, b], 0..1; "balloons" three of them,
  /// "shirts" one to eight) over the defaults. On a fault returns false and sets `error` to
  /// "field "<field>.<name>…": why"; `*this` is then unchanged.
  bool Read(const nlohmann::json& block, const std::string& field, std::string& error);
};
