/*
 * Loads the room list from JSON into records in one pass, in file order. Each room is filled from
 * optional keys, with helpers checking text and colours and the prop colours reading their own
 * block; a key left out keeps the record's default. The first fault ends the load, so no partial
 * list is returned.
 */
#include "game/flow/room_info.h"

#include <cmath>

namespace {

using Json = nlohmann::json;
constexpr const char* kFile = "rooms.json";

std::string Fault(const std::string& field, const std::string& why) {
  return std::string("room list \"") + kFile + "\": field \"" + field + "\": " + why;
}

// [r, g, b] or [r, g, b, a], each 0..1.
bool Colour(const Json& j, const std::string& field, glm::vec4& out, std::string& error) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    error = Fault(field, "expected [r, g, b] or [r, g, b, a]");
    return false;
  }
  // Alpha starts at 1, so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1).
  out = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
      error = Fault(field + "[" + std::to_string(i) + "]", "expected a number");
      return false;
    }
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

bool Text(const Json& room, const char* key, const std::string& field, std::string& out, std::string& error) {
  auto it = room.find(key);
  if (it == room.end()) return true;
  if (!it->is_string()) {
    error = Fault(field + "." + key, "expected text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

engine::Result<std::vector<RoomInfo>> RoomInfo::LoadList(const engine::Content& content) {
  using R = engine::Result<std::vector<RoomInfo>>;
  auto json = content.ReadJson(kFile);
  if (!json) return R::Failure(json.error);
  // A document that is not an object makes find return end(), so the search may run before the
  // type test below, and both cases report the same fault.
  auto list = json->find("rooms");
  if (!json->is_object() || list == json->end()) return R::Failure(Fault("rooms", "missing"));
  if (!list->is_array()) return R::Failure(Fault("rooms", "expected a list"));

  std::vector<RoomInfo> rooms;
  std::string error;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& j = (*list)[i];
    const std::string f = "rooms[" + std::to_string(i) + "]";
    if (!j.is_object()) return R::Failure(Fault(f, "expected an object"));
    RoomInfo room;
    if (!Text(j, "name", f, room.name, error) || !Text(j, "props", f, room.propsKind, error) ||
        !Text(j, "back", f, room.backKind, error))
      return R::Failure(error);

    auto g = j.find("gradient");
    if (g != j.end()) {
      if (!g->is_array()) return R::Failure(Fault(f + ".gradient", "expected a list of colour keys"));
      for (size_t k = 0; k < g->size(); ++k) {
        const Json& key = (*g)[k];
        const std::string kf = f + ".gradient[" + std::to_string(k) + "]";
        if (!key.is_object() || !key.contains("t") || !key.contains("color"))
          return R::Failure(Fault(kf, "expected {\"t\": …, \"color\": […]}"));
        if (!key["t"].is_number()) return R::Failure(Fault(kf + ".t", "expected a number"));
        engine::GradientKey gk;
        gk.position = key["t"].get<float>();
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(gk.position >= 0 && gk.position <= 1)) return R::Failure(Fault(kf + ".t", "must lie in 0..1"));
        if (!Colour(key["color"], kf + ".color", gk.color, error)) return R::Failure(error);
        room.bgColor.keys.push_back(gk);
      }
      // The file may list keys in any order. Keys at 0.5, 0 and 0.5 become the one at 0, then the
      // two at 0.5 in their file order, which a plain sort would not promise.
      std::stable_sort(room.bgColor.keys.begin(), room.bgColor.keys.end(),
                       [](const engine::GradientKey& a, const engine::GradientKey& b) { return a.position < b.position; });
    }
    // The record keeps no alpha for these two, so a fourth number is checked and then dropped.
    for (const char* key : {"ground", "underside"}) {
      auto c = j.find(key);
      if (c == j.end()) continue;
      glm::vec4 colour;
      if (!Colour(*c, f + "." + key, colour, error)) return R::Failure(error);
      (std::string_view(key) == "ground" ? room.ground : room.underside) = glm::vec3(colour);
    }
    // The error from Read already begins with the field, so only the file is put in front; passing
    // it through Fault would name a second field.
    if (auto c = j.find("propColours"); c != j.end() && !room.propColours.Read(*c, f + ".propColours", error))
      return R::Failure(std::string("room list \"") + kFile + "\": " + error);
    rooms.push_back(std::move(room));
  }
  return R::Success(std::move(rooms));
}
