/*
 * Turns a JSON table of wheel looks into checked records, then builds a stack of flat primitives
 * from each record. Loading is all or nothing: the first bad entry is logged and the result is
 * empty. The builder does no checks of its own and relies on the ranges the loader enforced. It
 * lays each skin's layers towards the viewer in small steps of z and returns the roots in table
 * order, so index i means the same wheel in both lists.
 */
#include "game/progression/wheel_looks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/resources/content.h"
#include "game/progression/customize_system.h"

namespace {

// More would be a grey disc at any size the wheel is drawn.
constexpr int kMaxSpokes = 64;

// `out` is written only after every check has passed, so a bad colour leaves the caller's value as
// it was. "#ff8000" scans to 255, 128, 0 and becomes about (1, 0.5, 0) with alpha 1.
bool ParseColor(const nlohmann::json& v, glm::vec4& out) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  unsigned r = 0, g = 0, b = 0;
  if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
  out = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
  return true;
}

// Both meshes are made together on the first call and then handed out again, so changing one would
// change every part that uses it. Shapes other than Cube get the cylinder.
engine::MeshPtr Shared(engine::PrimitiveShape shape) {
  static const engine::MeshPtr cylinder = engine::CreatePrimitive(engine::PrimitiveShape::Cylinder);
  static const engine::MeshPtr cube = engine::CreatePrimitive(engine::PrimitiveShape::Cube);
  return shape == engine::PrimitiveShape::Cube ? cube : cylinder;
}

// Each call makes a new material, so recolouring one layer leaves the others alone. The spokes of
// one skin are the exception: they are given the same one.
engine::MaterialPtr Paint(glm::vec4 color) {
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  return m;
}

// Position, angles and scale are local to `parent`, which lets a whole skin move with its root.
void Part(engine::Scene& scene, engine::SceneObject& parent, const char* name, engine::PrimitiveShape shape,
          const engine::MaterialPtr& material, glm::vec3 position, glm::vec3 scale, glm::vec3 euler) {
  engine::SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(position);
  o.SetLocalEulerAngles(euler);
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = Shared(shape);
  r.material = material;
}

}  // namespace

std::string WheelSprite(int id) { return "wheels/wheel_" + std::to_string(id); }

std::vector<WheelLook> LoadWheelLooks(const engine::Content& content, std::string_view name) {
  auto json = content.ReadJson(name);
  if (!json) {
    engine::Log::Error("wheel looks: " + json.error);
    return {};
  }
  const std::string where = "wheel looks: " + std::string(name) + ": ";
  // The lookup may come before the object test because find on a JSON value that is not an object
  // returns end().
  const auto list = json->find("wheels");
  if (!json->is_object() || list == json->end() || !list->is_array()) {
    engine::Log::Error(where + "field \"wheels\" is missing or not a list");
    return {};
  }
  std::vector<WheelLook> looks;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& v = (*list)[i];
    const std::string at = where + "wheels[" + std::to_string(i) + "]: ";
    WheelLook look;
    // Both helpers are defined before the entry is known to be an object but are called only after
    // that check. A missing colour is an error here, whereas a missing number keeps its default.
    auto color = [&](const char* field, glm::vec4& out) {
      if (!v.contains(field) || !ParseColor(v[field], out)) {
        engine::Log::Error(at + "field \"" + field + "\" is not a colour \"#rrggbb\"");
        return false;
      }
      return true;
    };
    // Radii and widths are fractions of the tyre's radius.
    auto number = [&](const char* field, float& out) {
      if (!v.contains(field)) return true;  // the defaults serve
      // A value that is not a number becomes -1, so the range test below rejects it with the same
      // message.
      const double x = v[field].is_number() ? v[field].get<double>() : -1;
      if (!(x >= 0 && x <= 1)) {
        engine::Log::Error(at + "field \"" + field + "\" is not a fraction from 0 to 1");
        return false;
      }
      out = static_cast<float>(x);
      return true;
    };
    // This must precede the field reads: indexing a const JSON value by key is valid only on an
    // object that has the key, hence also the contains tests.
    if (!v.is_object()) {
      engine::Log::Error(at + "not an object");
      return {};
    }
    if (v.contains("name") && !v["name"].is_string()) {
      engine::Log::Error(at + "field \"name\" is not text");
      return {};
    }
    look.name = v.value("name", std::string());
    if (!color("tyre", look.tyre) || !color("rim", look.rim) || !color("spokeColor", look.spokeColor) ||
        !color("hub", look.hub))
      return {};
    // The stripe is optional, but once present it must parse; `hasStripe` is set only after its
    // colour is valid.
    if (v.contains("stripe")) {
      if (!color("stripe", look.stripe)) return {};
      look.hasStripe = true;
    }
    if (!number("stripeRadius", look.stripeRadius) || !number("rimRadius", look.rimRadius) ||
        !number("spokeWidth", look.spokeWidth) || !number("hubRadius", look.hubRadius))
      return {};
    if (v.contains("spokes")) {
      const auto& n = v["spokes"];
      // The range is tested in 64 bits before narrowing to int; otherwise 4294967298 could wrap to
      // 2 and pass.
      if (!n.is_number_integer() || n.get<int64_t>() < 0 || n.get<int64_t>() > kMaxSpokes) {
        engine::Log::Error(at + "field \"spokes\" is not a whole number from 0 to " + std::to_string(kMaxSpokes));
        return {};
      }
      look.spokes = n.get<int>();
    } else {
      // An entry without a count gets no spokes, overriding the struct's default of 2.
      look.spokes = 0;
    }
    // A missing style means bars. One that is present but not text becomes "?", which fails the
    // next test and so shares its error message.
    const std::string style = v.contains("spokeStyle") && v["spokeStyle"].is_string() ? v["spokeStyle"].get<std::string>()
                              : v.contains("spokeStyle")                             ? std::string("?")
                                                                                     : std::string("bars");
    if (style != "bars" && style != "radial") {
      engine::Log::Error(at + "field \"spokeStyle\" is not \"bars\" or \"radial\"");
      return {};
    }
    look.barSpokes = style == "bars";
    looks.push_back(std::move(look));
  }
  // The shop shows every wheel id; a short table would leave some without a look.
  if (static_cast<int>(looks.size()) < CustomizeSystem::kWheelCount) {
    // Only a short table is refused; looks beyond the shop's count are kept and returned.
    engine::Log::Error(where + "field \"wheels\": " + std::to_string(looks.size()) + " looks, the shop needs " +
                       std::to_string(CustomizeSystem::kWheelCount));
    return {};
  }
  return looks;
}

std::vector<engine::SceneObject*> BuildWheelSkins(engine::Scene& scene, engine::SceneObject& parent,
                                                  const std::vector<WheelLook>& looks, float radius, float depth) {
  using engine::PrimitiveShape;
  std::vector<engine::SceneObject*> skins;
  skins.reserve(looks.size());
  // The cylinder's axis is y: turned 90° about x it faces the camera, which looks along +z, so
  // layers nearer the viewer sit at smaller z. The tyre is deep enough to swallow the wheel's own
  // look (its rim, spokes and hub stand a little proud of the tyre's face).
  const float r = radius * 1.04f;
  // With radius 0.5 and depth 0.5, r is 0.52, the shell is 0.76 thick and its front face lies at z
  // = -0.38.
  const float shell = depth + 0.26f;
  const float face = -shell * 0.5f;
  const glm::vec3 turn{90, 0, 0};
  for (size_t i = 0; i < looks.size(); ++i) {
    const WheelLook& look = looks[i];
    engine::SceneObject& skin = scene.CreateObject("Wheel Skin " + std::to_string(i), &parent);
    // Scale applies along the cylinder's own axes before the turn: x and z set the diameter, y the
    // thickness. The built-in cylinder is 2 high, so half the shell gives the full depth.
    Part(scene, skin, "Tyre", PrimitiveShape::Cylinder, Paint(look.tyre), {0, 0, 0}, {2 * r, shell * 0.5f, 2 * r}, turn);
    // From here z is the centre of the current layer. With the face at -0.38 and a stripe, the
    // stripe sits at -0.39, rim at -0.40, spokes at -0.42 and hub at -0.44. Without a stripe the
    // later layers lie 0.01 further back. Equal depths would make overlapping faces flicker.
    float z = face;
    if (look.hasStripe) {
      z -= 0.01f;
      const float s = 2 * r * look.stripeRadius;
      Part(scene, skin, "Stripe", PrimitiveShape::Cylinder, Paint(look.stripe), {0, 0, z}, {s, 0.01f, s}, turn);
    }
    z -= 0.01f;
    const float rim = 2 * r * look.rimRadius;
    Part(scene, skin, "Rim", PrimitiveShape::Cylinder, Paint(look.rim), {0, 0, z}, {rim, 0.01f, rim}, turn);
    z -= 0.02f;
    const auto spokeMat = Paint(look.spokeColor);
    // Stopping at 0.88 of the rim's radius leaves a ring of rim visible beyond the spoke ends.
    const float reach = r * look.rimRadius * 0.88f;
    const float width = r * look.spokeWidth;
    // With zero spokes the body never runs, so the divisions by the count never see 0.
    for (int k = 0; k < look.spokes; ++k) {
      if (look.barSpokes) {
        // A bar crosses the centre and shows two arms, so half a turn is enough: 3 bars lie at 0,
        // 60 and 120 degrees and show six arms.
        const float a = 180.0f * static_cast<float>(k) / static_cast<float>(look.spokes);
        Part(scene, skin, "Spoke", PrimitiveShape::Cube, spokeMat, {0, 0, z}, {2 * reach, width, 0.02f}, {0, 0, a});
      } else {
        // Radial spokes have one arm each and need the full turn, starting straight up: 3 spokes
        // point to 90, 210 and 330 degrees.
        const float a = 90.0f + 360.0f * static_cast<float>(k) / static_cast<float>(look.spokes);
        const float rad = glm::radians(a);
        // The cube is centred on its origin, so placing it at half the reach puts its inner end on
        // the wheel's centre, where the hub is laid over it.
        Part(scene, skin, "Spoke", PrimitiveShape::Cube, spokeMat,
             {std::cos(rad) * reach * 0.5f, std::sin(rad) * reach * 0.5f, z}, {reach, width, 0.02f}, {0, 0, a});
      }
    }
    z -= 0.02f;
    const float hub = 2 * r * look.hubRadius;
    Part(scene, skin, "Hub", PrimitiveShape::Cylinder, Paint(look.hub), {0, 0, z}, {hub, 0.01f, hub}, turn);
    skin.SetActive(false);
    skins.push_back(&skin);
  }
  return skins;
}
