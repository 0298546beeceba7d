/*
 * Turns one level object's JSON into prop settings: the kind picks which keys are looked at, and a
 * small reader checks each value's type and range. Absent optional keys leave the target as it
 * was, so a kind's defaults must be set before the reader is called. Checks are chained so that
 * the first failure stops the parse, and its message is the one the caller gets.
 */
#include "game/flow/prop_params.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Borrows the caller's object, strings and error for one parse, so it must not outlive them.
// Number and Integer return true for an absent key as well as for a good value; Fail always
// returns false, so a check can return it directly.
struct PropReader {
  const Json& oj;
  const std::string& file;
  const std::string& field;
  std::string& error;

  bool Fail(const std::string& key, const std::string& why) {
    error = "level \"" + file + "\": field \"" + field + "." + key + "\": " + why;
    return false;
  }
  // An optional number in [lo, hi] (open at lo when `aboveLo`).
  bool Number(const char* key, float& out, float lo, float hi, bool aboveLo = false) {
    if (!oj.contains(key)) return true;
    const Json& j = oj[key];
    if (!j.is_number()) return Fail(key, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) return Fail(key, "not a finite number");
    // With aboveLo the bound itself is refused: for lo 0, a value of 0 gives "must be more than
    // 0", while without it 0 passes. The upper bound is always included.
    if (aboveLo ? !(v > lo) : !(v >= lo)) return Fail(key, aboveLo ? "must be more than " + Text(lo) : "must be " + Text(lo) + " or more");
    if (v > hi) return Fail(key, "must be " + Text(hi) + " or less");
    out = static_cast<float>(v);
    return true;
  }
  bool Integer(const char* key, int& out, int lo, int hi) {
    if (!oj.contains(key)) return true;
    const Json& j = oj[key];
    // A value written as 3.0 is refused too, because the JSON library holds it as floating point.
    if (!j.is_number_integer()) return Fail(key, "expected a whole number");
    const long long v = j.get<long long>();
    if (v < lo || v > hi) return Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(v);
    return true;
  }
  bool Point(const Json& j, const std::string& key, glm::vec2& out) {
    const bool pair = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    const bool record = j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number();
    if (!pair && !record) return Fail(key, "expected [x, y] or {\"x\": …, \"y\": …}");
    out = pair ? glm::vec2(j[0].get<float>(), j[1].get<float>()) : glm::vec2(j["x"].get<float>(), j["y"].get<float>());
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) return Fail(key, "not a finite number");
    return true;
  }
  // Trims the six decimals of std::to_string for messages: 200 goes from "200.000000" to "200." to
  // "200", and 0.5 gives "0.5".
  static std::string Text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

constexpr float kHuge = 1e6f;

}  // namespace

bool IsPropKind(const std::string& kind) {
  return std::find(std::begin(kPropKinds), std::end(kPropKinds), kind) != std::end(kPropKinds);
}

bool ParsePropParams(const Json& oj, const std::string& kind, const std::string& file, const std::string& field,
                     PropParams& out, std::string& error) {
  // Clears whatever the record held, nodes included, so a reused record cannot gather nodes from
  // two objects.
  out = PropParams{};
  PropReader r{oj, file, field, error};
  if (kind == "glass") return r.Integer("seconds", out.seconds, 0, 3600);
  if (kind == "bomb")
    return r.Number("force", out.force, 0, kHuge) && r.Number("radius", out.radius, 0, 200, true) &&
           r.Number("zoneX", out.zoneX, -100, 100);
  if (kind == "bridge") return r.Number("zoneX", out.zoneX, -100, 100);
  if (kind == "pulse" || kind == "power") {
    // The shared default belongs to pulse, so power's own replaces it before the key is read; set
    // afterwards, it would overwrite the level's value.
    if (kind == "power") out.size = 1.8f;
    return r.Number("size", out.size, 0, 20, true) && r.Number("amplitude", out.amplitude, -kHuge, 10);
  }
  if (kind == "crowd") return r.Integer("count", out.count, 1, 40) && r.Number("speed", out.speed, -100, 100);
  if (kind == "bobber") {
    out.speed = 2;
    return r.Number("speed", out.speed, -100, 100) && r.Number("yOffset", out.yOffset, -50, 50);
  }
  if (kind == "gravity") {
    out.count = 3;
    if (!r.Number("gravityConstant", out.gravityConstant, 0, kHuge) || !r.Integer("iterations", out.iterations, 0, 20) ||
        !r.Integer("count", out.count, 1, 40))
      return false;
    if (!oj.contains("nodes") || !oj["nodes"].is_array() || oj["nodes"].size() < 2)
      return r.Fail("nodes", "expected at least two [x, y] nodes");
    for (size_t k = 0; k < oj["nodes"].size(); ++k) {
      glm::vec2 p;
      if (!r.Point(oj["nodes"][k], "nodes[" + std::to_string(k) + "]", p)) return false;
      out.nodes.push_back(p);
    }
    return true;
  }
  if (kind == "wire") {
    if (!oj.contains("to")) return r.Fail("to", "missing");
    if (!r.Point(oj["to"], "to", out.to)) return false;
    if (!r.Number("wireRadius", out.wireRadius, 0, 10, true) || !r.Number("wireCatenary", out.wireCatenary, 0, kHuge, true) ||
        !r.Number("wireResolution", out.wireResolution, 0, 1000, true))
      return false;
    if (oj.contains("primitive")) {
      static const std::pair<const char*, engine::PrimitiveShape> kShapes[] = {
          {"sphere", engine::PrimitiveShape::Sphere}, {"capsule", engine::PrimitiveShape::Capsule},
          {"cylinder", engine::PrimitiveShape::Cylinder}, {"cube", engine::PrimitiveShape::Cube},
          {"plane", engine::PrimitiveShape::Plane}, {"quad", engine::PrimitiveShape::Quad}};
      const Json& j = oj["primitive"];
      // A value that is not text takes the end of the table, so it gets the same error as an
      // unknown name and get<std::string> is not called on it.
      const auto* hit = j.is_string() ? std::find_if(std::begin(kShapes), std::end(kShapes),
                                                      [&](const auto& s) { return j.get<std::string>() == s.first; })
                                      : std::end(kShapes);
      if (hit == std::end(kShapes)) return r.Fail("primitive", "expected one of sphere, capsule, cylinder, cube, plane, quad");
      out.primitive = hit->second;
    }
    return true;
  }
  // Reached by "Cube" and by kinds not handled above, which keep the defaults and have no keys
  // checked.
  return true;
}
