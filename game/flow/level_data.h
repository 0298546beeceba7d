#pragma once
// A level layout as read from content/levels/*.json (the format is documented in
// content/levels/README.md). Loading checks every field and names the file and field at fault.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/resources/content.h"
#include "game/flow/prop_params.h"

struct LevelPiece {
  std::string tag = "Track";
  float thickness = 8.0f;          ///< units from the top surface down to the underside
  std::vector<glm::vec2> nodes;    ///< top-surface spline nodes, left to right
};

struct LevelObject {
  std::string kind;                ///< the object's tag ("Boost", "coins", …)
  glm::vec2 position{0};           ///< centre, world units
  float angle = 0;                 ///< degrees about z
  glm::vec2 size{0};               ///< width and height, 0 = the kind's default
  PropParams props;                ///< settings of the track props (and of "glass"), see prop_params.h
};

struct LevelData {
  /// Limits a level file is checked against (content/levels/README.md), world units.
  static constexpr float kMaxCoordinate = 100000.0f;  ///< |x|, |y| of every point
  static constexpr float kMaxThickness = 1000.0f;     ///< a piece's thickness lies in (0, this]
  static constexpr float kMaxObjectSize = 1000.0f;    ///< an object's w and h lie in [0, this]
  static constexpr float kMaxAngle = 360.0f;          ///< |angle| of an object, degrees

  std::string file;
  std::string name;
  std::string idea;                ///< one line on the menu's level card; may be empty
  glm::vec2 start{0};
  glm::vec2 finish{0};
  std::vector<LevelPiece> pieces;
  std::vector<glm::vec2> checkpoints;
  std::vector<LevelObject> objects;

  /// Parses and checks a level; the error names the resource and the field.
  static engine::Result<LevelData> Load(const engine::Content& content, const std::string& name);
  static engine::Result<LevelData> Parse(const nlohmann::json& json, const std::string& file);
};

/// The level list: the tutorial layout and the levels in play order.
struct LevelIndex {
  std::string tutorial;
  std::vector<std::string> levels;
  static engine::Result<LevelIndex> Load(const engine::Content& content);
};
