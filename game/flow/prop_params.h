#pragma once
// The settings of the track props a level may place (content/levels/README.md, "Track props"):
// every field is optional, with the default given here for its kind. Parsed with the rest of a
// level object; a bad value is refused naming the file and the field.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/geometry/primitives.h"

/// Kinds of track props (the ones that carry game/props components); "glass" also reads `seconds`.
inline constexpr const char* kPropKinds[] = {"bomb", "Cube", "pulse", "power", "bridge", "crowd", "bobber", "gravity", "wire"};
bool IsPropKind(const std::string& kind);

struct PropParams {
  // bomb
  float force = 3000;        ///< blast force at the centre, force units, >= 0
  float radius = 12;         ///< blast radius, units, > 0
  float zoneX = -4;          ///< bomb, bridge: the car zone's centre, x from the prop's, units
  // glass
  int seconds = 3;           ///< the shards of a broken pane hide after this, seconds, >= 0
  // pulse, power
  float size = 2.4f;         ///< diameter (pulse) or edge (power), units, > 0
  float amplitude = 1.6f;    ///< pulse: the second sphere's swell, in prop sizes (<= 0: none)
  // crowd, bobber
  int count = 8;             ///< crowd: people (8), gravity: weights (3), 1..40
  float speed = 4;           ///< crowd 4, bobber 2: phase per second
  float yOffset = 1.5f;      ///< bobber: height of the bob, units
  // gravity
  std::vector<glm::vec2> nodes;  ///< gravity: the attracting spline's nodes, world [x, y], >= 2
  float gravityConstant = 9.81f; ///< gravity: strength of the pull, >= 0
  int iterations = 5;            ///< gravity: refinement steps of the closest-point search, 0..20
  // wire
  glm::vec2 to{0};               ///< wire: the second end, world units (required)
  float wireRadius = 0.4f;       ///< wire: radius, units, > 0
  float wireCatenary = 10;       ///< wire: the catenary parameter, > 0
  float wireResolution = 0.1f;   ///< wire: wanted point spacing, units, > 0
  engine::PrimitiveShape primitive = engine::PrimitiveShape::Cube;  ///< wire: "sphere" … "quad"
};

/// Reads the prop settings of one level object `oj` of `kind` into `out` (defaults for its kind
/// first). On a bad value returns false with `error` naming the file and `field`.`key`.
bool ParsePropParams(const nlohmann::json& oj, const std::string& kind, const std::string& file,
                     const std::string& field, PropParams& out, std::string& error);
