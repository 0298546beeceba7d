/*
 * Parses a room's prop colours by going down from the block to each named entry, then to colour
 * lists and single colours, each level extending the field path that a fault reports. Every level
 * returns false at the first fault with the error set, and writes its result only once its own
 * input has passed in full.
 */
#include "game/flow/prop_colours.h"

#include <cmath>

namespace {

using Json = nlohmann::json;

std::string Fault(const std::string& field, const std::string& why) { return "field \"" + field + "\": " + why; }

bool Rgb(const Json& j, const std::string& field, glm::vec3& out, std::string& error) {
  if (!j.is_array() || j.size() != 3) {
    error = Fault(field, "expected [r, g, b]");
    return false;
  }
  glm::vec3 c;
  for (int i = 0; i < 3; ++i) {
    const Json& v = j[static_cast<size_t>(i)];
    // The type is tested first because get<double> throws on a non-number. Both ends are allowed,
    // so 0 and 1 pass and 1.2 is refused.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1) {
      error = Fault(field + "[" + std::to_string(i) + "]", "expected a number in 0..1");
      return false;
    }
    c[i] = v.get<float>();
  }
  out = c;
  return true;
}

bool RgbList(const Json& j, const std::string& field, size_t least, size_t most, std::vector<glm::vec3>& out,
             std::string& error) {
  if (!j.is_array() || j.size() < least || j.size() > most) {
    error = Fault(field, least == most ? "expected " + std::to_string(least) + " colours"
                                       : "expected " + std::to_string(least) + " to " + std::to_string(most) + " colours");
    return false;
  }
  std::vector<glm::vec3> list(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (!Rgb(j[i], field + "[" + std::to_string(i) + "]", list[i], error)) return false;
  out = std::move(list);
  return true;
}

}  // namespace

bool PropColours::Read(const Json& block, const std::string& field, std::string& error) {
  if (!block.is_object()) {
    error = Fault(field, "expected an object of colours");
    return false;
  }
  // Entries are read into a copy, so a fault in the third entry cannot leave the first two
  // applied, and colours not named keep their present values.
  PropColours read = *this;
  const std::pair<const char*, glm::vec3*> single[] = {{"crate", &read.crate}, {"bomb", &read.bomb},
                                                       {"ring", &read.ring},   {"basket", &read.basket},
                                                       {"rail", &read.rail},   {"weight", &read.weight}};
  for (const auto& [key, it] : block.items()) {
    const std::string f = field + "." + key;
    bool known = false;
    for (const auto& [name, target] : single) {
      if (key != name) continue;
      known = true;
      if (!Rgb(it, f, *target, error)) return false;
    }
    if (key == "balloons") {
      std::vector<glm::vec3> list;
      if (!RgbList(it, f, 3, 3, list, error)) return false;
      // The list holds exactly three colours here, so it fills the fixed array without running
      // past it.
      std::copy(list.begin(), list.end(), read.balloons.begin());
    } else if (key == "shirts") {
      if (!RgbList(it, f, 1, 8, read.shirts, error)) return false;
    } else if (!known) {
      error = Fault(f, "not a prop colour (crate, bomb, ring, balloons, basket, shirts, rail, weight)");
      return false;
    }
  }
  *this = std::move(read);
  return true;
}
