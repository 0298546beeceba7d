#pragma once
// CarPos: one stored stroke, the points in order in zone-local units of the drawing zone.
// Stored as compact JSON: {"pos":[{"x":-12.5,"y":3.25},{"x":-9.75,"y":4.5}]}. Numbers are
// written in the shortest form that reads back to the same value, so a stored stroke round-trips
// byte for byte.
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/resources/content.h"

struct CarPos {
  /// Largest coordinate a stored stroke may hold, zone-local units (the box is ±60 × ±47; beyond
  /// this a file is damaged, not drawn).
  static constexpr float kMaxCoordinate = 1000.0f;
  /// Most points a stored stroke may hold (a slow, long drawing makes a few hundred).
  static constexpr size_t kMaxPoints = 10000;

  /// The stroke's points in order, zone-local units (the player's box is x -60..60, y -47..47).
  std::vector<glm::vec2> pos;

  /// The compact stored form.
  std::string ToJson() const;
  /// Parses a stored stroke; `source` names it in the error. x and y are numbers within
  /// ±kMaxCoordinate; at most kMaxPoints points.
  static engine::Result<CarPos> FromJson(std::string_view text, std::string_view source = "stroke");
  /// As above, from an already parsed record (only a nlohmann::json binds here, so text never
  /// turns into a JSON string by accident).
  template <class J>
    requires std::same_as<J, nlohmann::json>
  static engine::Result<CarPos> FromJson(const J& json, std::string_view source = "stroke") {
    return FromRecord(json, source);
  }

 private:
  static engine::Result<CarPos> FromRecord(const nlohmann::json& json, std::string_view source);
};
