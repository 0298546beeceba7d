/*
 * Converts a stroke to compact JSON and back. Both reading routes end in FromRecord, which checks
 * the shape, the point count and each coordinate, and returns at the first problem with an error
 * naming the source and the field. What ToJson writes for finite coordinates within the limits is
 * accepted again by those checks.
 */
#include "game/core/car_pos.h"

#include <cmath>

#include "engine/core/number_text.h"
#include "engine/resources/json_text.h"

namespace {

// Shortest text that reads back to the same float; integral values keep a ".0" so a coordinate
// always reads as a real.
void AppendNumber(std::string& out, float v) {
  if (!std::isfinite(v)) v = 0;  // JSON has no NaN or infinity
  // Limits the search below to this number's own text; otherwise a "." from an earlier coordinate
  // would hide that the suffix is needed.
  const size_t from = out.size();
  engine::AppendShortestReal(out, v);
  if (out.find_first_of(".eE", from) == std::string::npos) out += ".0";
}

}  // namespace

// An empty stroke gives {"pos":[]}, which FromRecord accepts as a stroke without points.
std::string CarPos::ToJson() const {
  std::string out = "{\"pos\":[";
  // The 24 bytes per point are only an estimate to save reallocations; longer numbers still fit
  // because the string grows.
  out.reserve(out.size() + pos.size() * 24 + 2);
  for (size_t i = 0; i < pos.size(); ++i) {
    if (i) out += ',';
    out += "{\"x\":";
    AppendNumber(out, pos[i].x);
    out += ",\"y\":";
    AppendNumber(out, pos[i].y);
    out += '}';
  }
  out += "]}";
  return out;
}

engine::Result<CarPos> CarPos::FromRecord(const nlohmann::json& json, std::string_view source) {
  using R = engine::Result<CarPos>;
  const std::string where = "stroke \"" + std::string(source) + "\": ";
  if (!json.is_object()) return R::Failure(where + "expected a JSON object");
  auto it = json.find("pos");
  if (it == json.end()) return R::Failure(where + "field \"pos\": missing");
  if (!it->is_array()) return R::Failure(where + "field \"pos\": expected a list");
  // Tested before the reserve, so an oversized list is refused without allocating room for its
  // points.
  if (it->size() > kMaxPoints)
    return R::Failure(where + "field \"pos\": more than " + std::to_string(kMaxPoints) + " points");
  CarPos record;
  record.pos.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& p = (*it)[i];
    const std::string field = "pos[" + std::to_string(i) + "]";
    if (!p.is_object()) return R::Failure(where + "field \"" + field + "\": expected {\"x\": …, \"y\": …}");
    glm::vec2 v;
    for (int axis = 0; axis < 2; ++axis) {
      const char* key = axis == 0 ? "x" : "y";
      auto c = p.find(key);
      if (c == p.end()) return R::Failure(where + "field \"" + field + "." + key + "\": missing");
      if (!c->is_number()) return R::Failure(where + "field \"" + field + "." + key + "\": expected a number");
      const double value = c->get<double>();
      // The range is tested on the double, before narrowing: 1000 passes, 1000.00001 is refused
      // even though it could round to 1000 as a float. The negated form refuses NaN as well.
      if (!(std::abs(value) <= CarPos::kMaxCoordinate))
        return R::Failure(where + "field \"" + field + "." + key + "\": must lie within ±" +
                          std::to_string(static_cast<int>(CarPos::kMaxCoordinate)));
      v[axis] = static_cast<float>(value);
    }
    record.pos.push_back(v);
  }
  return R::Success(std::move(record));
}

// Syntax errors are reported here, and everything about the content is left to FromRecord.
engine::Result<CarPos> CarPos::FromJson(std::string_view text, std::string_view source) {
  nlohmann::json json;
  std::string error;
  if (!engine::ParseJsonText(text, json, error))
    return engine::Result<CarPos>::Failure("stroke \"" + std::string(source) + "\": not valid JSON: " + error);
  return FromRecord(json, source);
}
